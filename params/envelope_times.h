// Attack, hold and decay: the three envelope times stay in the order
// attackTime <= hold <= decay. The parameter that is set wins; the others are
// pushed out of its way and reported to the listener as they move.
#pragma once

struct EngineSettings;
class LinkedParameterListener;

// On whichever thread changes a parameter; each sets its own value first.
void applyAttack(EngineSettings& settings, float value, LinkedParameterListener& listener);
void applyHold(EngineSettings& settings, float value, LinkedParameterListener& listener);
void applyDecay(EngineSettings& settings, float value, LinkedParameterListener& listener);
