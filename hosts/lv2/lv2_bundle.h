// An LV2 bundle as a host reads it with lilv: a world that holds only the LV2
// core specification and this bundle (so that a copy of the same plug-in
// installed elsewhere cannot stand in for it), and the one plug-in it runs.
#pragma once

#include <string>
#include <vector>

#include <lilv/lilv.h>

class Lv2Bundle {
 public:
  // The bundle folder, and the plug-in's URI where the bundle holds several.
  // Throws Lv2HostError when the folder describes no plug-in, or several and
  // no URI (or another URI) is given.
  explicit Lv2Bundle(const std::string& folder, const std::string& uri = {});
  ~Lv2Bundle();
  Lv2Bundle(const Lv2Bundle&) = delete;
  Lv2Bundle& operator=(const Lv2Bundle&) = delete;

  LilvWorld* world() const { return lilv; }
  const LilvPlugin* plugin() const { return chosen; }
  const std::string& folder() const { return path; }
  // A node for the URI, freed with the bundle.
  const LilvNode* node(const char* uri) const;

  // Whether the path names a bundle folder (a directory with manifest.ttl).
  static bool isBundle(const std::string& path);

 private:
  std::string path;
  LilvWorld* lilv;
  const LilvPlugin* chosen = nullptr;
  mutable std::vector<LilvNode*> nodes;
};
