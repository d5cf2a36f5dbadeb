/*
 * Loads a shared object, obtains its AEffect from the entry point, and brackets the instance's
 * life with effOpen and effClose. Requests go through dispatch, on which readText builds.
 * Meanwhile StdoutDiversion points the standard output descriptor at /dev/null; as the first
 * member it is set up before dlopen and undone after effClose.
 */
#include "tools/plugin_instance.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "tools/tool_error.h"

namespace {

using PluginEntry = AEffect* (*)(audioMasterCallback);

constexpr std::size_t kTextBufferBytes = 1024;

}  // namespace

StdoutDiversion::StdoutDiversion() {
  // Text the tool has already buffered must leave before the descriptor changes, or it would be
  // discarded too.
  std::fflush(stdout);
  savedStdout = dup(STDOUT_FILENO);
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Diverted only when the original was saved, since otherwise it could not be restored. Working
  // on the descriptor also catches writes that bypass stdio.
  if (savedStdout >= 0 && sink >= 0) dup2(sink, STDOUT_FILENO);
  if (sink >= 0) close(sink);
}

StdoutDiversion::~StdoutDiversion() {
  // Drains buffered plug-in text into /dev/null before the real output returns. Anything the tool
  // itself prints to stdout during the diversion is lost as well.
  std::fflush(stdout);
  if (savedStdout >= 0) {
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
  }
}

PluginInstance::PluginInstance(const std::string& path, HostState& host) : libraryPath(path) {
  // Done before the entry point runs, because a plug-in may call the host back from inside it.
  setCallbackHostState(&host);
  // A path without a slash would make dlopen search the library path instead
  // of opening the file the user named.
  const std::string openPath = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW makes unresolved functions fail here instead of at their first call during a render.
  library = dlopen(openPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    throw ToolError("cannot load the plug-in " + path + ": " +
                    (reason != nullptr ? reason : "unknown reason"));
  }
  auto entry = reinterpret_cast<PluginEntry>(dlsym(library, "VSTPluginMain"));
  if (entry == nullptr) {
    throw ToolError(path + " is not a VST 2.4 plug-in: it has no VSTPluginMain");
  }
  aeffect = entry(&hostCallback);
  if (aeffect == nullptr) {
    throw ToolError("the plug-in " + path + " did not create an effect");
  }
  // Checked before the first dispatch, which calls through this record.
  if (aeffect->magic != kEffectMagic || aeffect->dispatcher == nullptr) {
    aeffect = nullptr;
    throw ToolError(path + " returned something that is not a VST effect");
  }
  dispatch(effOpen);
}

PluginInstance::~PluginInstance() {
  if (aeffect != nullptr) dispatch(effClose);
  setCallbackHostState(nullptr);
  // The library stays loaded: plug-ins may leave exit handlers or GUI
  // libraries behind that would run against unmapped code after dlclose.
}

VstIntPtr PluginInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) const {
  return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

std::pair<std::string, VstIntPtr> PluginInstance::readText(VstInt32 opcode, VstInt32 index,
                                                           VstIntPtr value) const {
  std::vector<char> buffer(kTextBufferBytes, '\0');
  const VstIntPtr answer = dispatch(opcode, index, value, buffer.data());
  // The last byte started as zero: a text of 1023 bytes with its terminator leaves it so, while
  // one of 1024 does not.
  if (buffer.back() != '\0') {
    throw ToolError("the plug-in wrote a text of more than " +
                    std::to_string(kTextBufferBytes - 1) + " bytes (opcode " +
                    std::to_string(opcode) + ", index " + std::to_string(index) +
                    "); it is not safe to go on");
  }
  return {std::string(buffer.data()), answer};
}

void PluginInstance::requireStereoReplacing() const {
  if (aeffect->numInputs != 2 || aeffect->numOutputs != 2) {
    throw ToolError(libraryPath + " is not a stereo effect: it has " +
                    std::to_string(aeffect->numInputs) + " inputs and " +
                    std::to_string(aeffect->numOutputs) + " outputs, and drovanelle needs 2 and 2");
  }
  if ((aeffect->flags & effFlagsCanReplacing) == 0 || aeffect->processReplacing == nullptr) {
    throw ToolError(libraryPath + " offers no replacing processing, which drovanelle needs");
  }
}
