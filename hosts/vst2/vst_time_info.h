// The transport record as VST 2.4 tells it: the time record an effect gets
// for audioMasterGetTime, with a valid flag for each field the record has.
#pragma once

#include "formats/vst2/abi/vst2_abi.h"
#include "hosts/effect/transport_record.h"

VstTimeInfo vstTimeInfoOf(const TransportRecord& transport, double sampleRate);
