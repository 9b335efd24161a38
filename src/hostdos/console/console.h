// The session console: the 80 x 25 text screen, teletype output, the ANSI driver and the mirror of
// every finished screen line to the front end's standard output (code page 437 shown as UTF-8).
#pragma once

#include <cstdint>
#include <string_view>

namespace hostdos::console {

// Teletype output to CON: characters at the cursor with the current attribute; CR, LF, BS, BEL and
// TAB as the BIOS treats them; scrolling at the bottom. With the ANSI driver flag set, ESC [ ... m
// (colours), ESC [ 2 J and ESC [ K are interpreted. Finished lines are mirrored.
void Write(std::string_view text);

// Writes to DOS standard output: the console when handle 1 is the console, else the file or pipe that
// the command interpreter redirected it to.
void WriteStdout(std::string_view text);
bool StdoutIsConsole();

// The attribute of the next characters (low nibble text colour, high nibble background).
void SetAttribute(uint8_t attribute);
uint8_t Attribute();

// Clears the text screen with the current attribute's background and homes the cursor.
void ClearScreen();

// Sets the BIOS video mode (AL of int 10h AH=0; bit 7 set keeps video memory).
void SetVideoMode(uint8_t al);

// Sends the partial line that has not been mirrored yet (at the end of a program).
void FlushMirror();

// The code-page-437 byte as UTF-8.
std::string_view Cp437ToUtf8(uint8_t byte);

}  // namespace hostdos::console
