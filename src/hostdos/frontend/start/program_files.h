// Where hostdos finds its own files: the Z: drive, ZANTOLIX.EXE and the demo installation, all
// relative to the hostdos executable, so that the build tree and an installed copy (under any prefix,
// or moved elsewhere whole) both work.
//
//   build tree:  bin/hostdos, bin/zdrive/, bin/ZANTOLIX.EXE, demo/
//   installed:   BINDIR/hostdos, LIBEXECDIR/zantolix/zdrive/, LIBEXECDIR/zantolix/ZANTOLIX.EXE,
//                DATADIR/zantolix/demo/ (copied to the player's own folder before its first run)
#pragma once

#include <filesystem>
#include <string>

namespace hostdos::frontend {

struct ProgramFiles {
  std::filesystem::path zDrive;    // the folder of COMMAND.COM, PKZIP.EXE, PKUNZIP.EXE
  std::filesystem::path launcher;  // ZANTOLIX.EXE
  std::filesystem::path demo;      // the demo installation as shipped (its hostdos.conf inside)
  bool installed = false;          // false in the build tree
  // The library loaded into DOSBox so that it reads its input in our window (beside ZANTOLIX.EXE).
  std::filesystem::path EmulatorWindowLibrary() const { return launcher.parent_path() / "hostdos-emulator-window.so"; }
};

// Finds the files beside the running executable; false with the reason in `error` when they are
// not there.
bool FindProgramFiles(ProgramFiles& files, std::string& error);

// The demo installation to run: the build tree's own, or for an installed copy the player's copy in
// $XDG_DATA_HOME/zantolix/demo (~/.local/share/zantolix/demo), made from the shipped one when it is
// missing. Returns its hostdos.conf, or empty with the reason in `error`.
std::filesystem::path DemoConfig(const ProgramFiles& files, std::string& error);

}  // namespace hostdos::frontend
