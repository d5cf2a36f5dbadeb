// Where each parameter's value is kept. kStartIsEnd has no float field: it is
// held as the boolean settings.startIsEnd.
#pragma once

#include <array>
#include <cstdint>

#include "engine/engine_settings.h"
#include "params/parameter_ids.h"

using StoredValueField = Relaxed<float> EngineSettings::*;

// Maps a parameter index to the EngineSettings member holding its value, so that one expression,
// settings.*kStoredValueFields[index], can read or write it. Entries follow ParameterIndex order.
// The null first entry must not be dereferenced, so code that can meet kStartIsEnd handles it
// before the lookup.
inline constexpr std::array<StoredValueField, kNumParams> kStoredValueFields = {
    nullptr,
    &EngineSettings::startFreq,
    &EngineSettings::endFreq,
    &EngineSettings::attack,
    &EngineSettings::hold,
    &EngineSettings::decay,
    &EngineSettings::startFlip,
    &EngineSettings::endFlip,
    &EngineSettings::filterQ,
    &EngineSettings::lpHp,
    &EngineSettings::bpLevel,
    &EngineSettings::dryWet,
    &EngineSettings::filterVol,
    &EngineSettings::clip,
    &EngineSettings::dynaQ,
    &EngineSettings::trigSync,
    &EngineSettings::threshold,
    &EngineSettings::selectivity,
    &EngineSettings::lfoAmount,
    &EngineSettings::lfoDelay,
    &EngineSettings::lfoFreq,
    &EngineSettings::lfoRange,
    &EngineSettings::lfoFreqSource,
    &EngineSettings::lfoSync,
    &EngineSettings::lfoSyncFlip,
    &EngineSettings::envSpeed,
    &EngineSettings::envMod,
    &EngineSettings::midiTrig,
    &EngineSettings::midiTrack,
    &EngineSettings::midiVeloc,
};

// Ask this before indexing a parameter table, since operator[] does not check its range. It also
// accepts kStartIsEnd, whose stored-value entry is null.
constexpr bool isParameterIndex(int32_t index) { return index >= 0 && index < kNumParams; }
