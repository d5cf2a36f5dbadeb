// How a category running in its own process reports: progress lines (what it
// is about to do, so that a crash or hang can be placed) and one result line
// per check, written whole to a pipe that the parent process reads.
#pragma once

#include <string>
#include <vector>

// printf-style formatting into a std::string.
std::string textf(const char* format, ...) __attribute__((format(printf, 1, 2)));

class CheckReport {
 public:
  explicit CheckReport(int pipeFd) : fd(pipeFd) {}
  void progress(const std::string& what);
  // A remark shown with the results: what the category could not check.
  void note(const std::string& what);
  void result(bool passed, const std::string& name, const std::string& details);

 private:
  void writeLine(char kind, const std::string& first, const std::string& second);
  int fd;
};

// One named check: collects failures and reports once, when finished or
// destroyed. Only the first few failures are spelled out.
class Check {
 public:
  Check(CheckReport& report, std::string name);
  ~Check();
  Check(const Check&) = delete;
  Check& operator=(const Check&) = delete;

  void fail(const std::string& detail);
  // Fails with the detail unless the condition holds; returns the condition.
  bool require(bool condition, const std::string& detail);
  // Details shown when the check passes.
  void note(const std::string& detail) { noteText = detail; }
  void finish();

 private:
  static constexpr int kSpelledOutFailures = 4;
  CheckReport& report;
  std::string name;
  std::vector<std::string> details;
  std::string noteText;
  long failures = 0;
  bool finished = false;
};
