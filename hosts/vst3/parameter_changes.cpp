/*
 * Fills and reads fixed pools of queues and points without allocating after construction. A count
 * in each object marks how much of its pool is in use, so clearing only sets it back and old
 * entries stay behind, unread. Adding a change finds or claims the parameter's queue, then places
 * the point in it by offset.
 */
#include "hosts/vst3/parameter_changes.h"

ParamValueQueue::ParamValueQueue(std::size_t pointCapacity) : points(pointCapacity) {}

void ParamValueQueue::reset(vst3::ParamID parameter) {
  id = parameter;
  count = 0;
}

vst3::tresult ParamValueQueue::getPoint(int32_t index, int32_t& sampleOffset,
                                        vst3::ParamValue& value) {
  if (index < 0 || static_cast<std::size_t>(index) >= count) return vst3::kInvalidArgument;
  sampleOffset = points[static_cast<std::size_t>(index)].sampleOffset;
  value = points[static_cast<std::size_t>(index)].value;
  return vst3::kResultOk;
}

vst3::tresult ParamValueQueue::addPoint(int32_t sampleOffset, vst3::ParamValue value,
                                        int32_t& index) {
  // The first slot whose offset is not smaller. With points at 0, 32 and 64, offset 16 gives slot
  // 1; 32 and 64 move up one and their indexes change.
  std::size_t at = 0;
  while (at < count && points[at].sampleOffset < sampleOffset) ++at;
  if (at < count && points[at].sampleOffset == sampleOffset) {
    points[at].value = value;
  } else {
    // Checked only for a new offset, so a full queue still takes a new value for an offset it
    // holds.
    if (count == points.size()) return vst3::kOutOfMemory;
    // Runs from the back so that no point is overwritten before it is moved.
    for (std::size_t i = count; i > at; --i) points[i] = points[i - 1];
    points[at] = {sampleOffset, value};
    ++count;
  }
  index = static_cast<int32_t>(at);
  return vst3::kResultOk;
}

ParameterChanges::ParameterChanges(std::size_t parameterCapacity, std::size_t pointCapacity) {
  queues.reserve(parameterCapacity);
  for (std::size_t i = 0; i < parameterCapacity; ++i) queues.push_back(std::make_unique<ParamValueQueue>(pointCapacity));
}

vst3::IParamValueQueue* ParameterChanges::getParameterData(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= used) return nullptr;
  return queues[static_cast<std::size_t>(index)].get();
}

vst3::IParamValueQueue* ParameterChanges::addParameterData(const vst3::ParamID& id,
                                                           int32_t& index) {
  for (std::size_t i = 0; i < used; ++i) {
    if (queues[i]->getParameterId() == id) {
      index = static_cast<int32_t>(i);
      return queues[i].get();
    }
  }
  if (used == queues.size()) return nullptr;
  // The slot may still hold a parameter and points from before clear.
  queues[used]->reset(id);
  index = static_cast<int32_t>(used);
  return queues[used++].get();
}

bool ParameterChanges::add(vst3::ParamID id, int32_t sampleOffset, vst3::ParamValue value) {
  int32_t index = 0;
  vst3::IParamValueQueue* queue = addParameterData(id, index);
  // index held the queue's position until here; addPoint overwrites it with the point's.
  return queue != nullptr && queue->addPoint(sampleOffset, value, index) == vst3::kResultOk;
}

const ParamValueQueue* ParameterChanges::find(vst3::ParamID id) const {
  for (std::size_t i = 0; i < used; ++i) {
    if (queues[i]->getParameterId() == id) return queues[i].get();
  }
  return nullptr;
}
