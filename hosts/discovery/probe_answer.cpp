/*
 * Writes a probe's result as text and reads it back: probeRefusal and probeAnswer encode, and
 * addProbeOutcomes turns each module into listed plug-ins or one skipped entry. Both sides share
 * the leading sign, the field end and the field count, so they must change together.
 */
#include "hosts/discovery/probe_answer.h"

#include <filesystem>

namespace {

// "-" and the reason, or "+" and each plug-in's four fields, each field
// ended by a line feed.
constexpr char kFieldEnd = '\n';
constexpr std::size_t kFields = 4;

// Blanks control characters so that a line feed inside a name cannot pass for a field's end.
// Without the cast, UTF-8 bytes would be negative where char is signed, and be blanked too.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

// Starts past the sign at index 0 and drops text after the last line feed: "+A\nB\nC" gives two
// fields, which addProbeOutcomes rejects.
std::vector<std::string> fieldsOf(const std::string& answer) {
  std::vector<std::string> fields;
  std::size_t start = 1;
  while (start < answer.size()) {
    const std::size_t end = answer.find(kFieldEnd, start);
    if (end == std::string::npos) break;
    fields.push_back(answer.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

}  // namespace

std::string probeRefusal(const std::string& why) {
  std::string answer = oneLine(why);
  answer.insert(answer.begin(), '-');
  return answer;
}

std::string probeAnswer(const std::vector<ProbedPlugin>& plugins) {
  std::string answer = "+";
  for (const ProbedPlugin& p : plugins) {
    // This order is the one addProbeOutcomes reads by position. An empty field still writes its
    // line feed, which keeps the count at four.
    for (const std::string* field : {&p.name, &p.vendor, &p.id, &p.uri})
      answer.append(oneLine(*field)).push_back(kFieldEnd);
  }
  return answer;
}

void addProbeOutcomes(const std::vector<std::string>& modules,
                      const std::vector<ProbeOutcome>& outcomes, const ProbeLimits& limits,
                      FormatScan& scan) {
  for (std::size_t i = 0; i < modules.size(); ++i) {
    const ProbeOutcome& outcome = outcomes[i];
    const std::string& path = modules[i];
    // Tested before the output, so text from a child that did not finish is not read.
    if (outcome.end != ProbeOutcome::End::kFinished) {
      scan.skipped.push_back({scan.format, path, describeProbeEnd(outcome, limits) + " when opened"});
      continue;
    }
    if (outcome.output.rfind('-', 0) == 0) {
      scan.skipped.push_back({scan.format, path, outcome.output.substr(1)});
      continue;
    }
    const std::vector<std::string> fields = fieldsOf(outcome.output);
    // A bare "+" has no fields and needs its own test, since 0 % 4 is 0.
    if (outcome.output.rfind('+', 0) != 0 || fields.empty() || fields.size() % kFields != 0) {
      scan.skipped.push_back({scan.format, path, "gave an incomplete answer when opened"});
      continue;
    }
    for (std::size_t f = 0; f < fields.size(); f += kFields) {
      std::string name = fields[f];
      // Hosts show a plug-in that names nothing by its file's name.
      if (name.empty()) name = std::filesystem::path(path).stem().string();
      scan.plugins.push_back({scan.format, path, name, fields[f + 1], fields[f + 2], fields[f + 3]});
    }
  }
}
