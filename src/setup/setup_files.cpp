#include "setup/setup_files.h"

#include <algorithm>
#include <vector>

#include "inikeys/ini_keys.h"

namespace setup {

namespace {

using inikeys::Key;

// What the setup writes for `key` when the game folder does not show it.
std::string Fallback(Key key) { return std::string(inikeys::SettingOf(key).fallback); }

// Collects text line by line, ending each with CR LF. The methods that add text return the object
// itself, so that a whole file can be written as one chain in the order of its lines.
class DosText {
 public:
  // With a null list the notes still go into the text, but nothing is collected for the caller.
  // The list is borrowed and must outlive this object.
  explicit DosText(std::vector<std::string>* missing = nullptr) : missing_(missing) {}
  DosText& Line(const std::string& line = "") {
    text_ += line + "\r\n";
    return *this;
  }
  // A settings line; `found` false adds a comment that says what to fill in.
  DosText& Setting(Key key, const std::string& value, bool found = true, const std::string& missing = "") {
    const std::string name(inikeys::SettingOf(key).name);
    // The note stands above its setting and has no # in front, which makes it a comment to the
    // reader of the file. The setting itself is still written, with the fallback as its value, so
    // the number of settings does not depend on what was found.
    if (!found) Line("Not found in the game folder; set " + missing + ":");
    if (!found && missing_) missing_->push_back(missing + " (#" + name + ")");
    return Line("#" + name + "=" + value);
  }
  // The setting the setup writes whatever the game folder holds.
  DosText& Fixed(Key key) { return Setting(key, Fallback(key)); }
  DosText& Switch(Key key, bool on) { return Setting(key, std::string(inikeys::SwitchWord(key, on))); }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
  std::vector<std::string>* missing_;
};

// Holds for 0 to 99 only: 7 gives "07" and 42 gives "42". A larger number would not come out as
// two digits.
std::string TwoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// A side's directory and the base name of its general.mix; `gameDir` holds the fallback directory.
void SideLines(DosText& ini, Key dirKey, Key mixKey, const std::string& label, const SideStore& store,
               const std::string& gameDir) {
  ini.Setting(dirKey, store.dir.empty() ? gameDir + Fallback(dirKey) : store.dir, !store.dir.empty(),
              "the " + label + " store directory");
  // Whether the note appears hangs on the directory, not on mixName: a side without a store gets
  // both notes, a side with one gets neither.
  ini.Setting(mixKey, store.mixName.empty() ? Fallback(mixKey) : store.mixName, !store.dir.empty(),
              "the base name of its general.mix");
}

// A directory the game folder may show; the fallback is below `gameDir`.
std::string DirOrFallback(const std::string& found, Key key, const std::string& gameDir) {
  // A found directory is taken as it stands, already a full DOS path; only the fallback needs
  // gameDir put in front.
  return found.empty() ? gameDir + Fallback(key) : found;
}

}  // namespace

// The chain's order is part of the format: the drive line has to come before every path. The count
// stated in the text is the size of the inikeys table, so a key added there needs its line here as
// well, or the count no longer fits. An empty hard-disk directory is a valid value and is written
// without a note.
std::string IniFileText(const GameFolder& game, const std::string& gameDir, char drive,
                        std::vector<std::string>* missing) {
  const std::string& g = gameDir;
  DosText ini(missing);
  ini.Line("ZANTOLIX settings, written by hostdos setup for the game folder")
      .Line(std::string(1, drive) + ":" + g + ". Edit them to suit; the launcher only reads this file.")
      .Line("Every line that starts with # is a setting; all other lines are comments.")
      .Line("There must be exactly " + std::to_string(inikeys::kSettings.size()) +
            " settings, each written key=value with no blank")
      .Line("around the = and none at the end. The drive line must come before every path.")
      .Line("Directories are written without the drive, starting with a backslash.")
      .Line()
      .Line("Game version to start: cd, hd or pick (ask every time).")
      .Fixed(Key::Autostart)
      .Line()
      .Line("The drive that holds every game directory.")
      .Setting(Key::GameDrive, std::string(1, drive))
      .Line()
      .Line("The directory of the hard-disk version (empty when there is none) and of the")
      .Line("CD-ROM version. Both must hold H&H.EXE.")
      .Setting(Key::HarddiskPath, game.harddiskDir)
      .Setting(Key::CdromPath, DirOrFallback(game.cdromDir, Key::CdromPath, g), !game.cdromDir.empty(),
               "the directory that holds H&H.EXE")
      .Line()
      .Line("The store directories of the sides and the base names of their general.mix.");
  // SideLines takes the text by reference and returns nothing, so the chain stops here and is
  // taken up again after the three sides.
  SideLines(ini, Key::GdiPath, Key::GdiMixName, "GDI", game.gdi, g);
  SideLines(ini, Key::NodPath, Key::NodMixName, "NOD", game.nod, g);
  SideLines(ini, Key::CovPath, Key::CovMixName, "covert operations", game.cov, g);
  // The two switches that cover all sides are decided differently. One side with zipped savegames
  // is enough to turn CompressSavegames on, while CompressGeneralMix needs all three sides zipped:
  // with only GDI zipped it is off.
  ini.Line()
      .Line("The game's mix files (the directory with the subdirectory aud1).")
      // Only the hard-disk version's start names the mix files: without one the launcher passes over
      // the line, and there is nothing for the user to set.
      .Setting(Key::MixFilesPath, DirOrFallback(game.mixFilesDir, Key::MixFilesPath, g),
               !game.mixFilesDir.empty() || game.harddiskDir.empty(), "the directory with the subdirectory AUD1")
      .Line()
      .Line("Savegames: kept apart per side (on/off), stored zipped (yes/no).")
      .Fixed(Key::SeparateSavegames)
      .Switch(Key::CompressSavegames, game.gdi.savegamesZipped || game.nod.savegamesZipped || game.cov.savegamesZipped)
      .Line()
      .Line("Single-player mission collections coll1, coll2, ...: which to use (a number,")
      .Line("pick or normal), their directory, and whether they are kept zipped.")
      .Fixed(Key::AutouseSingleCollection)
      .Setting(Key::SingleCollectionPath, DirOrFallback(game.singleCollectionDir, Key::SingleCollectionPath, g),
               !game.singleCollectionDir.empty(), "a directory with coll1, coll2, ...")
      .Switch(Key::CompressSingleMissions, game.singleZipped)
      .Line()
      .Line("Multiplayer map collections coll1, coll2, ...: the same three settings.")
      .Fixed(Key::AutouseMultiCollection)
      .Setting(Key::MultiCollectionPath, DirOrFallback(game.multiCollectionDir, Key::MultiCollectionPath, g),
               !game.multiCollectionDir.empty(), "a directory with coll1, coll2, ...")
      .Switch(Key::CompressMultiMaps, game.multiZipped)
      .Line()
      .Line("Game-data files game1.dat, game2.dat, ... (or .zip): their directory,")
      .Line("whether they are kept zipped, and which to use (a number, pick or normal).")
      .Setting(Key::GameDatPath, DirOrFallback(game.gameDatDir, Key::GameDatPath, g), !game.gameDatDir.empty(),
               "a directory with game1.dat, game2.dat, ...")
      .Switch(Key::CompressGameDats, game.gameDatsZipped)
      .Fixed(Key::AutouseGameDat)
      .Line()
      .Line("Whether the sides' general.mix files are stored zipped.")
      .Switch(Key::CompressGeneralMix, game.gdi.zipped && game.nod.zipped && game.cov.zipped);
  return ini.str();
}

namespace {

// The number appears twice, padded for the reader and plain in the text: 3 gives "03:collection 3"
// or "03:game data 3".
std::string EntryText(int n, DescriptionKind kind) {
  return TwoDigits(n) + ":" + (kind == DescriptionKind::GameDats ? "game data " : "collection ") + std::to_string(n);
}

// The entry number of a description file's line (after the blanks the reader skips), or -1.
int EntryNumber(const std::string& line) {
  size_t first = 0;
  while (first < line.size() && static_cast<unsigned char>(line[first]) <= 32) ++first;
  // Two digits and the colon must still fit after the blanks. The sum is on the right because the
  // sizes are unsigned, and a subtraction could wrap on a short line.
  if (line.size() < first + 3 || line[first + 2] != ':') return -1;
  char a = line[first], b = line[first + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  // The result is 0 to 99, so it can index a table of 100. "07:Maps" gives 7; "-- 07:Maps" gives
  // -1, as its third character is a blank.
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

// No heading line may read as an entry, or a later merge would take it for one. The example lines
// start with a word for this reason: the third character of "Example" is not a colon.
std::string DescriptionFileText(DescriptionKind kind, const std::vector<int>& numbers) {
  DosText text;
  switch (kind) {
    case DescriptionKind::GameDats:
      text.Line("Game-data files for the game-data picker, one entry a line: two digits, a colon,")
          .Line("and the text the picker shows. Entry 01 is game1.dat (or game1.zip) in the")
          .Line("game.dat directory of ZANTOLIX.INI; every file listed must be there.")
          .Line("Number the entries from 01 upward without gaps. For example:")
          .Line("  Example   01:Faster construction")
          .Line();
      break;
    case DescriptionKind::SingleCollections:
    case DescriptionKind::MultiCollections: {
      const bool single = kind == DescriptionKind::SingleCollections;
      text.Line(single ? "Single-player mission collections for their picker, one entry a line: two"
                       : "Multiplayer map collections for their picker, one entry a line: two")
          .Line("digits, a colon, and the text the picker shows. Entry 01 is the directory coll1")
          .Line(single ? "in the single-player collection directory of ZANTOLIX.INI; every one listed"
                       : "in the multiplayer collection directory of ZANTOLIX.INI; every one listed")
          .Line("must be there. Number the entries from 01 upward without gaps. For example:")
          .Line(single ? "  Example   01:The northern marches" : "  Example   01:Valley maps")
          .Line();
      break;
    }
  }
  // Entries keep the order of `numbers`; nothing is sorted here.
  for (int n : numbers) text.Line(EntryText(n, kind));
  return text.str();
}

// Keeps the user's lines and their order, turns entries without a target into comments and adds
// the missing ones at the end. With 1 and 3 in both lists, "01:Mine" stays, "02:Old" becomes "--
// 02:Old", and "03:collection 3" is added.
std::string MergeDescriptionText(const std::string& existing, DescriptionKind kind, const std::vector<int>& numbers,
                                 const std::vector<int>& there) {
  std::string merged;
  std::vector<bool> listed(100, false);
  size_t start = 0;
  while (start < existing.size()) {
    size_t end = existing.find('\n', start);
    // The last line may lack its line feed; it is then taken to the end of the text, and start
    // moves there to end the loop.
    std::string line = existing.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? existing.size() : end + 1;
    // A CR is taken off because CR LF is added to every line below; a file with bare line feeds
    // thus comes out with DOS line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    int n = EntryNumber(line);
    // Entry 00 and ordinary text fail both tests and pass through unchanged. A line already made a
    // comment gives -1, so it is not marked a second time on the next update.
    if (n > 0 && std::find(there.begin(), there.end(), n) == there.end()) {
      // Its target is gone: the launcher would refuse the file. The line stays, as a comment (a blank
      // in third place), cut to what the reader takes as one line.
      line = ("-- " + line).substr(0, 81);
    } else if (n > 0) {
      listed[n] = true;
    }
    merged += line + "\r\n";
  }
  // Numbers from 100 up have no two-digit form and would lie outside `listed`, so the size test
  // must come first. An entry that was turned into a comment does not count as listed: when its
  // target returns, it is added anew with the standard text.
  for (int n : numbers)
    if (n < 100 && !listed[n]) merged += EntryText(n, kind) + "\r\n";
  return merged;
}

std::string LauncherStandInText(const std::string& launcherProgram) {
  constexpr size_t kPictureSheetBytes = 67968;  // the image and its palette, at the end of the program
  // The closing \x1a is the DOS end-of-file mark, so showing the file with TYPE stops before the
  // picture bytes.
  std::string text =
      "ZANTOLIX.EXE of a launcher directory made by hostdos setup: hostdos runs the launcher installed with\r\n"
      "it in its place. This file holds the launcher's pictures.\r\n\x1a";
  // A program shorter than the sheet is copied whole, which keeps the start below from wrapping.
  // With 100000 bytes the copy starts at 32032. The pictures stay at the very end, so they have to
  // be found from the end of the file, not by their old offset.
  size_t sheet = std::min(kPictureSheetBytes, launcherProgram.size());
  return text + launcherProgram.substr(launcherProgram.size() - sheet);
}

// The names go in without any quoting, so a line break in driveFolder would start a new config
// line; TakeGameFolder refuses such folders beforehand. The launcher directory is named twice, as
// the starting directory and as the search path, and both must name the directory that holds
// ZANTOLIX.BAT.
std::string SessionConfigText(const std::string& gameFolderName, const std::string& launcherDirName,
                              const std::string& driveFolder) {
  return "# The session that runs the launcher beside the game folder " + gameFolderName +
         ". Written by hostdos setup;\n"
         "# see hostdos(1). Drive C: is the folder that holds both. This file lies outside the drives, where\n"
         "# no DOS program can change it (relative folders are taken from this file's own folder).\n"
         "[drives]\n"
         "c = " +
         driveFolder +
         "\n"
         "# The game's CD as drive D: (a folder, such as where the disc is mounted), a CD-ROM drive to DOS:\n"
         "# d = /media/cdrom\n"
         "# cdrom = d\n"
         "\n"
         "[machine]\n"
         "cdrom = yes\n"
         "ipx = yes\n"
         "ansi = yes\n"
         "mouse = yes\n"
         "\n"
         "[display]\n"
         "scale = 3\n"
         "aspect = no\n"
         "\n"
         "[dos]\n"
         "cd = C:\\" +
         launcherDirName +
         "\n"
         "# The after-game line of ZANTOLIX.BAT runs in the game's directory and finds the launcher here.\n"
         "path = C:\\" +
         launcherDirName +
         "\n"
         "command = zantolix.bat\n"
         "# Your own DOSBox settings for the game, read after the session's (relative to this file):\n"
         "# emulator config = dosbox-game.conf\n"
         "\n"
         "[network]\n"
         "# For a network game, DOSBox's IPX tunnel: one machine is the server, the others connect to it.\n"
         "# ipxnet = startserver\n"
         "# ipxnet = connect server.example.org\n";
}

}  // namespace setup
