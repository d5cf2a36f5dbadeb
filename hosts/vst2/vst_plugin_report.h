// What `drovanelle info` tells about a VST 2.4 effect, read through the
// dispatcher as a host reads it.
#pragma once

#include "hosts/effect/plugin_report.h"

class VstEffect;

PluginReport readPluginReport(const VstEffect& plugin);
