// A demo-like game tree for the launcher's tests: the program's directory with its settings and
// description files, and a game installation on the same drive that every path of the INI names.
//
//   \ZANTOLIX              ZANTOLIX.INI, ZANTOLIX.SYS, GAMEDATS.DES, SINGLCOL.DES, MULTICOL.DES
//   \HHCD                  the CD-ROM version: H&H.EXE
//   \HH                    the hard-disk version: H&H.EXE and the directory AUD1 (so also the
//                          mix-files directory)
//   \HH\GDI, \HH\NOD, \HH\COV   side stores, each with GENERAL.MIX
//   \HH\GAMEDATS           GAME1.DAT, GAME2.ZIP
//   \HH\SINGLE             the directory COLL1
//   \HH\MULTI              the directories COLL1 and COLL2
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

namespace fs = std::filesystem;

// The 23 settings lines of the demo tree, in an order in which every line's tests can pass, for the
// game drive `drive`.
std::vector<std::string> DemoIniLines(char drive = 'c');

// Replaces the value of the first line whose key (before '=') is `key`; adds "key=value" when no
// line has it. Returns the line as written.
std::string SetIniValue(std::vector<std::string>& lines, std::string_view key, std::string_view value);

// Writes the lines, each followed by `lineEnd`.
void WriteLines(const fs::path& file, const std::vector<std::string>& lines, std::string_view lineEnd = "\r\n");

// Lays out the whole tree under the drive folder `root`, with the demo INI for drive `drive`, a
// seven-line ZANTOLIX.SYS and description files whose entries all exist. Returns the host folder of
// the program's directory (\ZANTOLIX).
fs::path LayOutGameTree(const fs::path& root, char drive = 'c');

}  // namespace test_support
