// Everything `drovanelle info` tells about a plug-in, read through the
// dispatcher as a host reads it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/vst2/abi/vst2_abi.h"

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

  // What only an LV2 plug-in has.
  struct Lv2Details {
    std::string uri;
    std::string pluginClass;
    std::vector<std::string> requiredFeatures;
    // Each UI's URI with its kinds.
    std::vector<std::string> uis;
  };

  // "VST 2.4" or "LV2". An LV2 plug-in has no unique ID, VST version,
  // category, flags or canDo answers (lv2 holds what it has instead); its
  // parameters are its control inputs (display: the scale point's label or the
  // number, label: the port symbol) and its programs its presets.
  std::string format = "VST 2.4";
  std::optional<Lv2Details> lv2;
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
