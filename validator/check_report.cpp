/*
 * Sends check results to a file descriptor as lines of a kind letter and two fields separated by
 * tabs. A Check announces its name when constructed, before the work that might crash, then
 * gathers failures and sends a single P or F line from finish, which the destructor calls if
 * nothing else has.
 */
#include "validator/check_report.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

std::string textf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring call uses up the list it is given, so it gets a copy and args is left for the
  // call that writes the text.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return text;
}

namespace {

// Tabs and newlines separate fields and lines of the protocol.
std::string flattened(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  return out;
}

}  // namespace

void CheckReport::writeLine(char kind, const std::string& first, const std::string& second) {
  std::string line;
  line += kind;
  line += '\t';
  line += flattened(first);
  line += '\t';
  line += flattened(second);
  line += '\n';
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    // write may take only part of the line, hence the loop; on an error other than an interrupted
    // call the rest of the line is dropped silently.
    if (written <= 0) return;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

void CheckReport::progress(const std::string& what) { writeLine('B', what, ""); }

void CheckReport::note(const std::string& what) { writeLine('N', what, ""); }

void CheckReport::result(bool passed, const std::string& name, const std::string& details) {
  writeLine(passed ? 'P' : 'F', name, details);
}

Check::Check(CheckReport& r, std::string checkName) : report(r), name(std::move(checkName)) {
  report.progress(name);
}

Check::~Check() { finish(); }

void Check::fail(const std::string& detail) {
  ++failures;
  // Failures past the limit are still counted, just not kept as text.
  if (details.size() < kSpelledOutFailures) details.push_back(detail);
}

bool Check::require(bool condition, const std::string& detail) {
  if (!condition) fail(detail);
  return condition;
}

void Check::finish() {
  // Keeps the destructor from sending a second result after an explicit finish.
  if (finished) return;
  finished = true;
  if (failures == 0) {
    report.result(true, name, noteText);
    return;
  }
  std::string text;
  for (const std::string& d : details) {
    if (!text.empty()) text += "; ";
    text += d;
  }
  // With 12 failures and 5 details kept, the text ends in "; and 7 more".
  if (failures > static_cast<long>(details.size()))
    text += textf("; and %ld more", failures - static_cast<long>(details.size()));
  report.result(false, name, text);
}
