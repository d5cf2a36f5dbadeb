/*
 * Joins the folders into one colon-separated path, lets lilv load the bundles there into a world
 * made for this scan, and sorts its plug-ins into listed and skipped entries. Texts are copied
 * into strings, so the entries outlive the world.
 */
#include "hosts/discovery/lv2_scan.h"

#include <lilv/lilv.h>

namespace {

// The node's text, freed; empty for none.
std::string takeText(LilvNode* node) {
  if (node == nullptr) return {};
  std::string text = lilv_node_as_string(node);
  lilv_node_free(node);
  return text;
}

// Gives the bundle's path without trailing slashes, or the URI unchanged when lilv cannot parse it
// as a file URI.
std::string folderOf(const LilvNode* bundleUri) {
  char* parsed = lilv_file_uri_parse(lilv_node_as_uri(bundleUri), nullptr);
  if (parsed == nullptr) return lilv_node_as_uri(bundleUri);
  std::string folder = parsed;
  lilv_free(parsed);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

void scanLv2Folders(const std::vector<std::string>& folders, FormatScan& scan) {
  if (folders.empty()) return;
  std::string path;
  for (const std::string& folder : folders) path += (path.empty() ? "" : ":") + folder;
  LilvWorld* world = lilv_world_new();
  // Only these folders, whatever LV2_PATH says: they were made from it.
  LilvNode* pathNode = lilv_new_string(world, path.c_str());
  // Must be set before lilv_world_load_all, which looks for bundles along this path.
  lilv_world_set_option(world, LILV_OPTION_LV2_PATH, pathNode);
  lilv_node_free(pathNode);
  lilv_world_load_all(world);

  const LilvPlugins* plugins = lilv_world_get_all_plugins(world);
  LILV_FOREACH(plugins, i, plugins) {
    const LilvPlugin* plugin = lilv_plugins_get(plugins, i);
    const std::string folder = folderOf(lilv_plugin_get_bundle_uri(plugin));
    const std::string uri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
    if (!lilv_plugin_verify(plugin)) {
      scan.skipped.push_back({scan.format, folder, "describes " + uri + " incompletely"});
      continue;
    }
    // The name and author nodes belong to the caller, so takeText frees them; the plug-in keeps
    // its URI nodes, which must not be freed. A missing author gives an empty vendor.
    scan.plugins.push_back({scan.format, folder, takeText(lilv_plugin_get_name(plugin)),
                            takeText(lilv_plugin_get_author_name(plugin)), uri, uri});
  }
  lilv_world_free(world);
}
