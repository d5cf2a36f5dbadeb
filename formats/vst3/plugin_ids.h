// The identity hosts store in their sessions, fixed for every later version:
// the class ids of the processing component and of its edit controller, and
// the parameter ids. The 30 parameters keep the catalogue's indices; the ones
// only this format has follow them.
#pragma once

#include "formats/vst3/abi/vst3_controller.h"
#include "params/parameter_ids.h"

namespace drovanelle_vst3 {

constexpr vst3::Uid kProcessorUid = vst3::makeUid(0x8F3A61D0, 0x4C2E47B9, 0xA15D0E7C, 0x93B24F61);
constexpr vst3::Uid kControllerUid = vst3::makeUid(0x8F3A61D0, 0x4C2E47B9, 0xA15D0E7C, 0x93B24F62);

constexpr vst3::ParamID kProgramParam = kNumParams;
constexpr vst3::ParamID kBypassParam = kNumParams + 1;
// Hidden parameters that carry the MIDI channel messages a VST 3 host turns
// into parameter changes (through IMidiMapping) rather than events: pitch
// bend and the controllers the engine reads.
constexpr vst3::ParamID kPitchBendParam = kNumParams + 2;
constexpr vst3::ParamID kFirstControllerParam = kNumParams + 3;
constexpr uint8_t kMappedControllers[] = {6, 100, 101, 121, 123};
constexpr int32_t kMappedControllerCount = sizeof kMappedControllers;
constexpr int32_t kParameterCount = kFirstControllerParam + kMappedControllerCount;

// The one program list, the root unit's.
constexpr vst3::ProgramListID kProgramListId = 1;

// Where each hidden MIDI parameter's value comes from, and back: a 14-bit
// bend or a 7-bit controller value over its full range.
constexpr double kBendRange = 16383.0;
constexpr double kControllerRange = 127.0;

}  // namespace drovanelle_vst3
