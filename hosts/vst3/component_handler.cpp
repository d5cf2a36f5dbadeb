/*
 * Every edit or restart notification becomes one HandlerCall appended through record, in order of
 * arrival. The same mutex guards appending, copying and clearing.
 */
#include "hosts/vst3/component_handler.h"

vst3::tresult ComponentHandler::beginEdit(vst3::ParamID id) {
  record({HandlerCall::Kind::kBeginEdit, id, 0.0});
  return vst3::kResultOk;
}

vst3::tresult ComponentHandler::performEdit(vst3::ParamID id, vst3::ParamValue normalized) {
  record({HandlerCall::Kind::kPerformEdit, id, normalized});
  return vst3::kResultOk;
}

vst3::tresult ComponentHandler::endEdit(vst3::ParamID id) {
  record({HandlerCall::Kind::kEndEdit, id, 0.0});
  return vst3::kResultOk;
}

vst3::tresult ComponentHandler::restartComponent(int32_t flags) {
  // A restart has no parameter, so the flags travel in the value field; a double holds any 32-bit
  // integer exactly.
  record({HandlerCall::Kind::kRestart, vst3::kNoParamId, static_cast<double>(flags)});
  return vst3::kResultOk;
}

std::vector<HandlerCall> ComponentHandler::calls() const {
  std::lock_guard lock(mutex);
  // The copy is made while the lock is held, so the caller's list is unaffected by later calls.
  return recorded;
}

void ComponentHandler::clear() {
  std::lock_guard lock(mutex);
  recorded.clear();
}

void ComponentHandler::record(const HandlerCall& call) {
  std::lock_guard lock(mutex);
  recorded.push_back(call);
}
