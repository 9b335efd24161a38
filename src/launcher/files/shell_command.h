// The shell command runner and the small file services beside it: every rename, move, copy, deletion
// and packing is handed to the command interpreter named by COMSPEC, with its output discarded.
#pragma once

#include <cstdint>
#include <string_view>

// Runs COMSPEC with the command tail (cut to 126 characters) and waits for it. Returns lastDosError:
// 0 when the interpreter started, else the DOS error. The interpreter's exit code is never read.
uint16_t ShellCommand(std::string_view tail);

// The wrappers compose their tails from fixed texts; none of them tests the outcome.
void RenameFiles(std::string_view from, std::string_view to);
void MoveFiles(std::string_view from, std::string_view to);
void CopyFiles(std::string_view from, std::string_view to);
// Clears hidden and read-only first, so markers and protected files go too. Cut to 80 characters.
void DeleteFiles(std::string_view pattern);
// The archivers end the program with error 3 when the interpreter itself cannot be started.
// Both arguments are cut to 80 characters.
void UnzipArchive(std::string_view first, std::string_view second);
void ZipFiles(std::string_view first, std::string_view second);

// A byte-for-byte copy done by the program itself; a file error ends the program (run-time I/O error).
void CopyFileBinary(std::string_view source, std::string_view destination);
// Sets the attributes to hidden alone; failures are ignored. The path is cut to 80 characters.
void HideFile(std::string_view path);
// Makes the drive current; the letter is lower case 'a'..'z'. An absent drive changes nothing.
void SelectDrive(char letter);
// The ANSI console driver's installation check.
bool AnsiDriverPresent();
