/*
 * Points standard output at /dev/null for the object's lifetime and flushes stdio on both sides,
 * so buffered text goes where it was meant to.
 */
#include "hosts/effect/stdout_diversion.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

StdoutDiversion::StdoutDiversion() {
  std::fflush(stdout);
  savedStdout = dup(STDOUT_FILENO);
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (savedStdout >= 0 && sink >= 0) dup2(sink, STDOUT_FILENO);
  if (sink >= 0) close(sink);
}

StdoutDiversion::~StdoutDiversion() {
  std::fflush(stdout);
  if (savedStdout >= 0) {
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
  }
}
