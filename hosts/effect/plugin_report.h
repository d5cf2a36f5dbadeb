// Everything `drovanelle info` tells about a plug-in, as its format's loader
// reads it through the plug-in's own interface. The identity fields below the
// format are VST 2.4's; other formats leave them at zero and fill their own
// details.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PluginReport {
  struct CanDoAnswer {
    std::string text;
    intptr_t answer = 0;  // 1 yes, -1 no, 0 don't know
  };
  struct Parameter {
    int32_t index = 0;
    std::string name;
    float value = 0.0f;
    std::string display;
    std::string label;
  };
  struct Program {
    int32_t index = 0;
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

  // The loader's format: "VST 2.4" or "LV2". An LV2 plug-in has no unique ID, VST version,
  // category, flags or canDo answers (lv2 holds what it has instead); its
  // parameters are its control inputs (display: the scale point's label or the
  // number, label: the port symbol) and its programs its presets.
  std::string format;
  std::optional<Lv2Details> lv2;
  std::string pluginPath;
  std::string effectName;
  std::string vendor;
  std::string product;
  intptr_t vendorVersion = 0;
  int32_t uniqueId = 0;
  int32_t version = 0;
  intptr_t vstVersion = 0;
  // The exported name the entry was found under: VSTPluginMain or main.
  std::string entryName;
  intptr_t category = 0;
  int32_t inputs = 0;
  int32_t outputs = 0;
  int32_t initialDelay = 0;
  int32_t flags = 0;
  std::optional<EditorSize> editorSize;
  std::vector<CanDoAnswer> canDo;
  std::vector<Parameter> parameters;
  intptr_t currentProgram = 0;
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
