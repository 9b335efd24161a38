#include "config/error_screen.h"

#include "config/description_files.h"
#include "config/fixed_text.h"
#include "config/settings.h"
#include "files/io_check.h"
#include "files/shell_command.h"
#include "machine/machine.h"
#include "text/ascii.h"
#include "ui/keyboard.h"
#include "ui/video_mode.h"

namespace {

constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kBlue = 1;
constexpr uint8_t kBlack = 0;
constexpr char kEscape = 27;

// One line of the message table: the text before the detail, whether the detail follows, the text
// after it. The first line of a message begins " \xFE " (the bullet, code page 437), the others "   ".
struct MessageLine {
  const char* before;
  bool withDetail;
  const char* after;
};

struct Message {
  uint8_t code;
  const char* question;  // nullptr when the message asks nothing
  MessageLine lines[4];  // ended by a line whose `before` is nullptr
};

constexpr Message kMessages[] = {
    {1, nullptr, {{" \xFE Mouse or Mouse-driver not installed.", false, ""}, {}}},
    {2,
     nullptr,
     {{" \xFE Error in ZANTOLIX.INI. The line", false, ""},
      {"   ", true, ""},
      {"   is probably the problem.", false, ""},
      {}}},
    {3, nullptr, {{" \xFE Error in ZANTOLIX directory.", false, ""}, {"   The ", true, " file cannot be found."}, {}}},
    {4,
     nullptr,
     {{" \xFE Error in ZANTOLIX.INI.", false, ""},
      {"   The H&H.EXE file cannot be found in your ", true, " version directory."},
      {}}},
    {5,
     nullptr,
     {{" \xFE Error in ZANTOLIX.INI.", false, ""},
      {"   The ", true, " General.(Mix/Zip) file could not be found at the specified location."},
      {}}},
    {6,
     nullptr,
     {{" \xFE Error in GAMEDATS.DES. The line", false, ""},
      {"   ", true, ""},
      {"   is probably the problem.", false, ""},
      {}}},
    {7, nullptr, {{" \xFE GAME", true, ".DAT was not found at the specified location."}, {}}},
    {8,
     "   Do you wish to continue? ",
     {{" \xFE Savegames exist in your ", true, " version directory."},
      {"   Recommended: Exit and move savegames to their rightful directories.", false, ""},
      {"   Continuing will delete them.", false, ""},
      {}}},
    {9,
     nullptr,
     {{" \xFE Error in MULTICOL.DES. The line", false, ""},
      {"   ", true, ""},
      {"   is probably the problem.", false, ""},
      {}}},
    {10, nullptr, {{" \xFE MultiPlayerMap-Collection ", true, " was not found."}, {}}},
    {11,
     "   Do you wish to continue? ",
     {{" \xFE Error in ZANTOLIX.INI.", false, ""},
      {"   You have AutoStart set to CD but CDROM-driver is not loaded.", false, ""},
      {"   Continuing will force HardDisk game.", false, ""},
      {}}},
    {12, nullptr, {{" \xFE CDROM-driver is not loaded.", false, ""}, {}}},
    {13,
     "   Do you wish to pick another later? ",
     {{" \xFE Error in ZANTOLIX.INI.", false, ""},
      {"   The specified default multiplayer map collection could not be found.", false, ""},
      {"   Continuing without picking another will result in no collection.", false, ""},
      {}}},
    {14,
     nullptr,
     {{" \xFE Not enough diskspace to install THE HHMOVIES.", false, ""},
      {"   You will need more than 14 Mb free on Harrow & Hold drive!", false, ""},
      {}}},
    {16,
     nullptr,
     {{" \xFE Error in ZANTOLIX.INI.", false, ""},
      {"   Incorrect number of settings in ZANTOLIX.INI.", false, ""},
      {}}},
    {17,
     nullptr,
     {{" \xFE Error in ZANTOLIX.INI.", false, ""},
      {"   The specified autouse GAME.DAT could not be found.", false, ""},
      {}}},
    {18,
     nullptr,
     {{" \xFE ZANTOLIX.BAT could not be found in your ZANTOLIX Directory.", false, ""},
      {"", false, ""},
      {"   A new one has been created.", false, ""},
      {}}},
    {19, nullptr, {{" \xFE SinglePlayerMission-Collection ", true, " was not found."}, {}}},
    {20,
     "   Do you wish to continue? ",
     {{" \xFE SinglePlayer-missions exist in your ", true, " version directory."},
      {"   Continuing will delete them.", false, ""},
      {}}},
    {kMovieParkingError,
     nullptr,
     {{" \xFE The movies cannot be installed while a file ZANTOLIX.* is in your CD-ROM", false, ""},
      {"   version directory: the savegames are parked under that name for the movie", false, ""},
      {"   run. Rename or move that file first. Nothing has been changed.", false, ""},
      {}}},
    {kMovieUnrenamedSavegameError,
     nullptr,
     {{" \xFE The savegames in your CD-ROM version directory cannot be put aside for", false, ""},
      {"   the movies: one of them kept its name (REN passes over hidden and system", false, ""},
      {"   files). Nothing has been changed.", false, ""},
      {}}},
    {kKeptArchiveError,
     "   Do you wish to continue? ",
     {{" \xFE The archive ", true, " could not be read or unpacked whole."},
      {"   It has been kept as it is.", false, ""},
      {}}},
    {kSavegamesNotLentError,
     nullptr,
     {{" \xFE The savegames of your choice cannot be put in play: in the directory", false, ""},
      {"   ", true, ""},
      {"   SAVEGAME.ZIP cannot take the name ZANTOLIX.TMP. No savegame has been lost.", false, ""},
      {}}},
    {kMixNotInPlaceError,
     nullptr,
     {{" \xFE The general.mix of your side could not be unpacked from", false, ""},
      {"   ", true, ""},
      {"   The game has not been started. The archive has been kept as it is.", false, ""},
      {}}},
    {kSavegamesNotReturnedError,
     nullptr,
     {{" \xFE The savegames lent to your version directory could not all go back to", false, ""},
      {"   ", true, ""},
      {"   Nothing has been lost: the next start puts them back once the disk can be written.", false, ""},
      {}}},
    // A bad entry line of SINGLCOL.DES, in the form of 6 and 9.
    {kSingleCollectionLineError,
     nullptr,
     {{" \xFE Error in SINGLCOL.DES. The line", false, ""},
      {"   ", true, ""},
      {"   is probably the problem.", false, ""},
      {}}},
};

const Message* FindMessage(uint8_t code) {
  for (const Message& message : kMessages) {
    if (message.code == code) return &message;
  }
  return nullptr;
}

// Text mode with the banner line in light grey on blue, as both early ends show it.
void ShowBanner() {
  SetVideoMode(true, 3);
  machine::TextBackground(kBlue);
  machine::TextColor(kLightGrey);
  Text<80> banner(kBanner);
  banner.Append(kProgramVersion);
  banner.Append(' ');
  machine::WriteLn(banner.CStr());
}

// Reads keys one character at a time until an answer comes; an extended key's 0 and scan code are
// tested like any other character (Alt+X gives 45, '-', and answers no). True for yes.
bool AskYesNo() {
  for (;;) {
    char key = static_cast<char>(PollKey());
    if (key == 'Y' || key == 'y' || key == 'N' || key == 'n' || key == '-' || key == kEscape) {
      LaunchSettings.lastKey = key;
      return key == 'Y' || key == 'y';
    }
  }
}

}  // namespace

void WriteMessageLines(uint8_t code, std::string_view detail) {
  Text<80> shownDetail(detail);
  const Message* message = FindMessage(code);
  if (message == nullptr) return;
  for (const MessageLine& line : message->lines) {
    if (line.before == nullptr) break;
    machine::Write(line.before);
    if (line.withDetail) machine::Write(shownDetail.CStr());
    machine::WriteLn(line.after);
  }
}

void ReportError(uint8_t code, std::string_view detail) {
  bool halt = true;

  ShowBanner();
  machine::TextBackground(kBlack);
  machine::WriteLn("ERROR:");
  machine::WriteLn();

  WriteMessageLines(code, detail);
  const Message* message = FindMessage(code);
  if (message != nullptr) {
    if (message->question != nullptr) {
      machine::WriteLn();
      machine::Write(message->question);
      bool yes = AskYesNo();
      machine::WriteLn();
      if (code == 13) {
        // Either answer lets start-up go on: yes shows the collection picker later, no plays the
        // normal maps.
        if (yes) {
          LaunchSettings.autouseMultiCollection = 0;
        } else {
          LaunchSettings.multiCollection = "0";
        }
        halt = false;
      } else if (yes) {
        halt = false;
      }
    }
  }

  machine::WriteLn();
  if (halt) {
    machine::KeepScreen();
    machine::Exit(ExitCodeAbort);
  }
}

void AbortToDos() {
  ShowBanner();
  const Text<80>& startDir = LaunchSettings.startDir;
  if (!startDir.Empty()) {
    SelectDrive(ascii::Lower(startDir[0]));
    IoCheck(machine::ChangeDirectory(startDir.CStr()));
  }
  machine::Exit(ExitCodeAbort);
}
