#include "tests/support/plugin_host.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::size_t kTextBufferBytes = 256;

HostProfile testProfile(VstIntPtr versionAnswer) {
  HostProfile profile;
  profile.versionAnswer = versionAnswer;
  profile.recordedCalls = PluginHost::kMaxRecordedCalls;
  return profile;
}

}  // namespace

std::string PluginHost::defaultPluginPath() {
  if (const char* path = std::getenv("DROVANELLE_PLUGIN")) return path;
  return DROVANELLE_PLUGIN_PATH;
}

PluginHost::PluginHost(const std::string& path, VstIntPtr version)
    : module(path), instance(module, testProfile(version)) {}

VstIntPtr PluginHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt) {
  return instance.dispatch(opcode, index, value, ptr, opt);
}

void PluginHost::startProcessing(float rate, VstInt32 size) { instance.prepare(rate, size); }

void PluginHost::setParameter(VstInt32 index, float value) { instance.setParameter(index, value); }

float PluginHost::getParameter(VstInt32 index) { return instance.getParameter(index); }

std::string PluginHost::readText(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
  const WrittenText read = instance.readText(opcode, index, value, kTextBufferBytes, kUntouched);
  if (read.terminator() == std::string::npos)
    return std::string(read.buffer.data(), 8) + "<unterminated>";
  return read.text();
}

std::string PluginHost::parameterName(VstInt32 index) { return readText(effGetParamName, index); }
std::string PluginHost::parameterLabel(VstInt32 index) { return readText(effGetParamLabel, index); }
std::string PluginHost::parameterDisplay(VstInt32 index) {
  return readText(effGetParamDisplay, index);
}
std::string PluginHost::programName() { return readText(effGetProgramName, 0); }
std::string PluginHost::effectText(VstInt32 opcode) { return readText(opcode, 0); }

std::pair<std::string, bool> PluginHost::programNameIndexed(VstInt32 index) {
  const WrittenText read = instance.readText(effGetProgramNameIndexed, index, -1, kTextBufferBytes, kUntouched);
  return {read.text(), read.answer == 1};
}

VstIntPtr PluginHost::canDo(const std::string& text) {
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back('\0');
  return dispatch(effCanDo, 0, 0, copy.data());
}

void PluginHost::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
  instance.process(inputs, outputs, frames);
}

void PluginHost::processStereo(std::vector<float>& left, std::vector<float>& right,
                               VstInt32 size) {
  const std::size_t frames = std::min(left.size(), right.size());
  // With 1000 frames and a size of 512 the blocks are 512 and 488 frames. The size must be
  // positive, or start would not advance. If the channels differ in length, the rest of the longer
  // one stays unprocessed.
  for (std::size_t start = 0; start < frames; start += static_cast<std::size_t>(size)) {
    const auto count = static_cast<VstInt32>(std::min<std::size_t>(size, frames - start));
    float* channels[2] = {left.data() + start, right.data() + start};
    processReplacing(channels, channels, count);
  }
}

VstIntPtr PluginHost::sendMidi(const std::vector<VstMidiEvent>& events) {
  std::vector<VstMidiEvent> copies = events;
  std::vector<VstEvent*> list;
  for (VstMidiEvent& copy : copies) {
    copy.type = kVstMidiType;
    copy.byteSize = sizeof(VstMidiEvent);
    list.push_back(reinterpret_cast<VstEvent*>(&copy));
  }
  return instance.sendEvents(list);
}

void PluginHost::setTimeInfo(const VstTimeInfo& info) {
  timeInfo = info;
  instance.answerTime(&timeInfo);
}

void PluginHost::clearTimeInfo() { instance.answerTime(nullptr); }
