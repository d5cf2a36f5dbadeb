// The parameter changes of one block, as a host hands them to process (the
// input list) and as the plug-in fills them (the output list): one queue per
// parameter, its points ordered by sample offset. All room is reserved up
// front, so that neither the host's filling nor the plug-in's adding
// allocates on the audio thread; what does not fit is refused.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "formats/vst3/abi/vst3_processing.h"
#include "hosts/vst3/host_object.h"

class ParamValueQueue final : public HostObject<vst3::IParamValueQueue> {
 public:
  struct Point {
    int32_t sampleOffset;
    vst3::ParamValue value;
  };

  explicit ParamValueQueue(std::size_t pointCapacity);

  vst3::ParamID getParameterId() override { return id; }
  int32_t getPointCount() override { return static_cast<int32_t>(count); }
  vst3::tresult getPoint(int32_t index, int32_t& sampleOffset, vst3::ParamValue& value) override;
  // A point at an offset already in the queue replaces that point's value.
  vst3::tresult addPoint(int32_t sampleOffset, vst3::ParamValue value, int32_t& index) override;

  void reset(vst3::ParamID parameter);
  const Point& point(std::size_t index) const { return points[index]; }

 private:
  vst3::ParamID id = vst3::kNoParamId;
  std::vector<Point> points;
  std::size_t count = 0;
};

class ParameterChanges final : public HostObject<vst3::IParameterChanges> {
 public:
  ParameterChanges(std::size_t parameterCapacity = 64, std::size_t pointCapacity = 64);
  ParameterChanges(const ParameterChanges&) = delete;
  ParameterChanges& operator=(const ParameterChanges&) = delete;

  int32_t getParameterCount() override { return static_cast<int32_t>(used); }
  vst3::IParamValueQueue* getParameterData(int32_t index) override;
  vst3::IParamValueQueue* addParameterData(const vst3::ParamID& id, int32_t& index) override;

  // The host's side: a point for the parameter; false when there is no room.
  bool add(vst3::ParamID id, int32_t sampleOffset, vst3::ParamValue value);
  void clear() { used = 0; }
  // The queue of the parameter, or null.
  const ParamValueQueue* find(vst3::ParamID id) const;

 private:
  // Queues hold their reference count, so they stay where they were made.
  std::vector<std::unique_ptr<ParamValueQueue>> queues;
  std::size_t used = 0;
};
