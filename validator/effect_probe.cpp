/*
 * Reads texts and parameter values out of an effect, tells its programs apart and draws the values
 * that checks send to it. Telling programs apart rests on parameterValues(): each program is
 * selected and its values are set against those already seen. Random draws come from the
 * RandomSource the caller passes in.
 */
#include "validator/effect_probe.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "validator/check_report.h"

namespace {

constexpr char kMark = '\x7f';
constexpr std::size_t kBufferBytes = 512;

}  // namespace

TextRead readText(HostSession& session, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                  std::size_t bound) {
  // The buffer has 512 bytes whatever the bound, so that writing past the bound can be noticed.
  // The text is kept if its terminator lies within the bound, even when withinBound is false
  // because of bytes written further on.
  const WrittenText written = session.readText(opcode, index, value, kBufferBytes, kMark);
  TextRead read;
  read.answer = written.answer;
  read.written = written.written();
  read.withinBound = written.endsWithin(bound);
  if (written.terminator() < bound) read.text = written.text();
  return read;
}

std::string describeText(const TextRead& read, std::size_t bound) {
  if (!read.written) return "nothing written";
  if (read.withinBound) return textf("\"%s\"", read.text.c_str());
  return textf("not terminated within %zu bytes, or written beyond them", bound);
}

std::optional<VstInt32> randomIndex(RandomSource& random, VstInt32 count) {
  if (count <= 0) return std::nullopt;
  return random.between(0, count - 1);
}

std::vector<float> parameterValues(HostSession& session) {
  std::vector<float> values(static_cast<std::size_t>(session.numParams()));
  for (VstInt32 i = 0; i < session.numParams(); ++i) values[static_cast<std::size_t>(i)] = session.getParameter(i);
  return values;
}

void setParameterValues(HostSession& session, const std::vector<float>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) session.setParameter(static_cast<VstInt32>(i), values[i]);
}

std::vector<VstInt32> distinctPrograms(HostSession& session) {
  std::vector<VstInt32> programs;
  std::vector<std::vector<float>> seen;
  for (VstInt32 p = 0; p < session.numPrograms(); ++p) {
    // Values are read by selecting each program, so the effect is left on its last one;
    // distinctProgramsOfFreshEffect() uses a session of its own and spares the caller's.
    session.dispatch(effSetProgram, 0, p);
    std::vector<float> values = parameterValues(session);
    bool known = false;
    // Compared bit by bit: identical NaNs match, while 0.0 and -0.0 count as different.
    for (const auto& s : seen)
      if (std::memcmp(s.data(), values.data(), values.size() * sizeof(float)) == 0) known = true;
    if (known) continue;
    seen.push_back(std::move(values));
    programs.push_back(p);
  }
  if (programs.empty()) programs.push_back(0);
  return programs;
}

std::vector<VstInt32> distinctProgramsOfFreshEffect(const VstModule& library) {
  HostSession scratch(library);
  return scratch.created() ? distinctPrograms(scratch) : std::vector<VstInt32>{};
}

std::string programLabel(HostSession& session, VstInt32 program) {
  const TextRead name = readText(session, effGetProgramNameIndexed, program, -1, kVstProgramNameBytes);
  if (name.withinBound) return textf("program %d \"%s\"", program, name.text.c_str());
  return textf("program %d", program);
}

float inRangeValue(RandomSource& random) {
  // A quarter of the draws are exact ends, a quarter switch positions and half anything in
  // between. A draw of 1 from below(5) makes three positions, hence 0, 0.5 or 1.
  switch (random.below(4)) {
    case 0:
      return random.chance(0.5) ? 0.0f : 1.0f;
    case 1: {
      const auto positions = static_cast<int32_t>(2 + random.below(5));
      return static_cast<float>(random.between(0, positions - 1)) / static_cast<float>(positions - 1);
    }
    default:
      return static_cast<float>(random.unit());
  }
}

float hostileValue(RandomSource& random) {
  static constexpr float kValues[] = {
      -1.0f,
      2.0f,
      1e30f,
      -1e30f,
      std::numeric_limits<float>::quiet_NaN(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      FLT_MAX,
      -FLT_MAX,
      1e-40f,
      -0.0f,
      1.0000001f,
      -1e-7f,
      255.0f,
  };
  return random.pick(std::span<const float>(kValues));
}

std::string describeValue(float value) { return textf("%g", static_cast<double>(value)); }
