// Small host-side helpers the categories share: reading texts the way a host
// does, finding the programs that differ, and the values automation sends.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "validator/host_session.h"
#include "validator/random_source.h"

// Drovanelle's parameters that checks switch on deliberately. For another
// effect these indices are just parameters like the others.
constexpr VstInt32 kMidiSwitchParameters[] = {27, 28, 29};
constexpr VstInt32 kTrigSyncParameter = 15;
constexpr VstInt32 kLfoFreqSourceParameter = 22;
constexpr VstInt32 kLfoSyncParameter = 23;
constexpr VstInt32 kLfoSyncFlipParameter = 24;

struct TextRead {
  VstIntPtr answer = 0;
  // Anything written at all into the (pre-marked) buffer.
  bool written = false;
  // A terminator within the bound, and nothing written from the bound on.
  bool withinBound = false;
  std::string text;
};

// Calls the opcode with a buffer far larger than the bound, marked so that
// every byte the effect writes shows.
TextRead readText(HostSession& session, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                  std::size_t bound);
// "written within N bytes" or what is wrong with the text.
std::string describeText(const TextRead& read, std::size_t bound);

// Program numbers whose parameter values differ from every earlier program's
// (the factory programs and one of the identical user programs, for example).
std::vector<VstInt32> distinctPrograms(HostSession& session);
// The same, read from a fresh instance of the library's effect; empty when the
// entry point gives no effect.
std::vector<VstInt32> distinctProgramsOfFreshEffect(const VstModule& library);
std::string programLabel(HostSession& session, VstInt32 program);

// A random index below count; none when count is 0 (an effect without
// parameters, or without programs).
std::optional<VstInt32> randomIndex(RandomSource& random, VstInt32 count);

std::vector<float> parameterValues(HostSession& session);
void setParameterValues(HostSession& session, const std::vector<float>& values);

// A value a host sends within 0..1: exact ends, switch positions k/(N-1), or
// anything in between.
float inRangeValue(RandomSource& random);
// A value no host should send, which the effect must survive: -1, 2, 1e30,
// NaN, infinities, the largest float, a subnormal, minus zero.
float hostileValue(RandomSource& random);
std::string describeValue(float value);
