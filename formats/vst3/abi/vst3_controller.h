// The editing side of a VST 3 plug-in: the edit controller with its
// parameter descriptions, the host's component handler that receives edits,
// MIDI controller mapping, the program list (units), and the messages the
// component and the controller exchange through the host.
#pragma once

#include "formats/vst3/abi/vst3_processing.h"

namespace vst3 {

class IPlugView;

using UnitID = int32_t;
using ProgramListID = int32_t;
using CtrlNumber = int16_t;

constexpr UnitID kRootUnitId = 0;
constexpr UnitID kNoParentUnitId = -1;
constexpr ProgramListID kNoProgramListId = -1;

struct ParameterInfo {
  enum Flags : int32_t {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsHidden = 1 << 4,
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16,
  };

  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // 0 continuous, 1 a switch, n: n+1 discrete values.
  int32_t stepCount;
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32_t flags;
};

// IComponentHandler::restartComponent.
enum RestartFlags : int32_t {
  kReloadComponent = 1 << 0,
  kIoChanged = 1 << 1,
  kParamValuesChanged = 1 << 2,
  kLatencyChanged = 1 << 3,
  kParamTitlesChanged = 1 << 4,
  kMidiCcAssignmentChanged = 1 << 5,
  kNoteExpressionChanged = 1 << 6,
  kIoTitlesChanged = 1 << 7,
  kPrefetchableSupportChanged = 1 << 8,
  kRoutingInfoChanged = 1 << 9,
  kKeyswitchChanged = 1 << 10,
  kParamIdMappingChanged = 1 << 11,
};

// The host's end of the controller; called on the GUI thread.
class IComponentHandler : public FUnknown {
 public:
  virtual tresult beginEdit(ParamID id) = 0;
  virtual tresult performEdit(ParamID id, ParamValue normalized) = 0;
  virtual tresult endEdit(ParamID id) = 0;
  virtual tresult restartComponent(int32_t flags) = 0;

  static constexpr Uid iid = makeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

 protected:
  ~IComponentHandler() = default;
};

class IComponentHandler2 : public FUnknown {
 public:
  virtual tresult setDirty(TBool state) = 0;
  virtual tresult requestOpenEditor(FIDString name) = 0;
  virtual tresult startGroupEdit() = 0;
  virtual tresult finishGroupEdit() = 0;

  static constexpr Uid iid = makeUid(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);

 protected:
  ~IComponentHandler2() = default;
};

// The name createView is asked for.
constexpr const char* kEditorViewType = "editor";

class IEditController : public IPluginBase {
 public:
  // The component's state, as the component wrote it, for the controller to
  // mirror.
  virtual tresult setComponentState(IBStream* state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;
  virtual int32_t getParameterCount() = 0;
  virtual tresult getParameterInfo(int32_t index, ParameterInfo& info) = 0;
  virtual tresult getParamStringByValue(ParamID id, ParamValue normalized, String128 text) = 0;
  virtual tresult getParamValueByString(ParamID id, char16* text, ParamValue& normalized) = 0;
  virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue normalized) = 0;
  virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plain) = 0;
  virtual ParamValue getParamNormalized(ParamID id) = 0;
  virtual tresult setParamNormalized(ParamID id, ParamValue normalized) = 0;
  virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
  // A new view with one reference for the caller, or null.
  virtual IPlugView* createView(FIDString name) = 0;

  static constexpr Uid iid = makeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

 protected:
  ~IEditController() = default;
};

class IEditController2 : public FUnknown {
 public:
  enum KnobMode : int32_t { kCircularMode = 0, kRelativeCircularMode = 1, kLinearMode = 2 };

  virtual tresult setKnobMode(int32_t mode) = 0;
  virtual tresult openHelp(TBool onlyCheck) = 0;
  virtual tresult openAboutBox(TBool onlyCheck) = 0;

  static constexpr Uid iid = makeUid(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);

 protected:
  ~IEditController2() = default;
};

// Controller numbers beyond MIDI's 0..127 for the channel messages hosts
// turn into parameter changes through IMidiMapping.
enum ControllerNumber : CtrlNumber { kAfterTouch = 128, kPitchBend = 129 };

class IMidiMapping : public FUnknown {
 public:
  virtual tresult getMidiControllerAssignment(int32_t busIndex, int16_t channel,
                                              CtrlNumber controller, ParamID& id) = 0;

  static constexpr Uid iid = makeUid(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);

 protected:
  ~IMidiMapping() = default;
};

struct UnitInfo {
  UnitID id;
  UnitID parentUnitId;
  String128 name;
  ProgramListID programListId;
};

struct ProgramListInfo {
  ProgramListID id;
  String128 name;
  int32_t programCount;
};

// Units and their program lists, on the controller.
class IUnitInfo : public FUnknown {
 public:
  virtual int32_t getUnitCount() = 0;
  virtual tresult getUnitInfo(int32_t index, UnitInfo& info) = 0;
  virtual int32_t getProgramListCount() = 0;
  virtual tresult getProgramListInfo(int32_t index, ProgramListInfo& info) = 0;
  virtual tresult getProgramName(ProgramListID list, int32_t program, String128 name) = 0;
  virtual tresult getProgramInfo(ProgramListID list, int32_t program, const char* attribute,
                                 String128 value) = 0;
  virtual tresult hasProgramPitchNames(ProgramListID list, int32_t program) = 0;
  virtual tresult getProgramPitchName(ProgramListID list, int32_t program, int16_t pitch,
                                      String128 name) = 0;
  virtual UnitID getSelectedUnit() = 0;
  virtual tresult selectUnit(UnitID unit) = 0;
  virtual tresult getUnitByBus(int32_t type, int32_t direction, int32_t busIndex,
                               int32_t channel, UnitID& unit) = 0;
  virtual tresult setUnitProgramData(int32_t listOrUnit, int32_t program, IBStream* data) = 0;

  static constexpr Uid iid = makeUid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);

 protected:
  ~IUnitInfo() = default;
};

// The host's end of the unit info.
class IUnitHandler : public FUnknown {
 public:
  virtual tresult notifyUnitSelection(UnitID unit) = 0;
  // program -1: every program of the list changed.
  virtual tresult notifyProgramListChange(ProgramListID list, int32_t program) = 0;

  static constexpr Uid iid = makeUid(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);

 protected:
  ~IUnitHandler() = default;
};

class IAttributeList : public FUnknown {
 public:
  using AttrID = const char*;

  virtual tresult setInt(AttrID id, int64_t value) = 0;
  virtual tresult getInt(AttrID id, int64_t& value) = 0;
  virtual tresult setFloat(AttrID id, double value) = 0;
  virtual tresult getFloat(AttrID id, double& value) = 0;
  virtual tresult setString(AttrID id, const char16* text) = 0;
  // bytes: the room at `text`, in bytes.
  virtual tresult getString(AttrID id, char16* text, uint32_t bytes) = 0;
  virtual tresult setBinary(AttrID id, const void* data, uint32_t bytes) = 0;
  // The data stays owned by the list.
  virtual tresult getBinary(AttrID id, const void*& data, uint32_t& bytes) = 0;

  static constexpr Uid iid = makeUid(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);

 protected:
  ~IAttributeList() = default;
};

class IMessage : public FUnknown {
 public:
  virtual FIDString getMessageID() = 0;
  virtual void setMessageID(FIDString id) = 0;
  virtual IAttributeList* getAttributes() = 0;

  static constexpr Uid iid = makeUid(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);

 protected:
  ~IMessage() = default;
};

// Offered by a component and its controller when they are separate
// objects; the host connects each to the other.
class IConnectionPoint : public FUnknown {
 public:
  virtual tresult connect(IConnectionPoint* other) = 0;
  virtual tresult disconnect(IConnectionPoint* other) = 0;
  virtual tresult notify(IMessage* message) = 0;

  static constexpr Uid iid = makeUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);

 protected:
  ~IConnectionPoint() = default;
};

// The context a host hands to initialize(): its name, and the objects it
// makes for the plug-in (IMessage, IAttributeList).
class IHostApplication : public FUnknown {
 public:
  virtual tresult getName(String128 name) = 0;
  virtual tresult createInstance(char* cid, char* interfaceId, void** object) = 0;

  static constexpr Uid iid = makeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

 protected:
  ~IHostApplication() = default;
};

static_assert(sizeof(ParameterInfo) == 792);
static_assert(offsetof(ParameterInfo, title) == 4);
static_assert(offsetof(ParameterInfo, shortTitle) == 260);
static_assert(offsetof(ParameterInfo, units) == 516);
static_assert(offsetof(ParameterInfo, stepCount) == 772);
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, unitId) == 784);
static_assert(offsetof(ParameterInfo, flags) == 788);

static_assert(sizeof(UnitInfo) == 268);
static_assert(offsetof(UnitInfo, name) == 8);
static_assert(offsetof(UnitInfo, programListId) == 264);
static_assert(sizeof(ProgramListInfo) == 264);
static_assert(offsetof(ProgramListInfo, programCount) == 260);

}  // namespace vst3
