// Work done in a forked child process that reports to its parent through a
// pipe. The parent must not have loaded a plug-in or started a thread before
// it forks: the child continues with a copy of the parent's memory only.
#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

struct ChildProcess {
  pid_t pid = -1;
  int reportDescriptor = -1;  // the parent's read end of the child's pipe
};

// Forks a child that runs work with the write end of a fresh pipe and exits
// with what work returns. The child closes the given descriptors first (the
// pipes of its siblings) and dies with its parent. Throws ToolError when no
// process can be made.
ChildProcess startChild(const std::function<int(int reportDescriptor)>& work,
                        const std::vector<int>& closeInChild);

struct ChildEnd {
  bool exited = false;  // false: ended by a signal
  int exitCode = 0;
  int signal = 0;
};

// Waits for the child to end; call it once its pipe has reached its end.
ChildEnd waitForChild(pid_t pid);
