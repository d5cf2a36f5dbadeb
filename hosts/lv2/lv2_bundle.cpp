/*
 * Builds a lilv world from named bundles alone, without a scan of the system, and picks one
 * plug-in from it. The constructor checks the folder, loads the core specification and its
 * classes, then the bundle, and compares plug-in URIs. Its failures free the world before they
 * throw, because no destructor runs for an object whose constructor throws.
 */
#include "hosts/lv2/lv2_bundle.h"

#include <sys/stat.h>

#include <cstdlib>

#include "hosts/lv2/lv2_host_error.h"

namespace {

std::string withSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Absolute, as lilv's file URIs must be.
std::string absolute(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string out = resolved;
  std::free(resolved);
  return out;
}

}  // namespace

bool Lv2Bundle::isBundle(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return stat((withSlash(path) + "manifest.ttl").c_str(), &info) == 0;
}

Lv2Bundle::Lv2Bundle(const std::string& folder, const std::string& uri)
    : path(folder), lilv(lilv_world_new()) {
  if (!isBundle(folder)) {
    lilv_world_free(lilv);
    throw Lv2HostError(folder + " is no LV2 bundle (a folder with a manifest.ttl)");
  }
  // The plug-in classes, so that a plug-in's class reads as a name.
  LilvNode* core = lilv_new_file_uri(lilv, nullptr, LV2_SYSTEM_DIR "/core.lv2/");
  lilv_world_load_bundle(lilv, core);
  lilv_node_free(core);
  lilv_world_load_specifications(lilv);
  lilv_world_load_plugin_classes(lilv);
  // The trailing slash is required: lilv takes the URI as a folder and resolves manifest.ttl
  // against it.
  LilvNode* bundle = lilv_new_file_uri(lilv, nullptr, withSlash(absolute(folder)).c_str());
  lilv_world_load_bundle(lilv, bundle);
  lilv_node_free(bundle);

  const LilvPlugins* plugins = lilv_world_get_all_plugins(lilv);
  std::string found;
  LILV_FOREACH(plugins, i, plugins) {
    const LilvPlugin* plugin = lilv_plugins_get(plugins, i);
    const std::string pluginUri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
    found += (found.empty() ? "" : ", ") + pluginUri;
    // Without a URI the first plug-in stays chosen; with one, only an exact match counts.
    if (uri.empty() ? chosen == nullptr : pluginUri == uri) chosen = plugin;
  }
  const bool several = lilv_plugins_size(plugins) > 1;
  if (chosen == nullptr || (uri.empty() && several)) {
    // The messages below use copies of the URIs, so they outlive the world.
    lilv_world_free(lilv);
    if (found.empty()) throw Lv2HostError(folder + " describes no LV2 plug-in");
    if (uri.empty())
      throw Lv2HostError(folder + " holds several plug-ins (" + found + "); choose one with --uri");
    throw Lv2HostError(folder + " has no plug-in " + uri + "; it has " + found);
  }
}

Lv2Bundle::~Lv2Bundle() {
  for (LilvNode* n : nodes) lilv_node_free(n);
  lilv_world_free(lilv);
}

// The list holds pointers, so nodes handed out earlier stay valid when it grows.
const LilvNode* Lv2Bundle::node(const char* uri) const {
  return nodes.emplace_back(lilv_new_uri(lilv, uri));
}
