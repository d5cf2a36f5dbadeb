// What the command-line host tells an effect while it is created, whatever
// its format.
#pragma once

struct HostSetup {
  double sampleRate = 44100.0;
  int blockSize = 512;
  // False: the host has no transport, and says so where the format asks.
  bool hostTime = true;
};
