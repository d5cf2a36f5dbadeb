// The user's editor settings file and the screen's scale hints.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editor/editor_settings.h"
#include "formats/vst2/entry.h"
#include "editor/sorvo_filter_edit.h"
#include "gui/screen_scale.h"

namespace {

// Each test gets a temporary configuration folder through XDG_CONFIG_HOME, writes or damages the
// settings in it and reads them back. Most tests also create an effect and look at its editor's
// size, 460 by 346 at the default scale, to see that the stored choice arrives there. The folder
// has to be in place before an effect is created, because the new editor takes its scale from it.
// The screen hints are tested separately, without the folder.
class SettingsFolder : public ::testing::Test {
 protected:
  SettingsFolder() {
    if (const char* before = getenv("XDG_CONFIG_HOME")) earlier = before;
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/drovanelle-settings-XXXXXX";
    folder = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  // Restores the value saved by the constructor, whatever the test has set since. An empty saved
  // value counts as unset.
  ~SettingsFolder() override {
    if (earlier.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", earlier.c_str(), 1);
    std::filesystem::remove_all(folder);
  }
  // Bypasses writeScaleChoice to store arbitrary bytes, so it must make the folder itself. Binary
  // mode keeps the bytes exactly as given.
  void writeRaw(const std::string& text) {
    std::filesystem::create_directories(folder + "/drovanelle");
    std::ofstream(editorSettingsPath(), std::ios::binary) << text;
  }
  // The editor of a new effect: its size says which scale it took.
  CRect newEditorRect() {
    // The rectangle is returned by value, so it outlives the effect destroyed at the end of this
    // function.
    std::unique_ptr<AudioEffectX> effect{createEffectInstance(&answerVersion)};
    return editorObjectOf(*effect)->getRect();
  }
  // A minimal host that reports version 2400 and answers 0 to everything else.
  static VstIntPtr answerVersion(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
  }

  std::string folder;
  std::string earlier;
};

TEST_F(SettingsFolder, APathUnderTheConfigurationFolderOrTheHomeFolder) {
  EXPECT_EQ(editorSettingsPath(), folder + "/drovanelle/editor.conf");
  // A relative path is not accepted as the configuration folder, so the path falls back to .config
  // under HOME.
  setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
  const char* home = getenv("HOME");
  if (home) {
    EXPECT_EQ(editorSettingsPath(), std::string(home) + "/.config/drovanelle/editor.conf");
  }
}

TEST_F(SettingsFolder, WhatIsWrittenReadsBackAndAMissingFileGivesTheDefault) {
  EXPECT_EQ(readScaleChoice(editorSettingsPath()), ScaleChoice{});
  EXPECT_EQ(newEditorRect(), (CRect{0, 0, 460, 346}));
  for (const ScaleChoice choice : {ScaleChoice{false, 1.25}, ScaleChoice{true, 1.0},
                                   ScaleChoice{false, 3.0}}) {
    ASSERT_TRUE(writeScaleChoice(editorSettingsPath(), choice));
    EXPECT_EQ(readScaleChoice(editorSettingsPath()), choice);
  }
  // At 1.5 the size is 460 x 1.5 = 690 by 346 x 1.5 = 519.
  ASSERT_TRUE(writeScaleChoice(editorSettingsPath(), {false, 1.5}));
  EXPECT_EQ(newEditorRect(), (CRect{0, 0, 690, 519}));
}

TEST_F(SettingsFolder, ADamagedFileGivesTheDefault) {
  // Covers missing, malformed, out-of-range and surplus content. The explicit length of 8 keeps
  // the zero byte in the string, which a plain literal would lose.
  const std::string damaged[] = {"",
                                 "scale=",
                                 "scale=2x\n",
                                 "scale=0.5\n",
                                 "scale=9\n",
                                 "scale=nan\n",
                                 "scale=2\nmore=1\n",
                                 "size=2\n",
                                 std::string("scale=2\0", 8),
                                 "scale=2" + std::string(200, ' '),
                                 "\x89PNG\r\n"};
  for (const std::string& text : damaged) {
    writeRaw(text);
    EXPECT_EQ(readScaleChoice(editorSettingsPath()), ScaleChoice{}) << text;
    EXPECT_EQ(newEditorRect(), (CRect{0, 0, 460, 346})) << text;
  }
}

TEST_F(SettingsFolder, AFolderThatCannotBeMadeWritesNothingAndReadsTheDefault) {
  // The configuration folder is a file, so no folder can be made in it.
  const std::string file = folder + "/not-a-folder";
  std::ofstream(file) << "x";
  setenv("XDG_CONFIG_HOME", file.c_str(), 1);
  EXPECT_FALSE(writeScaleChoice(editorSettingsPath(), {false, 2.0}));
  EXPECT_EQ(readScaleChoice(editorSettingsPath()), ScaleChoice{});
  EXPECT_EQ(newEditorRect(), (CRect{0, 0, 460, 346}));
  // A file in the way of the settings file itself.
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  // Makes a folder at the path of the settings file, so that opening it for writing fails although
  // its parent folder exists.
  std::filesystem::create_directories(editorSettingsPath());
  EXPECT_FALSE(writeScaleChoice(editorSettingsPath(), {false, 2.0}));
  EXPECT_EQ(newEditorRect(), (CRect{0, 0, 460, 346}));
}

TEST(ScreenScale, FromTheEnvironmentsWholeFactorElseTheFontResolution) {
  struct Case {
    const char* gdkScale;
    const char* xftDpi;
    double scale;
  };
  // The first hint wins when it is a usable whole number, otherwise the resolution is divided by
  // 96: 144 gives 1.5. Results are held between 1 and 3, so 400 gives 3 and 48 gives 1. In "12O"
  // the last character is a letter, so both hints of that row are unusable and the scale is 1.
  const Case cases[] = {
      {nullptr, nullptr, 1.0}, {"2", nullptr, 2.0},  {nullptr, "144", 1.5},
      {nullptr, "96", 1.0},    {"x", "192", 2.0},    {"2", "144", 2.0},
      {nullptr, "400", 3.0},   {nullptr, "48", 1.0}, {"", "", 1.0},
      {"-2", "12O", 1.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(screenScaleFromHints(c.gdkScale, c.xftDpi), c.scale)
        << (c.gdkScale ? c.gdkScale : "unset") << ", " << (c.xftDpi ? c.xftDpi : "unset");
}

}  // namespace
