// drovanelle: a command-line host that renders audio files through a VST 2.4
// or LV2 effect and reports what the effect tells a host.
#include <cstdio>
#include <exception>
#include <string_view>

#include "automation/automation_error.h"
#include "batch/batch_render.h"
#include "cli/tool_error.h"
#include "tools/command_line.h"
#include "tools/compare_command.h"
#include "tools/info_command.h"
#include "tools/list_command.h"
#include "tools/preset_command.h"
#include "tools/render_command.h"
#include "validator/validate_main.h"

int main(int argc, char** argv) {
  // The validator parses its own options and reports its own errors.
  if (argc >= 2 && std::string_view(argv[1]) == "validate") return validateMain(argc - 1, argv + 1);
  // So does compare, whose exit status tells same from different.
  if (argc >= 2 && std::string_view(argv[1]) == "compare") return compareMain(argc - 1, argv + 1);
  try {
    const Command command = parseCommandLine(argc, argv, DROVANELLE_DEFAULT_PLUGIN);
    switch (command.kind) {
      case Command::Kind::kHelp:
        std::fputs(helpText(DROVANELLE_DEFAULT_PLUGIN).c_str(), stdout);
        break;
      case Command::Kind::kRender:
        runRender(command.render);
        break;
      case Command::Kind::kBatchRender:
        return runBatchRender(command.batch);
      case Command::Kind::kInfo:
        runInfo(command.info);
        break;
      case Command::Kind::kList:
        runList(command.list);
        break;
      case Command::Kind::kPreset:
        if (command.preset.action == PresetOptions::Action::kSave) {
          runPresetSave(command.preset);
        } else {
          runPresetShow(command.preset);
        }
        break;
    }
    return 0;
  } catch (const AutomationError& error) {
    // A mistake in the automation is one in the command line too.
    std::fprintf(stderr, "drovanelle: %s\n", error.what());
    return 2;
  } catch (const UsageError& error) {
    std::fprintf(stderr, "drovanelle: %s\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "drovanelle: %s\n", error.what());
    return 1;
  }
}
