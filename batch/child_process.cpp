#include "batch/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

#include "cli/tool_error.h"

ChildProcess startChild(const std::function<int(int)>& work, const std::vector<int>& closeInChild) {
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC) != 0) {
    throw ToolError(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  std::fflush(nullptr);  // nothing buffered may be written twice
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(ends[0]);
    close(ends[1]);
    throw ToolError(std::string("cannot start a render process: ") + std::strerror(error));
  }
  if (pid == 0) {
    // A parent that is killed takes its renders along; their temporary files
    // go with them (the signal handlers of the pending outputs).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    close(ends[0]);
    for (int descriptor : closeInChild) close(descriptor);
    int status = 1;
    try {
      status = work(ends[1]);
    } catch (...) {
      status = 1;
    }
    std::fflush(nullptr);
    // _exit: the parent's exit handlers and static objects are the parent's.
    _exit(status);
  }
  close(ends[1]);
  return {pid, ends[0]};
}

ChildEnd waitForChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {false, 1, 0};
  }
  if (WIFEXITED(status)) return {true, WEXITSTATUS(status), 0};
  return {false, 1, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}
