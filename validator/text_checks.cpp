// What a host reads and shows: the effect's identity and every parameter and
// program text, each within the buffer size hosts conventionally pass and the
// same when read twice.
#include <climits>
#include <string>
#include <vector>

#include "validator/category.h"
#include "validator/effect_probe.h"

namespace {

// One row of the identity table: the opcode that asks for the text, the words that name it in
// messages, and the buffer size in bytes that it must fit.
struct IdentityText {
  VstInt32 opcode;
  const char* what;
  std::size_t bound;
};

constexpr IdentityText kIdentityTexts[] = {
    {effGetEffectName, "effect name", kVstEffectNameBytes},
    {effGetVendorString, "vendor", kVstVendorStringBytes},
    {effGetProductString, "product", kVstProductStringBytes},
};

// A text that must be there: written, terminated within the bound, not empty,
// and the same on a second read.
void requireStableText(Check& check, HostSession& session, VstInt32 opcode, VstInt32 index,
                       VstIntPtr value, std::size_t bound, const std::string& what) {
  // Both reads use the same arguments with nothing sent to the effect in between, so a difference
  // comes from the effect itself and not from a changed program or value.
  const TextRead first = readText(session, opcode, index, value, bound);
  const TextRead second = readText(session, opcode, index, value, bound);
  // A first read that is missing or too long ends the check here, so that one fault is not
  // reported a second time as an unstable text.
  if (!check.require(first.written && first.withinBound,
                     textf("%s: %s", what.c_str(), describeText(first, bound).c_str())))
    return;
  check.require(first.text == second.text,
                textf("%s reads \"%s\", then \"%s\"", what.c_str(), first.text.c_str(),
                      second.text.c_str()));
}

void checkIdentity(CategoryContext& context, HostSession& session) {
  Check check(context.report, "effect name, vendor and product within 32, 64 and 64 bytes, stable");
  std::string shown;
  for (const IdentityText& t : kIdentityTexts) {
    requireStableText(check, session, t.opcode, 0, 0, t.bound, t.what);
    const TextRead read = readText(session, t.opcode, 0, 0, t.bound);
    // requireStableText has no test for emptiness, because it also serves parameter labels and
    // program names. The three identity texts must not be empty, so that is tested here on a read
    // of its own.
    check.require(!read.text.empty(), textf("%s is empty", t.what));
    shown += textf("%s\"%s\"", shown.empty() ? "" : ", ", read.text.c_str());
  }
  check.note(shown);
}

void checkAnswers(CategoryContext& context, HostSession& session) {
  Check check(context.report, "VST version, category, unique ID and canDo answers");
  check.require(session.dispatch(effGetVstVersion) == kVstVersion, "GetVstVersion is not 2400");
  const VstIntPtr category = session.dispatch(effGetPlugCategory);
  check.require(category >= 0 && category <= 11, textf("GetPlugCategory answers %lld", static_cast<long long>(category)));
  check.require(session.effect()->uniqueID != 0, "unique ID 0");
  // Hosts ask for texts the effect has never heard of, long ones, empty ones.
  std::string longText(4096, 'x');
  // The strings are not const because dispatch() is handed a writable pointer from data(). The set
  // includes an empty text, one of 4096 bytes and one whose bytes are not valid UTF-8.
  std::vector<std::string> questions = {"", "bypass", "plugAs", "receiveVstTimeInfoX", longText,
                                        "\xff\xfe", "sendVstEvents", "offline"};
  for (std::string& q : questions) {
    const VstIntPtr answer = session.dispatch(effCanDo, 0, 0, q.data());
    // canDo has three answers: 1 for yes, 0 for don't know and -1 for no. The message gives the
    // question's length instead of its text, which may be very long or unprintable.
    check.require(answer >= -1 && answer <= 1,
                  textf("canDo of a %zu-byte text answers %lld", q.size(), static_cast<long long>(answer)));
  }
  // Hosts that pass no text at all must not crash it.
  session.dispatch(effCanDo, 0, 0, nullptr);
}

void checkParameterTexts(CategoryContext& context, HostSession& session) {
  Check check(context.report,
              textf("names, labels and displays of %d parameters within %zu bytes, stable, in every program",
                    session.numParams(), kVstParamTextBytes));
  for (VstInt32 program = 0; program < session.numPrograms(); ++program) {
    // The program is selected before its parameters are read, since a program brings its own
    // values and therefore its own displays. The program number travels in the value argument, and
    // index stays 0.
    session.dispatch(effSetProgram, 0, program);
    for (VstInt32 i = 0; i < session.numParams(); ++i) {
      const std::string where = textf("parameter %d in program %d", i, program);
      requireStableText(check, session, effGetParamName, i, 0, kVstParamTextBytes, where + " name");
      requireStableText(check, session, effGetParamLabel, i, 0, kVstParamTextBytes, where + " label");
      requireStableText(check, session, effGetParamDisplay, i, 0, kVstParamTextBytes, where + " display");
      const float value = session.getParameter(i);
      // A NaN fails here too, because both comparisons are false for it.
      check.require(value >= 0.0f && value <= 1.0f,
                    textf("%s: getParameter gives %g", where.c_str(), static_cast<double>(value)));
      // 0 is an answer too: the host then leaves the parameter out of its
      // automation.
      const VstIntPtr automatable = session.dispatch(effCanBeAutomated, i);
      check.require(automatable == 0 || automatable == 1,
                    textf("%s: CanBeAutomated answers %lld", where.c_str(), static_cast<long long>(automatable)));
    }
  }
}

// Displays follow the values a host sets: within the bound at every value in
// range, and never beyond it whatever the value.
void checkDisplaysAcrossValues(CategoryContext& context, HostSession& session) {
  const int rounds = context.scaled(20);
  Check check(context.report, textf("displays within %zu bytes after %d random in-range values per parameter, and after out-of-range ones",
                                    kVstParamTextBytes, rounds));
  for (VstInt32 i = 0; i < session.numParams(); ++i) {
    for (int r = 0; r < rounds; ++r) {
      // From the second round on, the in-range value follows an out-of-range one on the same
      // parameter. The stable text required here therefore also shows that the effect recovers
      // from the hostile value before it.
      const float value = inRangeValue(context.random);
      session.setParameter(i, value);
      requireStableText(check, session, effGetParamDisplay, i, 0, kVstParamTextBytes,
                        textf("parameter %d at %s", i, describeValue(value).c_str()));
      // Both values come from context.random in a fixed order, so adding or moving a draw changes
      // all the later values that a given seed produces.
      const float hostile = hostileValue(context.random);
      session.setParameter(i, hostile);
      const TextRead read = readText(session, effGetParamDisplay, i, 0, kVstParamTextBytes);
      // Out of range, no text at all is an answer too; a text must fit.
      check.require(!read.written || read.withinBound,
                    textf("parameter %d at %s: %s", i, describeValue(hostile).c_str(),
                          describeText(read, kVstParamTextBytes).c_str()));
    }
  }
}

void checkOutOfRangeIndices(CategoryContext& context, HostSession& session) {
  // Valid indices run from 0 to count - 1, so -1 and count are the nearest ones outside. With 8
  // parameters the list begins -1, 8, 9.
  const VstInt32 indices[] = {-1, session.numParams(), session.numParams() + 1, 1000, INT_MIN, INT_MAX};
  Check check(context.report, "texts and values of parameter indices -1, count, count+1, 1000 and the int extremes");
  for (VstInt32 index : indices) {
    for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
      // An effect may decline by writing nothing. If it does write, the text must still fit, since
      // a host passes the same small buffer whatever the index.
      const TextRead read = readText(session, opcode, index, 0, kVstParamTextBytes);
      check.require(!read.written || read.withinBound,
                    textf("opcode %d, index %d: %s", opcode, index,
                          describeText(read, kVstParamTextBytes).c_str()));
    }
    const float value = session.getParameter(index);
    // NaN is the one value that differs from itself. An index outside the range has no value of
    // its own, so any other number is accepted.
    check.require(value == value, textf("getParameter(%d) is NaN", index));
    session.dispatch(effCanBeAutomated, index);
    // A writable array, made afresh for each index, so that an effect which changes the text in
    // place cannot affect the next round.
    char text[] = "0.5";
    session.dispatch(effString2Parameter, index, 0, text);
    // The answers to these last calls are not looked at; the effect only has to return from them,
    // here even with a null pointer for the properties.
    session.dispatch(effGetParameterProperties, index, 0, nullptr);
  }
}

void checkProgramTexts(CategoryContext& context, HostSession& session) {
  Check check(context.report,
              textf("names of %d programs within %zu bytes, stable, by index and as the current program",
                    session.numPrograms(), kVstProgramNameBytes));
  for (VstInt32 p = 0; p < session.numPrograms(); ++p) {
    // The name is asked for by index before the program is selected. For each p above 0, program p
    // - 1 was the last one selected, so the effect has to look the name up rather than give the
    // current one.
    const TextRead indexed = readText(session, effGetProgramNameIndexed, p, -1, kVstProgramNameBytes);
    check.require(indexed.answer == 1, textf("GetProgramNameIndexed %d answers %lld", p,
                                             static_cast<long long>(indexed.answer)));
    requireStableText(check, session, effGetProgramNameIndexed, p, -1, kVstProgramNameBytes,
                      textf("program %d by index", p));
    session.dispatch(effSetProgram, 0, p);
    requireStableText(check, session, effGetProgramName, 0, 0, kVstProgramNameBytes,
                      textf("program %d as the current program", p));
  }
  for (VstInt32 p : {-1, session.numPrograms(), 1000, INT_MIN, INT_MAX}) {
    const TextRead read = readText(session, effGetProgramNameIndexed, p, -1, kVstProgramNameBytes);
    // Answer 0 is a refusal and passes whatever the buffer holds. With any other answer the effect
    // claims to have given a name, which must then fit the bound.
    check.require(read.answer == 0 || read.withinBound,
                  textf("GetProgramNameIndexed %d: %s", p, describeText(read, kVstProgramNameBytes).c_str()));
  }
}

void checkEditorRect(CategoryContext& context, HostSession& session) {
  // Returns before the Check exists, so an effect without an editor gets no entry for it in the
  // report.
  if ((session.effect()->flags & effFlagsHasEditor) == 0) return;
  Check check(context.report, "editor rectangle before opening: positive, plausible, stable");
  ERect* first = nullptr;
  ERect* second = nullptr;
  // The effect stores a pointer to a rectangle of its own in the variable whose address is passed.
  // Nothing is copied or freed here, and an effect that ignores the call leaves the pointer null.
  session.dispatch(effEditGetRect, 0, 0, &first);
  session.dispatch(effEditGetRect, 0, 0, &second);
  // Both pointers are read below, so a single missing rectangle has to end the check.
  if (!check.require(first != nullptr && second != nullptr, "EditGetRect gives no rectangle")) return;
  const int width = first->right - first->left;
  const int height = first->bottom - first->top;
  check.require(width > 0 && height > 0 && width <= 4096 && height <= 4096,
                textf("%d x %d pixels", width, height));
  check.require(first->right == second->right && first->bottom == second->bottom, "differs when asked twice");
  check.note(textf("%d x %d pixels", width, height));
}

}  // namespace

// Runs all the text checks on one session, so each check starts from the program and values the
// one before it left behind.
void runTextChecks(CategoryContext& context) {
  HostSession session(context.library());
  if (!session.created()) {
    // Reported as a failed check, because a plain return would leave these checks without any
    // result when the effect cannot be created.
    Check(context.report, "an effect to read texts from").fail("the entry point gave no effect");
    return;
  }
  checkIdentity(context, session);
  checkAnswers(context, session);
  checkParameterTexts(context, session);
  checkProgramTexts(context, session);
  checkOutOfRangeIndices(context, session);
  checkEditorRect(context, session);
  // Comes last because it leaves out-of-range values in the parameters; the checks above run
  // before any such value has been set.
  checkDisplaysAcrossValues(context, session);
}
