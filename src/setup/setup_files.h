// The texts that `hostdos setup` writes into a new launcher directory: ZANTOLIX.INI with the game's
// directories filled in where they were found, the description files with an entry for every store
// found and examples, and the session config. DOS files end their lines with CR LF.
#pragma once

#include <string>
#include <vector>

#include "setup/game_folder.h"

namespace setup {

// `gameDir` is the game folder's DOS path ("\HH"); `drive` the game drive's letter in lower case.
// What was not found is added to `missing` ("the GDI store directory (#gdi_path)").
std::string IniFileText(const GameFolder& game, const std::string& gameDir, char drive,
                        std::vector<std::string>* missing = nullptr);

enum class DescriptionKind { GameDats, SingleCollections, MultiCollections };
// A new description file: how to write one, and an entry for each target number found.
std::string DescriptionFileText(DescriptionKind kind, const std::vector<int>& numbers);
// An existing description file brought up to date: every line stays as the user wrote it, except that
// an entry whose target is not `there` becomes a comment, and each of `numbers` without an entry gets
// one at the end.
std::string MergeDescriptionText(const std::string& existing, DescriptionKind kind, const std::vector<int>& numbers,
                                 const std::vector<int>& there);

// The launcher directory's ZANTOLIX.EXE: not the program (the session runs the installed launcher for
// it, whatever the file holds), but a short note and the picture sheet at the end of `launcherProgram`,
// which the launcher reads from the ZANTOLIX.EXE of its directory.
std::string LauncherStandInText(const std::string& launcherProgram);

// The session config, kept in the user's configuration folder: drive C: is `driveFolder`, the folder
// above the launcher directory, the launcher's directory current, and zantolix.bat its command.
std::string SessionConfigText(const std::string& gameFolderName, const std::string& launcherDirName,
                              const std::string& driveFolder);

}  // namespace setup
