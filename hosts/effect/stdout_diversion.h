// Plug-ins print diagnostics to standard output (Drovanelle prints a line when
// it is loaded), but the tool's standard output carries its own report. While
// a diversion lives, whatever is printed there is discarded.
#pragma once

class StdoutDiversion {
 public:
  StdoutDiversion();
  ~StdoutDiversion();
  StdoutDiversion(const StdoutDiversion&) = delete;
  StdoutDiversion& operator=(const StdoutDiversion&) = delete;

 private:
  int savedStdout = -1;
};
