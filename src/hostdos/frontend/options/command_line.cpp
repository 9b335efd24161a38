/*
 * Turns the words after `hostdos run` into a RunOptions. Parsing goes over the words twice: the
 * first pass reads the config files, the second applies the options and stops at the DOS command
 * line. Options that mirror a config setting come from one table, which TakesValue shares with the
 * parser. FillDeviceOptions copies values as they stand, so it has to run after parsing and after
 * any later change to the config.
 */
#include "frontend/options/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "text/ascii.h"

namespace hostdos::frontend {

#ifndef HOSTDOS_VERSION
#define HOSTDOS_VERSION "unknown"
#endif

const char* const kVersion = HOSTDOS_VERSION;

const char* const kRunUsage =
    "usage: hostdos run [OPTIONS] [--] DOS-COMMAND-LINE\n"
    "       hostdos play [CONFIG] [OPTIONS]\n"
    "       hostdos setup [--update | --force] GAME-FOLDER\n"
    "       hostdos --help | --version\n"
    "OPTIONS: [--config FILE] [--mount L=DIR]... [--cd L:\\DIR] [--headless] [--input FILE]\n"
    "         [--screenshots DIR] [--idle-limit S] [--scale N] [--aspect yes|no] [--fullscreen]\n"
    "         [--cdrom yes|no] [--ipx yes|no] [--ansi yes|no] [--mouse yes|no]\n"
    "Without --config and --mount the demo installation is used. setup lays out a launcher\n"
    "directory beside the game folder; --update brings one up to date, --force writes its files\n"
    "afresh (the old ones kept as NAME.old). See hostdos(1).\n";

int CommandLineError(const std::string& why) {
  std::fprintf(stderr, "hostdos: %s\nTry 'hostdos --help' for more information.\n", why.c_str());
  return 2;
}

namespace {

struct OptionSetting {
  const char* option;
  const char* section;
  const char* key;
};

// The options that stand for a setting of the config file.
constexpr OptionSetting kSettingOptions[] = {
    {"--cd", "dos", "cd"},           {"--idle-limit", "display", "idle-limit"},
    {"--scale", "display", "scale"}, {"--aspect", "display", "aspect"},
    {"--cdrom", "machine", "cdrom"}, {"--ipx", "machine", "ipx"},
    {"--ansi", "machine", "ansi"},   {"--mouse", "machine", "mouse"},
};

const OptionSetting* FindSettingOption(const std::string& arg) {
  // The whole word has to match: --scale 2 is found, while --scale=2 is not and ends as an unknown
  // option.
  for (const OptionSetting& setting : kSettingOptions)
    if (arg == setting.option) return &setting;
  return nullptr;
}

std::string JoinFrom(int first, int argc, char** argv) {
  std::string line;
  // One blank goes between words: DIR and /W give "DIR /W". With `first` equal to argc the line
  // stays empty.
  for (int k = first; k < argc; ++k) line += (line.empty() ? "" : " ") + std::string(argv[k]);
  return line;
}

}  // namespace

bool TakesValue(const std::string& option) {
  // An option with a value that is not in the table has to be named here too, or `play` would take
  // its value for the config file.
  return option == "--config" || option == "--mount" || option == "--input" || option == "--screenshots" ||
         FindSettingOption(option) != nullptr;
}

bool ParseRunCommandLine(int argc, char** argv, RunOptions& options, std::string& error,
                         const std::string& baseConfig) {
  if (!baseConfig.empty() && !ReadSessionConfig(baseConfig, options.config, error)) return false;
  // The config file first, wherever --config stands, so that every option overrides it.
  bool haveConfig = false, mounted = false;
  // The scan ends at --, as the words behind it belong to the DOS command.
  for (int k = 0; k < argc && std::string(argv[k]) != "--"; ++k) {
    if (std::string(argv[k]) != "--config") continue;
    if (k + 1 >= argc || std::string(argv[k + 1]) == "--") return error = "--config takes a file", false;
    if (!ReadSessionConfig(argv[k + 1], options.config, error)) return false;
    haveConfig = true;
    ++k;
  }
  const std::filesystem::path here = std::filesystem::current_path();
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i on to the value, so that the loop does not read it as an option; a following --
    // counts as no value.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc || std::string(argv[i + 1]) == "--") return false;
      out = argv[++i];
      return true;
    };
    std::string text, why;
    if (arg == "--") {
      options.commandLine = JoinFrom(i + 1, argc, argv);
      break;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
      return true;
    } else if (arg == "--config") {
      // The first pass has already read this file, so only its name is skipped.
      ++i;
    } else if (arg == "--headless") {
      options.config.headless = true;
    } else if (arg == "--fullscreen") {
      options.config.fullscreen = true;
    } else if (arg == "--mount") {
      // The shortest form is three characters, such as C=D. For C=/games the key becomes c, as
      // ApplySetting takes drive letters in lower case, and the folder is what follows the =.
      if (!value(text) || text.size() < 3 || text[1] != '=') return error = "--mount takes L=DIR", false;
      std::string letter(1, ascii::Lower(text[0]));
      if (!ApplySetting("drives", letter, text.substr(2), here, options.config, why))
        return error = "--mount " + text + ": " + why, false;
      mounted = true;
    } else if (arg == "--input" || arg == "--screenshots") {
      if (!value(arg == "--input" ? options.devices.inputScript : options.devices.screenshotDir))
        return error = arg + (arg == "--input" ? " takes a file" : " takes a folder"), false;
    } else if (const OptionSetting* setting = FindSettingOption(arg)) {
      if (!value(text)) return error = arg + " takes a value", false;
      if (!ApplySetting(setting->section, setting->key, text, here, options.config, why))
        return error = arg + " " + text + ": " + why, false;
    } else if (arg.rfind("--", 0) == 0) {
      return error = "unknown option " + arg, false;
    } else {
      // The first word that is no option starts the DOS command, and the words after it go along,
      // even ones that look like options.
      options.commandLine = JoinFrom(i, argc, argv);
      break;
    }
  }
  // With --headless alone this is true; a --mount or a config file makes it false.
  options.defaultMachine = baseConfig.empty() && !haveConfig && !mounted;
  return true;
}

void FillDeviceOptions(RunOptions& options) {
  options.devices.headless = options.config.headless;
  options.devices.scale = options.config.scale;
  options.devices.aspect = options.config.aspect;
  options.devices.fullscreen = options.config.fullscreen;
  options.devices.idleLimitSeconds = options.config.idleLimitSeconds;
  // Only commandLine is looked at, not config.command.
  options.devices.title = "hostdos - " + (options.commandLine.empty() ? "COMMAND.COM" : options.commandLine);
}

std::string NoDisplayReason() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as not set.
    return value && *value;
  };
  // A video driver the user names (SDL_VIDEODRIVER) is theirs to choose, a display server or not.
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return std::string();
  return "there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
         "run with --headless, or set headless = yes in the [display] section of the session config";
}

}  // namespace hostdos::frontend
