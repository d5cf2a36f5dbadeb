// The C function records through which a CLAP host calls the effect: the
// plug-in record and every extension, each function passing the call on to
// the SorvoFilterClap behind the plug-in's data.
#pragma once

#include "formats/clap/abi/gui.h"
#include "formats/clap/abi/plugin.h"

class SorvoFilterClap;

clap::Plugin clapPluginRecord(const clap::PluginDescriptor& descriptor, SorvoFilterClap* effect);
// The extension with this ID, or null; the editor's is kClapGui.
const void* clapExtension(const char* id);
extern const clap::PluginGui kClapGui;
