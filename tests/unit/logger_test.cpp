// The process-wide logger: its trace lines and its handling of output files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "log/tosk_logger.h"

namespace {

// The handle as the trace lines are expected to show it: the address cut to an int and printed in
// decimal, so a null handle reads 0.
std::string handleText(const std::FILE* stream) {
  return std::to_string(static_cast<int>(reinterpret_cast<std::intptr_t>(stream)));
}

// The process id keeps test processes that run at the same time from sharing a file.
std::string temporaryPath(const char* name) {
  return ::testing::TempDir() + name + std::to_string(::getpid());
}

// The expected text has no constructor line, so the test also fails if such a line is printed
// during the two calls.
TEST(ToskLogger, InstanceIsCreatedOnceAndAnnouncesEveryCall) {
  testing::internal::CaptureStdout();
  ToskLogger* first = ToskLogger::instance();
  ToskLogger* second = ToskLogger::instance();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(first, second);
  EXPECT_EQ(out, "Tosklog instance \nTosklog instance \n");
}

TEST(ToskLogger, ConstructionLine) {
  testing::internal::CaptureStdout();
  ToskLogger logger;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Tosklog Constructor  fFile 0 \n");
  EXPECT_EQ(logger.getFile(), nullptr);
}

TEST(ToskLogger, StdOutTwiceClosesNothing) {
  // Built before the capture starts, which keeps the constructor's line out of the compared text.
  ToskLogger logger;
  testing::internal::CaptureStdout();
  logger.setStdOut();
  // The current handle is already stdout here. Closing it as if it were a log file would lose the
  // second line.
  logger.setStdOut();
  const std::string line = "Tosklog setStdOut fFile " + handleText(stdout) + " \n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), line + line);
  EXPECT_EQ(logger.getFile(), stdout);
}

TEST(ToskLogger, UnopenableFileLeavesNoOutput) {
  ToskLogger logger;
  testing::internal::CaptureStdout();
  // Opening for writing creates a missing file but not a missing directory, so this fails.
  logger.setLogFile("/nonexistent-directory/drovanelle.log");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Tosklog setLogFile fFile 0 \n");
  EXPECT_EQ(logger.getFile(), nullptr);
  EXPECT_EQ(ToskLogger::openFile("/nonexistent-directory/x.log"), nullptr);
}

TEST(ToskLogger, LogFilesAreReplacedAndWrittenUnbuffered) {
  const std::string firstPath = temporaryPath("tosk-first-");
  const std::string secondPath = temporaryPath("tosk-second-");
  ToskLogger logger;
  testing::internal::CaptureStdout();
  logger.setLogFile(firstPath.c_str());
  std::FILE* first = logger.getFile();
  ASSERT_NE(first, nullptr);
  std::fputs("first line\n", first);
  // Unbuffered: the text is in the file before any flush or close.
  std::FILE* reader = std::fopen(firstPath.c_str(), "r");
  // The text has to be read while the logger still holds the file, since a close would flush it
  // and hide any buffering.
  ASSERT_NE(reader, nullptr);
  char text[32] = {};
  ASSERT_NE(std::fgets(text, sizeof text, reader), nullptr);
  EXPECT_STREQ(text, "first line\n");
  std::fclose(reader);

  logger.setLogFile(secondPath.c_str());
  EXPECT_NE(logger.getFile(), nullptr);
  logger.setStdErr();
  const std::string out = testing::internal::GetCapturedStdout();
  // The two lines are located by their prefix because the handle values vary. Exactly two newlines
  // show that setStdErr prints nothing to stdout.
  EXPECT_EQ(out.find("Tosklog setLogFile fFile "), 0u);
  EXPECT_EQ(out.rfind("Tosklog setLogFile fFile "), out.find('\n') + 1);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
  EXPECT_EQ(logger.getFile(), stderr);
  // A standard stream stays the current handle through a close request.
  logger.safeCloseFile();
  EXPECT_EQ(logger.getFile(), stderr);
  std::remove(firstPath.c_str());
  std::remove(secondPath.c_str());
}

TEST(ToskLogger, OpenFileTruncatesAndBelongsToTheCaller) {
  const std::string path = temporaryPath("tosk-open-");
  // Old contents make the truncation visible: nothing is written after the reopening, so an
  // immediate EOF can only come from openFile itself.
  std::FILE* seed = std::fopen(path.c_str(), "w");
  std::fputs("old contents", seed);
  std::fclose(seed);
  std::FILE* file = ToskLogger::openFile(path.c_str());
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  std::FILE* reader = std::fopen(path.c_str(), "r");
  EXPECT_EQ(std::fgetc(reader), EOF);
  std::fclose(reader);
  std::remove(path.c_str());
}

// Both calls return the same pointer, so a caller that wants to keep a text must copy it before
// the next call. The length of 25 is 24 characters and the newline.
TEST(ToskLogger, TimeTextsShareOneBuffer) {
  ToskLogger logger;
  const char* first = logger.getTime();
  const char* second = logger.getTime();
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::string(second).back(), '\n');
  EXPECT_EQ(std::string(second).size(), 25u);
}

}  // namespace
