/*
 * Turns the command line into a Command, or throws UsageError at the first mistake it finds.
 * parseCommandLine looks for a request for help, then hands one ArgumentReader to the parser of
 * the command word. The parsers share helpers that either take an option with its value or return
 * false and leave the reader where it was, so that other options can be tried. Rules that tie
 * render options together are checked after its loop, as options may come in any order. Plug-in
 * names are looked up among the installed plug-ins last. helpText builds the text shown for help.
 */
#include "tools/command_line.h"

#include <cmath>

#include "cli/text_match.h"
#include "cli/tool_error.h"
#include "presets/preset_file.h"
#include "tools/plugin_choice.h"

namespace {

// Walks the arguments after the command word. Options take their value either
// as the next argument or after '=' in the same argument.
class ArgumentReader {
 public:
  // Skips the program name and the command word. It needs an argc of at least 2, or the range
  // would start past its end; parseCommandLine checks that first.
  ArgumentReader(int argc, const char* const* argv) : args(argv + 2, argv + argc) {}

  // next() does not check for the end itself, so callers have to ask this before calling it.
  bool done() const { return position >= args.size(); }

  // The next argument; splits "--name=value" into the name and a pending value.
  std::string next() {
    std::string arg = args[position++];
    // A value left unread by the option before must not reach this one.
    pendingValue.reset();
    // Only the first "--" is the separator. Once optionsEnded is set, a second "--" comes back as
    // a file name.
    separator = !optionsEnded && arg == "--";
    if (separator) {
      optionsEnded = true;
      isOption = false;
      return arg;
    }
    // A lone "-" has just one character and so counts as a file name, not as an option.
    isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    // Options with a single dash are not split: -o=x.wav stays whole and then matches no option
    // name.
    if (isOption && arg.rfind("--", 0) == 0) {
      // The first '=' splits, so --set=Gain=0.5 gives the name --set and the value Gain=0.5.
      const std::size_t equals = arg.find('=');
      if (equals != std::string::npos) {
        // An empty value, as in --suffix=, still counts as a value: valueFor returns the empty
        // text and does not go on to the next argument.
        pendingValue = arg.substr(equals + 1);
        arg.resize(equals);
      }
    }
    return arg;
  }

  bool lastWasOption() const { return isOption; }
  // "--": every argument after it is a file name, even one that starts with '-'.
  bool lastWasSeparator() const { return separator; }

  // Returns the value that next() split off, or else consumes the next argument. That argument is
  // taken whatever it looks like, so --suffix -wet gives "-wet". Throws when neither is there.
  std::string valueFor(const std::string& option) {
    if (pendingValue) {
      std::string value = *pendingValue;
      pendingValue.reset();
      return value;
    }
    if (done()) throw UsageError(option + " needs a value");
    return args[position++];
  }

  // For options that are plain switches. Without this call --quiet=no would pass as --quiet,
  // because next() drops an unread value without a word.
  void refuseValue(const std::string& option) const {
    if (pendingValue) throw UsageError(option + " takes no value");
  }

 private:
  std::vector<std::string> args;
  // Index of the next argument to hand out, moved on by both next() and valueFor().
  std::size_t position = 0;
  // The text after '=' in the current argument; holds nothing when there was no '=' or the value
  // has been read.
  std::optional<std::string> pendingValue;
  bool isOption = false;
  bool separator = false;
  // The two flags above describe the last argument only; this one stays set for the rest of the
  // line.
  bool optionsEnded = false;
};

// The match is exact, case included, so "Float" or "24bit" is refused.
SampleFormat parseFormat(const std::string& text) {
  if (text == "float") return SampleFormat::kFloat;
  if (text == "24") return SampleFormat::kPcm24;
  if (text == "16") return SampleFormat::kPcm16;
  throw UsageError("--format must be float, 24 or 16, not " + quoted(text));
}

ParameterAssignment parseAssignment(const std::string& text) {
  // Parameter names may contain '=' ("Start=End"); values never do.
  const std::size_t equals = text.rfind('=');
  // "Start=End=0.5" splits at the last '=' into "Start=End" and "0.5". A name made of blanks is
  // refused just like a missing '='.
  if (equals == std::string::npos || trimBlanks(text.substr(0, equals)).empty()) {
    throw UsageError("--set needs NAME=VALUE, not " + quoted(text));
  }
  const std::string valueText = trimBlanks(text.substr(equals + 1));
  if (valueText.empty()) throw UsageError("--set needs NAME=VALUE, not " + quoted(text));
  // A text is resolved against the plug-in's own texts once it is loaded.
  const std::optional<double> value = parseNumber(valueText);
  // A number outside the range is a mistake and not a text: Gain=1.5 stops here and is never kept
  // for a match against the plug-in's texts.
  if (value && (*value < 0.0 || *value > 1.0)) {
    throw UsageError("the value in --set " + quoted(text) +
                     " lies outside 0..1 (parameter values are normalised)");
  }
  return {text.substr(0, equals), {value, value ? std::string() : valueText}, text};
}

int parseBlockSize(const std::string& text) {
  const std::optional<long long> size = parseCount(text);
  // The limits are tested on the long long, so the cast to int below cannot change the value.
  if (!size || *size < 1 || *size > 65536) {
    throw UsageError("--block-size must be a whole number from 1 to 65536, not " + quoted(text));
  }
  return static_cast<int>(*size);
}

// Zero is a valid tail, unlike the length in parseSeconds, which has to be above 0.
double parseTail(const std::string& text) {
  const std::optional<double> seconds = parseNumber(text);
  if (!seconds || *seconds < 0.0 || *seconds > 3600.0) {
    throw UsageError("--tail must be a number of seconds from 0 to 3600, not " + quoted(text));
  }
  return *seconds;
}

// The lower limit also keeps a zero or negative tempo out of the transport settings.
double parseTempo(const std::string& text) {
  const std::optional<double> tempo = parseNumber(text);
  if (!tempo || *tempo < 1.0 || *tempo > 1000.0) {
    throw UsageError("--tempo must be a number of beats per minute from 1 to 1000, not " +
                     quoted(text));
  }
  return *tempo;
}

double parseEditorScale(const std::string& text) {
  const std::optional<double> scale = parseNumber(text);
  // The lower limit is written as a negated >= so that a NaN, for which the comparison is false,
  // is refused as well.
  if (!scale || !(*scale >= 1.0) || *scale > 3.0) {
    throw UsageError("--editor-scale must be a number from 1 to 3 (2 for 200 %), not " +
                     quoted(text));
  }
  return *scale;
}

// Writes into transport only after both numbers have passed, so a refused text leaves the settings
// as they were.
void parseTimeSignature(const std::string& text, TransportSettings& transport) {
  const std::size_t slash = text.find('/');
  // Built ahead of the checks because two of them throw the same message.
  const std::string problem = "--time-signature must be N/D with N from 1 to 64 and D one of "
                              "1, 2, 4, 8, 16, 32, not " + quoted(text);
  if (slash == std::string::npos) throw UsageError(problem);
  const std::optional<long long> numerator = parseCount(text.substr(0, slash));
  const std::optional<long long> denominator = parseCount(text.substr(slash + 1));
  // A power of two shares no bit with the number below it: 8 & 7 is 0, while 6 & 5 is 4, so 6 is
  // refused. Zero would pass the bit test, which is why the limit of at least 1 is needed too.
  if (!numerator || *numerator < 1 || *numerator > 64 || !denominator || *denominator < 1 ||
      *denominator > 32 || (*denominator & (*denominator - 1)) != 0) {
    throw UsageError(problem);
  }
  transport.numerator = static_cast<int>(*numerator);
  transport.denominator = static_cast<int>(*denominator);
}

// Options both commands understand; returns false when the option is not one.
bool readEffectOption(const std::string& option, ArgumentReader& reader, EffectSettings& effect) {
  // A value is read only inside the branch that matched, so a return of false leaves the reader
  // untouched and the caller can go on comparing. A repeated option replaces the earlier value,
  // except --set, which adds to the list in the order given.
  if (option == "--plugin") {
    effect.pluginPath = reader.valueFor(option);
  } else if (option == "--uri") {
    effect.uri = reader.valueFor(option);
  } else if (option == "--preset") {
    effect.presetPath = reader.valueFor(option);
    // By now presetPath holds a value, so an empty name would count as a preset that was given.
    if (effect.presetPath->empty()) throw UsageError("--preset needs a FILE.fxp or FILE.fxb");
  } else if (option == "--program") {
    effect.program = reader.valueFor(option);
    // Blanks are trimmed for this test only; the program text is stored as it was typed.
    if (trimBlanks(*effect.program).empty()) throw UsageError("--program needs a number or a name");
  } else if (option == "--set") {
    effect.assignments.push_back(parseAssignment(reader.valueFor(option)));
  } else {
    return false;
  }
  return true;
}

// The render options of the channel mapping; returns false when the option
// is not one.
bool readChannelOption(const std::string& option, ArgumentReader& reader, ChannelOptions& channels) {
  // Follows the same contract as readEffectOption: nothing is consumed unless the option matched,
  // so parseRender can compare further names after a false.
  if (option == "--sidechain") {
    channels.sidechainPath = reader.valueFor(option);
    if (channels.sidechainPath->empty()) throw UsageError("--sidechain needs a file name");
  } else if (option == "--all-outputs") {
    reader.refuseValue(option);
    channels.allOutputs = true;
  } else {
    return false;
  }
  return true;
}

// Takes the same range as --block-size, checked before the cast to int.
int parseAutomationStep(const std::string& text) {
  const std::optional<long long> step = parseCount(text);
  if (!step || *step < 1 || *step > 65536) {
    throw UsageError("--automation-step must be a whole number of frames from 1 to 65536, not " +
                     quoted(text));
  }
  return static_cast<int>(*step);
}

// Zero is refused here, since this is the length of the render and not an addition to it; 3600
// itself still passes.
double parseSeconds(const std::string& text) {
  const std::optional<double> seconds = parseNumber(text);
  if (!seconds || *seconds <= 0.0 || *seconds > 3600.0) {
    throw UsageError("--seconds must be a number of seconds above 0 and up to 3600, not " +
                     quoted(text));
  }
  return *seconds;
}

// The options that belong to one effect of a render's chain: its settings
// and its automation. A second --plugin starts the next effect; everything
// before it belongs to the first. Returns false when the option is not one.
bool readChainOption(const std::string& option, ArgumentReader& reader, std::vector<ChainEffect>& chain,
                     bool& pluginNamed, const std::string& defaultPluginPath) {
  // The first --plugin names the effect that is already in the chain; later ones add an effect. So
  // --set A=0.5 --plugin X --plugin Y --set B=1 gives the setting A to X and the setting B to Y.
  if (option == "--plugin" && pluginNamed) {
    chain.push_back({});
    // This path is only a starting value: readEffectOption below overwrites it with the value of
    // the same --plugin.
    chain.back().settings.pluginPath = defaultPluginPath;
  }
  // Taken after the push_back, which may move the elements and would leave an earlier reference
  // dangling. The chain must not be empty; parseRender starts it with one effect.
  ChainEffect& effect = chain.back();
  // Set before readEffectOption, which consumes --plugin and returns from here. The flag lives in
  // the caller because it has to last from one option to the next.
  if (option == "--plugin") pluginNamed = true;
  if (readEffectOption(option, reader, effect.settings)) return true;
  if (option == "--automate") {
    const std::string path = reader.valueFor(option);
    if (path.empty()) throw UsageError("--automate needs a FILE.json");
    // The file is read during parsing, at this option's turn, and not when the render starts.
    const std::vector<LaneRequest> lanes = readAutomationFile(path);
    // Lanes are appended, so several --automate, --ramp and --step options add up for one effect
    // in the order given.
    effect.automation.insert(effect.automation.end(), lanes.begin(), lanes.end());
  } else if (option == "--ramp") {
    effect.automation.push_back(parseInlineLane(reader.valueFor(option), Interpolation::kLinear, option));
  } else if (option == "--step") {
    effect.automation.push_back(parseInlineLane(reader.valueFor(option), Interpolation::kStep, option));
  } else {
    return false;
  }
  return true;
}

// The upper limit of 256 is tested before the cast, as in parseBlockSize.
int parseJobs(const std::string& text) {
  const std::optional<long long> jobs = parseCount(text);
  if (!jobs || *jobs < 1 || *jobs > 256) {
    throw UsageError("--jobs must be a whole number from 1 to 256, not " + quoted(text));
  }
  return static_cast<int>(*jobs);
}

// render with one INPUT and -o, or with many and --out-dir.
void parseRender(ArgumentReader& reader, const std::string& defaultPluginPath, Command& command) {
  // Collects the settings for both kinds of render. command is written only after the checks have
  // passed, so a throw leaves it unchanged.
  RenderOptions options;
  // readChainOption works on the last effect of the chain, so one must exist before the first
  // option is read. It stays the default plug-in unless a --plugin names another.
  options.chain.push_back({});
  options.chain.back().settings.pluginPath = defaultPluginPath;
  bool pluginNamed = false;
  std::vector<std::string> inputs;
  std::optional<std::string> outputDirectory;
  // suffix and jobs are optional so that the checks after the loop can tell an option that was not
  // given from one with an empty or ordinary value.
  std::optional<std::string> suffix;
  std::optional<int> jobs;
  bool haveOutput = false;
  bool editorScaleGiven = false;
  while (!reader.done()) {
    const std::string arg = reader.next();
    // next() has already noted that the options have ended; the "--" itself is no INPUT.
    if (reader.lastWasSeparator()) continue;
    if (!reader.lastWasOption()) {
      if (arg.empty()) throw UsageError("INPUT is an empty name");
      // This call and the next do the work as well as the test: when one returns true it has
      // stored the option, so its branch is empty. The names further down are compared only when
      // both decline.
      inputs.push_back(arg);
    } else if (readChainOption(arg, reader, options.chain, pluginNamed, defaultPluginPath)) {
    } else if (readChannelOption(arg, reader, options.channels)) {
    } else if (arg == "-o") {
      options.outputPath = reader.valueFor(arg);
      // An empty name counts as no output, so without --out-dir an -o "" ends in the error for a
      // missing -o.
      haveOutput = !options.outputPath.empty();
    } else if (arg == "--out-dir") {
      outputDirectory = reader.valueFor(arg);
      if (outputDirectory->empty()) throw UsageError("--out-dir needs a folder");
    } else if (arg == "--suffix") {
      suffix = reader.valueFor(arg);
      // The suffix goes into a file name; with a '/' in it the output would no longer land
      // directly in the --out-dir folder.
      if (suffix->find('/') != std::string::npos) {
        throw UsageError("--suffix " + quoted(*suffix) + " contains a '/'; it is part of a file name");
      }
    } else if (arg == "--jobs") {
      jobs = parseJobs(reader.valueFor(arg));
    } else if (arg == "--format") {
      options.format = parseFormat(reader.valueFor(arg));
    } else if (arg == "--block-size") {
      options.blockSize = parseBlockSize(reader.valueFor(arg));
    } else if (arg == "--tail") {
      options.tailSeconds = parseTail(reader.valueFor(arg));
    } else if (arg == "--tempo") {
      options.transport.tempo = parseTempo(reader.valueFor(arg));
    } else if (arg == "--time-signature") {
      parseTimeSignature(reader.valueFor(arg), options.transport);
    } else if (arg == "--no-host-time") {
      reader.refuseValue(arg);
      options.hostTime = false;
    } else if (arg == "--midi") {
      options.midiPath = reader.valueFor(arg);
    } else if (arg == "--seconds") {
      options.seconds = parseSeconds(reader.valueFor(arg));
    } else if (arg == "--automation-step") {
      options.automationStep = parseAutomationStep(reader.valueFor(arg));
    } else if (arg == "--editor-png") {
      options.editorPngPath = reader.valueFor(arg);
    } else if (arg == "--editor-scale") {
      options.editorScale = parseEditorScale(reader.valueFor(arg));
      // Records that the option was given, whatever its value, so --editor-scale 1 without
      // --editor-png is refused too.
      editorScaleGiven = true;
    } else if (arg == "--quiet") {
      reader.refuseValue(arg);
      options.quiet = true;
    } else {
      throw UsageError("unknown option " + quoted(arg) + " for render; see drovanelle --help");
    }
  }

  // Tested after the loop, so that --editor-scale may stand before --editor-png on the line.
  if (editorScaleGiven && !options.editorPngPath)
    throw UsageError("--editor-scale goes with --editor-png FILE");
  // --out-dir alone decides between a batch and a single render; one INPUT with --out-dir is still
  // a batch. The branch returns, so the checks after it deal with a single output only.
  if (outputDirectory) {
    if (haveOutput) {
      throw UsageError("-o and --out-dir exclude each other: -o names the output of one INPUT, "
                       "--out-dir the folder for the outputs of many");
    }
    if (inputs.empty()) throw UsageError("render --out-dir needs at least one INPUT");
    if (options.editorPngPath) {
      throw UsageError("--editor-png pictures a single render; it does not go with --out-dir");
    }
    command.kind = Command::Kind::kBatchRender;
    // The settings are shared by the whole batch. Their inputPath is not set here; the names
    // travel in batch.inputs instead.
    command.batch.render = options;
    command.batch.inputs = inputs;
    command.batch.outputDirectory = *outputDirectory;
    command.batch.suffix = suffix.value_or("");
    // Handed on as an optional, so that a missing --jobs can still be told from a number.
    command.batch.jobs = jobs;
    return;
  }
  // Both would have no effect on a single render, so they are refused rather than ignored. Even an
  // empty --suffix= counts as given.
  if (suffix || jobs) throw UsageError("--suffix and --jobs go with --out-dir DIR");
  // Any number of names is collected in the loop, and the second one is quoted here to show which
  // argument was too many.
  if (inputs.size() > 1) {
    throw UsageError("render -o takes one INPUT; " + quoted(inputs[1]) +
                     " is a second (render several with --out-dir DIR)");
  }
  if (!haveOutput) throw UsageError("render needs -o OUTPUT (or --out-dir DIR)");
  // Having no INPUT is no mistake: inputPath is then left as it was, for renders such as the demo
  // or an instrument played from MIDI.
  if (!inputs.empty()) options.inputPath = inputs.front();
  command.kind = Command::Kind::kRender;
  command.render = options;
}

// Describes a single effect, so options go straight to readEffectOption: a second --plugin
// replaces the first and does not start a chain as it does in parseRender.
InfoOptions parseInfo(ArgumentReader& reader, const std::string& defaultPluginPath) {
  InfoOptions options;
  options.effect.pluginPath = defaultPluginPath;
  while (!reader.done()) {
    const std::string arg = reader.next();
    if (reader.lastWasSeparator()) continue;
    if (!reader.lastWasOption()) {
      // Applies to names after "--" as well, since next() reports those as no option.
      throw UsageError("info takes no file argument, but got " + quoted(arg));
    } else if (readEffectOption(arg, reader, options.effect)) {
    } else if (arg == "--json") {
      reader.refuseValue(arg);
      options.json = true;
    } else {
      throw UsageError("unknown option " + quoted(arg) + " for info; see drovanelle --help");
    }
  }
  return options;
}

// preset save FILE.fxp|FILE.fxb [effect options] and preset show FILE [--plugin PATH].
PresetOptions parsePreset(ArgumentReader& reader, const std::string& defaultPluginPath) {
  PresetOptions options;
  options.effect.pluginPath = defaultPluginPath;
  // next() reads without a check of its own, so a line that ends after the word preset has to be
  // caught first.
  if (reader.done()) throw UsageError("preset needs save or show; see drovanelle --help");
  const std::string action = reader.next();
  // The action has to come before any option: in preset --plugin X save the word "--plugin" is
  // read as the action and refused.
  if (action == "save") {
    options.action = PresetOptions::Action::kSave;
  } else if (action == "show") {
    options.action = PresetOptions::Action::kShow;
  } else {
    throw UsageError("unknown preset command " + quoted(action) + "; it is save or show");
  }
  bool havePath = false;
  while (!reader.done()) {
    const std::string arg = reader.next();
    if (reader.lastWasSeparator()) continue;
    if (!reader.lastWasOption()) {
      // Tested before the empty name, so a second argument is reported as one too many even when
      // it is empty.
      if (havePath) throw UsageError("preset " + action + " takes one FILE; " + quoted(arg) + " is a second");
      if (arg.empty()) throw UsageError("FILE is an empty name");
      options.path = arg;
      havePath = true;
    } else if (options.action == PresetOptions::Action::kShow && arg == "--plugin") {
      // Of the effect options show takes --plugin alone. readEffectOption is tried only for save,
      // so --set or --program with show ends in the unknown-option error below.
      options.effect.pluginPath = reader.valueFor(arg);
    } else if (options.action == PresetOptions::Action::kSave &&
               readEffectOption(arg, reader, options.effect)) {
    } else {
      throw UsageError("unknown option " + quoted(arg) + " for preset " + action +
                       "; see drovanelle --help");
    }
  }
  if (!havePath) throw UsageError("preset " + action + " needs a FILE");
  // For save the file name tells whether a program or a bank is written, so a name that says
  // neither is refused. show goes on with any name that is not empty.
  if (options.action == PresetOptions::Action::kSave && !presetKindForName(options.path)) {
    throw UsageError("preset save writes FILE.fxp (the current program) or FILE.fxb (the whole "
                     "bank), not " + quoted(options.path));
  }
  return options;
}

// Works without effect options and therefore without a default plug-in path; --plugin is an
// unknown option here.
ListOptions parseList(ArgumentReader& reader) {
  ListOptions options;
  while (!reader.done()) {
    const std::string arg = reader.next();
    if (reader.lastWasSeparator()) continue;
    if (!reader.lastWasOption()) {
      throw UsageError("list takes no file argument, but got " + quoted(arg));
    } else if (arg == "--json") {
      reader.refuseValue(arg);
      options.json = true;
    } else if (arg == "--timeout") {
      const std::string text = reader.valueFor(arg);
      const std::optional<double> seconds = parseNumber(text);
      // Zero is refused and 600 still passes. Without --timeout the value that ListOptions starts
      // with stays in force.
      if (!seconds || *seconds <= 0.0 || *seconds > 600.0) {
        throw UsageError("--timeout must be a number of seconds above 0, at most 600, not " + quoted(text));
      }
      options.timeoutSeconds = *seconds;
    } else {
      throw UsageError("unknown option " + quoted(arg) + " for list; see drovanelle --help");
    }
  }
  return options;
}

// Once the whole line is read, so that its mistakes are told before any
// plug-in folder is searched.
void findInstalledPlugin(EffectSettings& effect) {
  // Something that names a path is used as it stands, without any lookup. Anything else is taken
  // as the name or ID of an installed plug-in.
  if (namesAPath(effect.pluginPath)) return;
  const ChosenPlugin chosen = chooseInstalledPlugin(effect.pluginPath);
  // From here on pluginPath holds the path that was found in place of the name the user typed.
  effect.pluginPath = chosen.path;
  // A --uri given on the command line wins over the one from the lookup; an empty --uri= counts as
  // not given.
  if (effect.uri.empty()) effect.uri = chosen.uri;
}

}  // namespace

Command parseCommandLine(int argc, const char* const* argv, const std::string& defaultPluginPath) {
  // Has to come before argv[1] is read and before the reader is built, as both rely on a command
  // word being there.
  if (argc < 2) throw UsageError("no command given; try drovanelle --help");
  const std::string word = argv[1];
  // "drovanelle render --help" asks for help too, not for a render.
  bool helpAsked = false;
  // Starts at 1 so that a bare drovanelle --help is found too. It stops at "--", after which
  // --help is a file name: render -o a.wav -- --help takes an INPUT of that name.
  for (int i = 1; i < argc && std::string(argv[i]) != "--"; ++i) {
    helpAsked = helpAsked || std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h";
  }
  ArgumentReader reader(argc, argv);
  Command command;
  // Help is tested before the other command words, so the rest of the line is not parsed and
  // mistakes in it go unreported.
  if (helpAsked || word == "help") {
    command.kind = Command::Kind::kHelp;
  } else if (word == "render") {
    // parseRender sets the kind itself, because --out-dir turns the render into a batch.
    parseRender(reader, defaultPluginPath, command);
  } else if (word == "info") {
    command.kind = Command::Kind::kInfo;
    command.info = parseInfo(reader, defaultPluginPath);
  } else if (word == "preset") {
    command.kind = Command::Kind::kPreset;
    command.preset = parsePreset(reader, defaultPluginPath);
  } else if (word == "list") {
    command.kind = Command::Kind::kList;
    command.list = parseList(reader);
  } else {
    throw UsageError("unknown command " + quoted(word) +
                     "; the commands are render, info, preset, list, validate and compare");
  }
  // Reached only when the whole line was parsed without a mistake. The lookup applies to the
  // default path as well when no --plugin was given.
  switch (command.kind) {
    case Command::Kind::kRender:
      // Goes by reference, so that the path and URI found are stored in the command. A chain may
      // mix paths and installed names, as its effects are looked up one by one.
      for (ChainEffect& effect : command.render.chain) findInstalledPlugin(effect.settings);
      break;
    case Command::Kind::kBatchRender:
      for (ChainEffect& effect : command.batch.render.chain) findInstalledPlugin(effect.settings);
      break;
    case Command::Kind::kInfo:
      findInstalledPlugin(command.info.effect);
      break;
    case Command::Kind::kPreset:
      // Done for save and show alike, since parsePreset fills in a plug-in path for both.
      findInstalledPlugin(command.preset.effect);
      break;
    // Neither kind has effect settings filled in, so there is nothing to look up.
    case Command::Kind::kHelp:
    case Command::Kind::kList:
      break;
  }
  return command;
}

// Joins the help from a literal, the default plug-in path, a second literal and the automation
// file schema. Option names, ranges and defaults are written out by hand, so a change in the
// parsers above has to be repeated in the text.
std::string helpText(const std::string& defaultPluginPath) {
  // Line breaks, quotes and leading blanks in a raw literal are printed as typed, which is why the
  // text starts at the left margin. A closing parenthesis directly followed by a double quote ends
  // the literal, so that pair must not occur in the wording.
  return R"(drovanelle: run audio files through the Drovanelle effect (or any VST 2.4 or
LV2 effect) from the shell, loading the plug-in exactly as a host does.

Usage:
  drovanelle render [INPUT] -o OUTPUT [options]
  drovanelle render INPUT... --out-dir DIR [--jobs N] [--suffix TEXT] [options]
  drovanelle render -o OUTPUT --plugin INSTRUMENT --midi FILE.mid [--seconds S]
  drovanelle render [INPUT] -o OUTPUT --plugin A [A's settings] --plugin B
                  [B's settings]... [options]
  drovanelle info [--json] [--preset FILE] [--program N|NAME]
                  [--set NAME=VALUE]... [--plugin PATH [--uri URI]]
  drovanelle preset save FILE.fxp|FILE.fxb [--preset FILE] [--program N|NAME]
                  [--set NAME=VALUE]... [--plugin PATH]
  drovanelle preset show FILE [--plugin PATH]
  drovanelle validate [--plugin PATH] [--strictness 1..10] [--seed N]
  drovanelle compare A B [--tolerance DB]
  drovanelle list [--json] [--timeout SECONDS]
  drovanelle --help

render reads INPUT (WAV, AIFF, FLAC or anything else libsndfile reads; mono or
stereo), processes it and writes OUTPUT at the same sample rate. The container
follows OUTPUT's extension: .wav, .aif/.aiff or .flac. Then it prints one line:
the sweeps Drovanelle triggered and by what, and the input and output peaks in
dBFS; when the audio was to trigger sweeps and none fired, a hint with the
input's peak and the "Threshold" to try. Without INPUT it renders
the built-in demo: eight bars of drums and bass at 120 BPM, 4/4, 44100 Hz.
OUTPUT is written under a temporary name and renamed into place only when
everything succeeded; the tool never overwrites INPUT.

With --out-dir, render takes any number of inputs and writes one output for
each, DIR/<input name><suffix>.<input extension>, in the sample format the
--format rules give for that input. Each input goes through a fresh instance
of the plug-in with the same settings, in a process of its own, N at a time,
and gives the file a render of it alone gives. An input that fails gets its
line and the others go on; the exit status is then 1. Outputs that would
overwrite an input or each other are refused before anything starts.

Render options:
  -o OUTPUT               the file to write (one INPUT or the demo)
  --out-dir DIR           the folder for the outputs of many inputs (made if
                          missing)
  --jobs N                renders at a time with --out-dir (default: one per
                          processor core)
  --suffix TEXT           added to each input's name with --out-dir, e.g.
                          --suffix -wet: kick.wav becomes DIR/kick-wet.wav
  --format float|24|16    sample format of OUTPUT; default: the input's (16 for
                          8- and 16-bit input, 24 for 24-bit input, float
                          otherwise, 24 for FLAC, which cannot hold float);
                          the demo's default is 24
  --program N|NAME        program number (as info lists them, from 0) or name,
                          case and surrounding blanks ignored, e.g.
                          --program "Trance Groove"
  --set NAME=VALUE        set a parameter; NAME is its name as info lists it
                          (case and surrounding blanks ignored) or its index;
                          VALUE is normalised, 0 to 1, or a text the plug-in
                          shows, e.g. --set "Trig Sync=Quarter Note".
                          Repeatable; applied in order after --program
  --automate FILE.json    move parameters over time as the file says (the
                          form is below and in info)
  --ramp NAME=T:V,T:V...  a parameter moving linearly from keyframe to
                          keyframe: T in frames (12000), seconds (2.5s), per
                          cent of the render (50%) or bar.beat.tick (3.2.0);
                          V as for --set. The first value holds before its
                          time, the last after it
  --step NAME=T:V,T:V...  the same, jumping at each keyframe
  --automation-step N     the most frames a change of a ramp lands late
                          (default 32): a ramp is sent as a change every N
                          frames; blocks are split at every change
  --block-size N          frames per processing call (default 512)
  --tail SECONDS          keep processing silence after the input so a sweep
                          can finish (default 0)
  --tempo BPM             host tempo (default 120)
  --time-signature N/D    host time signature (default 4/4); the transport
                          plays from bar 1 at the first sample
  --no-host-time          answer the plug-in's time requests with none, as
                          some hosts do
  --midi FILE.mid         send the channel messages of a Standard MIDI File,
                          timed by the file's own tempo map
  --seconds S             the length of an instrument's render (default: the
                          MIDI file's length plus --tail)
  --editor-png FILE       after rendering, write a PNG of the plug-in's editor
  --editor-scale S        with --editor-png: the editor drawn at scale S, 1 to 3 (default 1)
                          as it stands at the end (meters, tempo, traces)
  --quiet                 no progress bar (it is shown only when standard
                          error is a terminal anyway) and no summary line
  --sidechain FILE        for an effect with side-chain inputs: FILE's
                          channels into them in order (same sample rate;
                          silence after its end); without it they get silence
  --all-outputs           for an effect with more than two outputs: write all
                          of them (a multichannel file), not only the first two

Options of render, info and preset save:
  --plugin PATH           the plug-in to load (default:
                          )" + defaultPluginPath + R"()
                          a VST 2.4 shared object; its entry is looked up as
                          VSTPluginMain, then as main (older plug-ins), as
                          hosts do; or an LV2 bundle folder such as
                          build/Drovanelle.lv2; or the name or ID of an
                          installed plug-in as list shows it (case ignored),
                          e.g. --plugin ZamEQ2; lv2:NAME or vst2:NAME keeps
                          to one format
  --uri URI               the plug-in of an LV2 bundle that holds several
  --preset FILE           a .fxb bank replaces the effect's programs (names
                          and values) and --program then picks one (default:
                          the bank's current program); a .fxp program sets
                          the current program's values and name. --set
                          comes last.

Channels: effects that are not two-in, two-out run as hosts run them. Inputs
beyond the outputs are side-chain inputs (silence, or --sidechain FILE). A mono
effect (one in, one out) takes a mono file as it is and a stereo file through
one instance per channel with the same settings; one in, two out takes a stereo
file's channels summed at half level; two or more main inputs take the file's
channels in order (a mono file on both). Of more than two outputs the first two
are written, or all with --all-outputs. info states the mapping for mono and
stereo files.

Instruments: an effect without audio input renders from --midi FILE without
INPUT, for --seconds S or the MIDI file's length and --tail, into a mono or
stereo file as its outputs are.

Chains: each --plugin after the first adds an effect after the ones before,
and --preset, --program, --set, --uri, --automate, --ramp and --step after
it are its own (those before the second --plugin are the first effect's).
The audio passes them in one render; each joint maps the channels as above,
the output of one effect being the file of the next. --sidechain feeds the
first effect, --all-outputs the last, and every effect gets the MIDI.

Automation: changes reach a VST 2.4 effect before a block and an LV2 effect
between runs; render splits its blocks at each change, so every change lands
at its frame. A mistake in it (an unknown parameter, times that do not rise,
a value out of range or a text the parameter does not show, a file that is
no JSON) names the file or option, the key and the reason; exit status 2.


info prints the plug-in's identity, its canDo answers, its parameters (index,
name, value, display text, label), its programs and its channel mapping; --json
prints the same as one JSON object. --program and --set show their effect on
the parameters. For Drovanelle it explains "Threshold" against input level.

preset save writes the current program (FILE.fxp) or the whole bank with its
current program (FILE.fxb) as hosts exchange them: parameter values, or the
effect's own chunk when it keeps its programs in chunks. preset show prints a
file's kind, effect ID and version, and its program names and values, with
the plug-in's display texts when the file is the plug-in's. A broken file (not
a preset, truncated, a size that disagrees with the file, a value that is not
finite) or one that does not fit the plug-in (another effect's ID, another
number of parameters) is one line and exit status 1, and nothing is written.

validate runs what hosts and plug-in validators do to an effect (opening and
closing, texts, programs, audio at every common rate and block size, automation
from a second thread, MIDI and host-time fuzz, the editor) and ends with a line
"N passed, M failed"; --strictness scales the work, --seed fixes the random
cases. See drovanelle validate --help.

list prints the plug-ins installed in ~/.lv2, /usr/local/lib/lv2, /usr/lib/lv2
(or LV2_PATH), ~/.vst, /usr/local/lib/vst, /usr/lib/vst (or VST_PATH and
LXVST_PATH), ~/.vst3, /usr/local/lib/vst3, /usr/lib/vst3 (or VST3_PATH) and
~/.clap, /usr/local/lib/clap, /usr/lib/clap (and CLAP_PATH): format, name,
vendor, ID and path; --json prints them as one JSON object. Each VST 2.4 module
is opened in a process of its own; one that crashes, or has not answered after
--timeout seconds (default 10), is named with the reason and not listed. VST 3
and CLAP plug-ins are listed by path only: their details need those formats'
loaders. A --plugin NAME that matches several plug-ins lists them (exit 2); of
one name installed as LV2 and as VST 2.4, the LV2 plug-in is taken.

compare prints the frames, rate and channels of two audio files, whether every
sample is the same, and if not the first differing frame and channel and the
peak and RMS of the difference in dBFS. Exit status 0 when they are the same
(or the difference peaks at or below --tolerance DB), 1 when they differ, 2
when a file cannot be read.

Exit status: 0 on success, 1 when something fails, 2 for a mistake in the
command line. Errors are one line on standard error.

)" + std::string(automationFileSchema());
}
