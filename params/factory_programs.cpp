/*
 * Holds the programs as two constant tables that share their row order. The value rows already
 * respect the links that applyParameter enforces: a quarter of the attack is at most the hold, and
 * the hold at most the decay. In Attack Decay, 0.25 * 0.52 = 0.13 just equals the hold, and Step
 * Filter, with Start=End on, has 0.37 for both frequencies. A row that broke these links would
 * have values moved when applied.
 */
#include "params/factory_programs.h"

// A name's position is its row in fProgramValues, so both must be reordered together. The user row
// has no name here.
const char cProgramNames[kNumFactoryPrograms][32] = {
    "Banjo Pluck",  "Brassy Attack", "Attack Decay", "Delayed LFO",
    "Brenn Filter", "Step Filter",   "Lighten Up",   "Trance Groove",
};

// One row per program, one column per parameter index; row 8 is every user
// program.
const float fProgramValues[kNumFactoryPrograms + 1][kNumParams] = {
    // Banjo Pluck
    {0, 0.96f, 0.28f, 0, 0, 0.58f, 1, 1, 0.37f, 0, 0, 1, 0.48f, 0, 0,
     0, 0.12f, 0.69f, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0},
    // Brassy Attack
    {0, 0.34f, 0.81f, 0, 0, 0.3f, 1, 1, 0, 0, 0, 1, 0.48f, 0, 0,
     0, 0.12f, 0.69f, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0},
    // Attack Decay
    {0, 0.9f, 0.1f, 0.52f, 0.13f, 0.46f, 1, 1, 0.5f, 0, 1, 1, 0.48f, 0, 0,
     0, 0.12f, 0.69f, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0},
    // Delayed LFO
    {0, 0.5f, 0.5f, 0, 0.08f, 0.5f, 1, 1, 0.5f, 0, 1, 1, 0.48f, 0, 0,
     0, 0.12f, 0.69f, 0.39f, 1, 0.79f, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0},
    // Brenn Filter
    {0, 0.78f, 0, 0, 1, 1, 0.5f, 1, 0.73f, 0, 0, 1, 0.48f, 0, 0,
     1, 0.12f, 0.69f, 0, 0, 0.73f, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0},
    // Step Filter
    {1, 0.37f, 0.37f, 0, 0, 0.11f, 0, 0, 0.95f, 0, 0, 1, 0.48f, 1, 0,
     1, 0.12f, 0.69f, 0.35f, 0, 0.67f, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0},
    // Lighten Up
    {0, 0.21f, 0.67f, 0, 0, 1, 1, 1, 0.23f, 0.5f, 0, 1, 0.5f, 0, 0,
     0, 0.12f, 0.69f, 0.33f, 0, 0.62f, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0},
    // Trance Groove
    {0, 0.69f, 0.11f, 0, 0.04f, 0.11f, 0, 1, 0.79f, 0, 0, 1, 0.48f, 0, 1,
     0, 0.12f, 0.69f, 0.42f, 0, 0.11f, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0},
    // User
    {0, 0.62f, 0.07f, 0, 0.08f, 0.83f, 1, 1, 0.46f, 0, 0, 1, 0.48f, 0, 0,
     0, 0.12f, 0.69f, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0},
};
