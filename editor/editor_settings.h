// The user's own default for the editor's scale, kept for new instances of
// the effect in a small file under the user's configuration folder:
// $XDG_CONFIG_HOME/drovanelle/editor.conf, or ~/.config/drovanelle/editor.conf
// without XDG_CONFIG_HOME. One line, "scale=1.5" or "scale=follow" (follow the
// screen). A file that is missing, unreadable or not exactly that gives the
// default, scale 1; the file is replaced whole (a temporary file renamed over
// it), so a reader never sees half of one. GUI thread.
#pragma once

#include <string>

struct ScaleChoice {
  // The screen's scale (screenScale) rather than a number of the user's.
  bool followScreen = false;
  // 1..3; used when not following the screen.
  double scale = 1.0;

  friend bool operator==(const ScaleChoice&, const ScaleChoice&) = default;
};

// The file's path, empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string editorSettingsPath();

ScaleChoice readScaleChoice(const std::string& path);
// Makes the folder when it is missing; false when the file could not be
// written, which leaves an earlier file as it was.
bool writeScaleChoice(const std::string& path, const ScaleChoice& choice);
