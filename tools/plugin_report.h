// Everything `drovanelle info` tells about a plug-in, read through the
// dispatcher as a host reads it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/vst/vst2_abi.h"

struct PluginReport {
  struct CanDoAnswer {
    std::string text;
    VstIntPtr answer = 0;  // 1 yes, -1 no, 0 don't know
  };
  struct Parameter {
    VstInt32 index = 0;
    std::string name;
    float value = 0.0f;
    std::string display;
    std::string label;
  };
  struct Program {
    VstInt32 index = 0;
    std::string name;
  };
  struct EditorSize {
    int width = 0;
    int height = 0;
  };

  std::string pluginPath;
  std::string effectName;
  std::string vendor;
  std::string product;
  VstIntPtr vendorVersion = 0;
  VstInt32 uniqueId = 0;
  VstInt32 version = 0;
  VstIntPtr vstVersion = 0;
  // The exported name the entry was found under: VSTPluginMain or main.
  std::string entryName;
  VstIntPtr category = 0;
  VstInt32 inputs = 0;
  VstInt32 outputs = 0;
  VstInt32 initialDelay = 0;
  VstInt32 flags = 0;
  std::optional<EditorSize> editorSize;
  std::vector<CanDoAnswer> canDo;
  std::vector<Parameter> parameters;
  VstIntPtr currentProgram = 0;
  std::vector<Program> programs;
  // How render maps files onto the effect (channel_plan.h), in words; for an
  // effect render refuses, the refusal.
  struct ChannelMapping {
    std::string mono;
    std::string stereo;
    std::string sidechain;  // empty without side-chain inputs
    std::string outputs;    // empty with at most two outputs
  };
  ChannelMapping channels;
  // For an effect that counts its sweeps: "Threshold" against input level.
  std::string thresholdNote;
};

class VstEffect;

// Read from a VST 2.4 effect.
PluginReport readPluginReport(const VstEffect& plugin);

// "qT7w" when the four bytes are printable, else the number in hexadecimal.
std::string uniqueIdText(VstInt32 id);
std::string categoryName(VstIntPtr category);
// Names of the flag bits that are set, e.g. "hasEditor", "canReplacing".
std::vector<std::string> flagNames(VstInt32 flags);
