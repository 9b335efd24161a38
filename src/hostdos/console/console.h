// The session console: the 80 x 25 text screen, teletype output, the ANSI driver and the mirror of
// every finished screen line to the front end's standard output (code page 437 shown as UTF-8).
#pragma once

#include <cstdint>
#include <string_view>

namespace hostdos::console {

// Output to CON: characters at the cursor; CR, LF, BS, BEL and TAB as the BIOS treats them;
// scrolling at the bottom. Without the ANSI driver this is the BIOS teletype, which leaves each
// cell's attribute as it is (the colour belongs to the cells, not to the session). With the ANSI
// driver flag set, the driver writes in its own colour (see SetAttribute) and interprets ESC [ ... m
// (colours), ESC [ 2 J and ESC [ K. Finished lines are mirrored.
void Write(std::string_view text);

// A program writing to the screen in its own colour (as a text-mode library writes to video memory):
// the characters and a scrolled-in line take `attribute`; no escape sequences. Mirrored like Write.
void WriteInColour(std::string_view text, uint8_t attribute);

// Writes to DOS standard output: the console when handle 1 is the console, else the file or pipe that
// the command interpreter redirected it to.
void WriteStdout(std::string_view text);
bool StdoutIsConsole();
// Whether DOS standard input (handle 0) is the console: the same open file as the session's
// consoleInFd (or, with none, always). The console's keys are then read from the session keyboard,
// never from handle 0.
bool StdinIsConsole();

// The ANSI driver's colour (low nibble text colour, high nibble background), resident in the session
// as the driver is: what it writes and what ESC [ 2 J clears with.
void SetAttribute(uint8_t attribute);
uint8_t Attribute();

// Clears the text screen with the attribute and homes the cursor.
void ClearScreen(uint8_t attribute);

// The attribute of the cell under the cursor (what the BIOS scrolls in).
uint8_t AttributeAtCursor();

// Sets the BIOS video mode (AL of int 10h AH=0; bit 7 set keeps video memory).
void SetVideoMode(uint8_t al);

// The text screen holds a message the user must read (SessionState::screenHeld).
void HoldScreen();

// Sends the partial line that has not been mirrored yet (at the end of a program).
void FlushMirror();

// The code-page-437 byte as UTF-8.
std::string_view Cp437ToUtf8(uint8_t byte);

}  // namespace hostdos::console
