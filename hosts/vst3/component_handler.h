// The host's component handler: what the controller reports (edits with
// their begin and end, restart requests) is recorded for inspection. The
// controller calls it on the GUI thread; the record is guarded, so a test
// may read it from another.
#pragma once

#include <mutex>
#include <vector>

#include "formats/vst3/abi/vst3_controller.h"
#include "hosts/vst3/host_object.h"

struct HandlerCall {
  enum class Kind { kBeginEdit, kPerformEdit, kEndEdit, kRestart };

  Kind kind;
  vst3::ParamID id;
  // The normalized value of an edit, or the restart flags.
  double value;
};

class ComponentHandler final
    : public HostObject<vst3::IComponentHandler, vst3::IComponentHandler2, vst3::IUnitHandler> {
 public:
  vst3::tresult beginEdit(vst3::ParamID id) override;
  vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue normalized) override;
  vst3::tresult endEdit(vst3::ParamID id) override;
  vst3::tresult restartComponent(int32_t flags) override;

  vst3::tresult setDirty(vst3::TBool) override { return vst3::kResultOk; }
  vst3::tresult requestOpenEditor(vst3::FIDString) override { return vst3::kNotImplemented; }
  vst3::tresult startGroupEdit() override { return vst3::kResultOk; }
  vst3::tresult finishGroupEdit() override { return vst3::kResultOk; }

  vst3::tresult notifyUnitSelection(vst3::UnitID) override { return vst3::kResultOk; }
  vst3::tresult notifyProgramListChange(vst3::ProgramListID, int32_t) override {
    return vst3::kResultOk;
  }

  std::vector<HandlerCall> calls() const;
  void clear();

 private:
  void record(const HandlerCall& call);

  mutable std::mutex mutex;
  std::vector<HandlerCall> recorded;
};
