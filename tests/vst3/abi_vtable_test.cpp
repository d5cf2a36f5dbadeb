// The vtable slot of every function our VST 3 declarations give, read from
// the Itanium ABI's pointer to a virtual member (the slot's byte offset plus
// one). A function declared out of order lands in another slot than hosts
// and plug-ins built elsewhere call, which no size check would notice.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "formats/vst3/abi/vst3_controller.h"
#include "formats/vst3/abi/vst3_view.h"

namespace {

using namespace vst3;

// A pointer to a member function holds two words here, and the first alone gives the slot, so no
// object or vtable is needed and purely abstract interfaces can be checked. The odd first word is
// how x86-64 marks a virtual function; ARM keeps that mark in the second word, so the checks below
// would fail there.
template <class Member>
std::ptrdiff_t slotOf(Member member) {
  // The copy below fills exactly two words. An ABI with member pointers of another size stops the
  // build here instead of giving meaningless slots.
  static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t words[2];
  // The language has no cast from a member pointer to an integer, so its bytes are copied out.
  std::memcpy(words, &member, sizeof words);
  // Odd: a virtual function; the adjustment is zero in single inheritance.
  EXPECT_EQ(words[0] % 2, 1);
  EXPECT_EQ(words[1], 0);
  // With 8-byte pointers a first word of 25 means byte offset 24, hence slot 3. The checks above
  // don't return on failure, so a slot is still computed after one has failed.
  return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// The functions in their declared order occupy consecutive slots from `first`.
void expectSlotsFrom(std::ptrdiff_t first, std::initializer_list<std::ptrdiff_t> slots) {
  // Four slots from 3 on must read {3, 4, 5, 6}. Two functions swapped, or one declared between
  // them but not listed here, break the run. A function added behind the last one listed goes
  // unnoticed unless a derived interface's first slot moves with it, so list new functions here
  // too.
  std::vector<std::ptrdiff_t> expected;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    expected.push_back(first + static_cast<std::ptrdiff_t>(i));
  }
  // Comparing whole lists makes a failure print both, which shows the functions that moved. An
  // initializer_list has no equality operator, hence the copy into a vector.
  EXPECT_EQ(std::vector<std::ptrdiff_t>(slots), expected);
}

// The three functions of FUnknown fill slots 0 to 2 of every interface derived from it, which is
// why the other checks start at 3 or later.
TEST(Vst3AbiVtable, UnknownAndPluginBase) {
  expectSlotsFrom(0, {slotOf(&FUnknown::queryInterface), slotOf(&FUnknown::addRef),
                      slotOf(&FUnknown::release)});
  expectSlotsFrom(3, {slotOf(&IPluginBase::initialize), slotOf(&IPluginBase::terminate)});
}

// Each generation extends the one before, so its own functions follow the inherited ones: 3 + 4 =
// 7 for the second and 7 + 1 = 8 for the third. A generation derived straight from FUnknown would
// start at 3 and fail.
TEST(Vst3AbiVtable, FactoryGenerations) {
  expectSlotsFrom(3, {slotOf(&IPluginFactory::getFactoryInfo), slotOf(&IPluginFactory::countClasses),
                      slotOf(&IPluginFactory::getClassInfo), slotOf(&IPluginFactory::createInstance)});
  expectSlotsFrom(7, {slotOf(&IPluginFactory2::getClassInfo2)});
  expectSlotsFrom(8, {slotOf(&IPluginFactory3::getClassInfoUnicode),
                      slotOf(&IPluginFactory3::setHostContext)});
}

// IComponent starts at 5 because initialize and terminate of IPluginBase take slots 3 and 4.
// IBStream and both processor interfaces stand directly on FUnknown and start at 3, although one
// object may implement several of them.
TEST(Vst3AbiVtable, StreamComponentAndProcessor) {
  expectSlotsFrom(3, {slotOf(&IBStream::read), slotOf(&IBStream::write), slotOf(&IBStream::seek),
                      slotOf(&IBStream::tell)});
  expectSlotsFrom(5, {slotOf(&IComponent::getControllerClassId), slotOf(&IComponent::setIoMode),
                      slotOf(&IComponent::getBusCount), slotOf(&IComponent::getBusInfo),
                      slotOf(&IComponent::getRoutingInfo), slotOf(&IComponent::activateBus),
                      slotOf(&IComponent::setActive), slotOf(&IComponent::setState),
                      slotOf(&IComponent::getState)});
  expectSlotsFrom(3, {slotOf(&IAudioProcessor::setBusArrangements),
                      slotOf(&IAudioProcessor::getBusArrangement),
                      slotOf(&IAudioProcessor::canProcessSampleSize),
                      slotOf(&IAudioProcessor::getLatencySamples),
                      slotOf(&IAudioProcessor::setupProcessing), slotOf(&IAudioProcessor::setProcessing),
                      slotOf(&IAudioProcessor::process), slotOf(&IAudioProcessor::getTailSamples)});
  expectSlotsFrom(3, {slotOf(&IProcessContextRequirements::getProcessContextRequirements)});
}

// These three interfaces share no functions beyond those of FUnknown, so the count starts again at
// 3 for each.
TEST(Vst3AbiVtable, ParameterChangesAndEvents) {
  expectSlotsFrom(3, {slotOf(&IParamValueQueue::getParameterId),
                      slotOf(&IParamValueQueue::getPointCount), slotOf(&IParamValueQueue::getPoint),
                      slotOf(&IParamValueQueue::addPoint)});
  expectSlotsFrom(3, {slotOf(&IParameterChanges::getParameterCount),
                      slotOf(&IParameterChanges::getParameterData),
                      slotOf(&IParameterChanges::addParameterData)});
  expectSlotsFrom(3, {slotOf(&IEventList::getEventCount), slotOf(&IEventList::getEvent),
                      slotOf(&IEventList::addEvent)});
}

// The controller inherits from IPluginBase as the component does, so its thirteen functions take
// slots 5 to 17.
TEST(Vst3AbiVtable, ControllerAndHandlers) {
  expectSlotsFrom(5, {slotOf(&IEditController::setComponentState), slotOf(&IEditController::setState),
                      slotOf(&IEditController::getState), slotOf(&IEditController::getParameterCount),
                      slotOf(&IEditController::getParameterInfo),
                      slotOf(&IEditController::getParamStringByValue),
                      slotOf(&IEditController::getParamValueByString),
                      slotOf(&IEditController::normalizedParamToPlain),
                      slotOf(&IEditController::plainParamToNormalized),
                      slotOf(&IEditController::getParamNormalized),
                      slotOf(&IEditController::setParamNormalized),
                      slotOf(&IEditController::setComponentHandler),
                      slotOf(&IEditController::createView)});
  // Unlike the later factory generations, IEditController2 doesn't extend IEditController: it
  // starts at 3, not at 18, and callers must query for it. The same holds for IComponentHandler2
  // below, which starts at 3, not at 7.
  expectSlotsFrom(3, {slotOf(&IEditController2::setKnobMode), slotOf(&IEditController2::openHelp),
                      slotOf(&IEditController2::openAboutBox)});
  expectSlotsFrom(3, {slotOf(&IComponentHandler::beginEdit), slotOf(&IComponentHandler::performEdit),
                      slotOf(&IComponentHandler::endEdit),
                      slotOf(&IComponentHandler::restartComponent)});
  expectSlotsFrom(3, {slotOf(&IComponentHandler2::setDirty),
                      slotOf(&IComponentHandler2::requestOpenEditor),
                      slotOf(&IComponentHandler2::startGroupEdit),
                      slotOf(&IComponentHandler2::finishGroupEdit)});
  expectSlotsFrom(3, {slotOf(&IMidiMapping::getMidiControllerAssignment)});
}

// The twelve functions of IUnitInfo take slots 3 to 14. The program functions sit between the unit
// functions and the selection functions, so their order can't be derived from grouping by name.
TEST(Vst3AbiVtable, UnitsAndMessages) {
  expectSlotsFrom(3, {slotOf(&IUnitInfo::getUnitCount), slotOf(&IUnitInfo::getUnitInfo),
                      slotOf(&IUnitInfo::getProgramListCount), slotOf(&IUnitInfo::getProgramListInfo),
                      slotOf(&IUnitInfo::getProgramName), slotOf(&IUnitInfo::getProgramInfo),
                      slotOf(&IUnitInfo::hasProgramPitchNames), slotOf(&IUnitInfo::getProgramPitchName),
                      slotOf(&IUnitInfo::getSelectedUnit), slotOf(&IUnitInfo::selectUnit),
                      slotOf(&IUnitInfo::getUnitByBus), slotOf(&IUnitInfo::setUnitProgramData)});
  expectSlotsFrom(3, {slotOf(&IUnitHandler::notifyUnitSelection),
                      slotOf(&IUnitHandler::notifyProgramListChange)});
  // Setter and getter alternate for each type, which gives slots 3 to 10. Listing the setters
  // first and then the getters would compile just as well, but put all except the first and last
  // functions in wrong slots.
  expectSlotsFrom(3, {slotOf(&IAttributeList::setInt), slotOf(&IAttributeList::getInt),
                      slotOf(&IAttributeList::setFloat), slotOf(&IAttributeList::getFloat),
                      slotOf(&IAttributeList::setString), slotOf(&IAttributeList::getString),
                      slotOf(&IAttributeList::setBinary), slotOf(&IAttributeList::getBinary)});
  expectSlotsFrom(3, {slotOf(&IMessage::getMessageID), slotOf(&IMessage::setMessageID),
                      slotOf(&IMessage::getAttributes)});
  expectSlotsFrom(3, {slotOf(&IConnectionPoint::connect), slotOf(&IConnectionPoint::disconnect),
                      slotOf(&IConnectionPoint::notify)});
  expectSlotsFrom(3, {slotOf(&IHostApplication::getName), slotOf(&IHostApplication::createInstance)});
}

// The twelve functions of IPlugView take slots 3 to 14. Those for key down and key up follow each
// other and take the same arguments, so only this order tells a swap of the two.
TEST(Vst3AbiVtable, ViewFrameAndRunLoop) {
  expectSlotsFrom(3, {slotOf(&IPlugView::isPlatformTypeSupported), slotOf(&IPlugView::attached),
                      slotOf(&IPlugView::removed), slotOf(&IPlugView::onWheel),
                      slotOf(&IPlugView::onKeyDown), slotOf(&IPlugView::onKeyUp),
                      slotOf(&IPlugView::getSize), slotOf(&IPlugView::onSize),
                      slotOf(&IPlugView::onFocus), slotOf(&IPlugView::setFrame),
                      slotOf(&IPlugView::canResize), slotOf(&IPlugView::checkSizeConstraint)});
  // For an interface with a single function, slot 3 still shows that it derives from FUnknown.
  // Without that base the function would land in slot 0.
  expectSlotsFrom(3, {slotOf(&IPlugFrame::resizeView)});
  expectSlotsFrom(3, {slotOf(&IPlugViewContentScaleSupport::setContentScaleFactor)});
  expectSlotsFrom(3, {slotOf(&IEventHandler::onFDIsSet)});
  expectSlotsFrom(3, {slotOf(&ITimerHandler::onTimer)});
  expectSlotsFrom(3, {slotOf(&IRunLoop::registerEventHandler),
                      slotOf(&IRunLoop::unregisterEventHandler), slotOf(&IRunLoop::registerTimer),
                      slotOf(&IRunLoop::unregisterTimer)});
}

}  // namespace
