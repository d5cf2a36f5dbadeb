// How the host introduces itself to a plug-in and which of its extensions
// it offers; careless or minimal hosts are profiles that withhold some.
#pragma once

#include <string>

struct ClapHostProfile {
  std::string name = "drovanelle";
  std::string vendor = "Vandrek";
  std::string url;
  std::string version = "1.0.0";

  bool offersThreadCheck = true;
  bool offersTimerSupport = true;
  bool offersPosixFdSupport = true;
  bool offersParams = true;
  bool offersState = true;
  bool offersLatency = true;
  bool offersLog = true;
};
