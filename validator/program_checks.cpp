// Program changes as hosts make them: at random, by name, renamed with names
// of every length, and numbers outside the bank.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "validator/audio_drive.h"
#include "validator/category.h"
#include "validator/effect_probe.h"

namespace {

bool allFinite(const std::vector<float>& values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Each round selects a program, reads its number and parameters back, then processes one block of
// 256 frames. The audio is judged once, after the last round, while the number and the values are
// checked in every round.
void checkRandomSwitching(CategoryContext& context, HostSession& session) {
  const int switches = context.scaled(50);
  Check check(context.report, textf("%d random program changes, with processing in between", switches));
  session.resume(44100.0f, 256);
  AudioDrive drive(session, 256);
  InputGenerator noise(InputKind::kNoise, 44100.0, context.seed, 0);
  OutputScan scan;
  for (int i = 0; i < switches; ++i) {
    const VstInt32 program = context.random.between(0, session.numPrograms() - 1);
    // Begin and end are drawn separately, so the effect also meets a begin without an end, and an
    // end without a begin.
    if (context.random.chance(0.5)) session.dispatch(effBeginSetProgram);
    session.dispatch(effSetProgram, 0, program);
    if (context.random.chance(0.5)) session.dispatch(effEndSetProgram);
    const VstIntPtr current = session.dispatch(effGetProgram);
    check.require(current == program, textf("after SetProgram %d, GetProgram answers %lld", program,
                                            static_cast<long long>(current)));
    const std::vector<float> values = parameterValues(session);
    check.require(allFinite(values), textf("program %d has a parameter value that is not finite", program));
    drive.processSignal(session, noise, 256, 256, scan);
  }
  // The checks that follow on this session never resume it, so they run with the effect suspended.
  session.suspend();
  check.require(scan.clean(), scan.firstFault());
}

// Takes the current program and all parameter values as a reference, then compares both after each
// bad number, since an effect could keep its number and still load other values.
void checkOutOfRangeNumbers(CategoryContext& context, HostSession& session) {
  Check check(context.report, "program numbers -1, count, 1000, the int extremes and beyond 32 bits change nothing");
  // Starts from program 1 where there is one, so that a wrong jump to program 0 shows: 1 % 8 is 1,
  // while 1 % 1 is 0, the only program of a bank of one.
  session.dispatch(effSetProgram, 0, 1 % session.numPrograms());
  const VstIntPtr before = session.dispatch(effGetProgram);
  const std::vector<float> values = parameterValues(session);
  // The last two numbers have zeros in their low 32 bits. An effect that narrows the value to 32
  // bits would see 0, a valid program, and switch to it.
  const VstIntPtr numbers[] = {-1, session.numPrograms(), 1000, INT_MIN, INT_MAX,
                               VstIntPtr{1} << 32, -(VstIntPtr{1} << 40)};
  for (VstIntPtr number : numbers) {
    session.dispatch(effSetProgram, 0, number);
    check.require(session.dispatch(effGetProgram) == before,
                  textf("SetProgram %lld changed the current program", static_cast<long long>(number)));
    const std::vector<float> now = parameterValues(session);
    // Compares bit patterns, not numbers, so even a change from 0.0 to -0.0 counts, and an
    // unchanged NaN would still match itself.
    check.require(std::memcmp(now.data(), values.data(), now.size() * sizeof(float)) == 0,
                  textf("SetProgram %lld changed parameter values", static_cast<long long>(number)));
  }
}

std::string currentName(HostSession& session) {
  return readText(session, effGetProgramName, 0, 0, kVstProgramNameBytes).text;
}

// Renames every program in turn and reads the name back, both as the current program and by index.
// A name that fits together with its terminator must return unchanged; a longer one must return as
// a prefix of what was sent. Only the exact name "User" is exempt from the comparison, so "User1"
// must come back as it was.
void checkRenaming(CategoryContext& context, HostSession& session) {
  Check check(context.report, "renaming with short, empty, 23-, 24-, 100- and 4000-character and non-ASCII names");
  const std::vector<std::string> names = {
      "Renamed",          "",  std::string(23, 'a'), std::string(24, 'b'), std::string(25, 'c'),
      std::string(100, 'd'), std::string(4000, 'e'), "Caf\xc3\xa9 \xe2\x99\xab", "User", "User1", " ",
  };
  for (VstInt32 program = 0; program < session.numPrograms(); ++program) {
    session.dispatch(effSetProgram, 0, program);
    // The eleven names repeat over the bank: program 12 takes names[12 % 11], which is the empty
    // one.
    const std::string& name = names[static_cast<std::size_t>(program) % names.size()];
    // The call needs writable, terminated text, so the name is copied and its zero byte added by
    // hand.
    std::vector<char> text(name.begin(), name.end());
    text.push_back('\0');
    session.dispatch(effSetProgramName, 0, 0, text.data());
    const TextRead read = readText(session, effGetProgramName, 0, 0, kVstProgramNameBytes);
    // Without text that was written and ended in time there is nothing to compare, so the rest of
    // this program's checks are skipped.
    if (!check.require(read.written && read.withinBound,
                       textf("program %d renamed to a %zu-byte name: %s", program, name.size(),
                             describeText(read, kVstProgramNameBytes).c_str())))
      continue;
    // A name that fits comes back as given (numbered display names aside);
    // a longer one comes back cut.
    if (name.size() < kVstProgramNameBytes && name != "User")
      check.require(read.text == name, textf("program %d renamed to \"%s\" reads \"%s\"", program,
                                             name.c_str(), read.text.c_str()));
    else if (name != "User")
      check.require(name.compare(0, read.text.size(), read.text) == 0,
                    textf("program %d renamed to %zu characters reads \"%s\"", program, name.size(),
                          read.text.c_str()));
    // Only the length is checked here; the text itself was compared through the current program
    // above.
    const TextRead indexed = readText(session, effGetProgramNameIndexed, program, -1, kVstProgramNameBytes);
    check.require(indexed.withinBound, textf("program %d by index after renaming: %s", program,
                                             describeText(indexed, kVstProgramNameBytes).c_str()));
  }
  // Names stay with their programs.
  session.dispatch(effSetProgram, 0, 0);
  // The reference is the name as the effect reports it, not as it was sent, so a shortened name
  // does not fail this check.
  const std::string zero = currentName(session);
  session.dispatch(effSetProgram, 0, session.numPrograms() - 1);
  session.dispatch(effSetProgram, 0, 0);
  check.require(currentName(session) == zero, "program 0's new name did not survive a program change");
  // Renaming with no text at all.
  session.dispatch(effSetProgramName, 0, 0, nullptr);
}

// Every rename is followed by reading the names of all programs, not just the renamed one, so
// damage to a neighbouring name that loses its terminator is noticed as well.
void checkNamesAfterRandomRenames(CategoryContext& context, HostSession& session) {
  const int renames = context.scaled(20);
  Check check(context.report, textf("%d random renames with random bytes", renames));
  for (int i = 0; i < renames; ++i) {
    session.dispatch(effSetProgram, 0, context.random.between(0, session.numPrograms() - 1));
    std::vector<char> text(static_cast<std::size_t>(context.random.between(0, 64)));
    // Zero is left out of the range, so the text ends only at the terminator added below and has
    // its full drawn length of 0 to 64 bytes.
    for (char& c : text) c = static_cast<char>(context.random.between(1, 255));
    text.push_back('\0');
    session.dispatch(effSetProgramName, 0, 0, text.data());
    for (VstInt32 p = 0; p < session.numPrograms(); ++p) {
      const TextRead read = readText(session, effGetProgramNameIndexed, p, -1, kVstProgramNameBytes);
      check.require(read.withinBound, textf("rename %d, program %d: %s", i, p,
                                            describeText(read, kVstProgramNameBytes).c_str()));
    }
  }
}

}  // namespace

// All four checks share one session and run in this order, each starting from the names and values
// the previous one left.
void runProgramChecks(CategoryContext& context) {
  HostSession session(context.library());
  // The checks rely on at least one program: they draw from 0 to count - 1 and take a remainder by
  // the count, which would divide by zero for an empty bank.
  if (!session.created() || session.numPrograms() < 1) {
    Check(context.report, "an effect with programs").fail("the entry point gave no effect, or it has no programs");
    return;
  }
  checkRandomSwitching(context, session);
  checkOutOfRangeNumbers(context, session);
  checkRenaming(context, session);
  checkNamesAfterRandomRenames(context, session);
}
