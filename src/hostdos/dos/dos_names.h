// 8.3 names and DOS wildcard matching on the 11-character form.
#pragma once

#include <string>
#include <string_view>

#include "text/ascii.h"

namespace hostdos::dos {

// Upper-cases ASCII letters only, as DOS stores names.
inline std::string UpperName(std::string_view name) { return ascii::Upper(name); }

// A name in the characters DOS holds (code page 437): each valid UTF-8 sequence of more than one byte
// becomes its code-page-437 character, or '_' when code page 437 has none (`unmapped` is then set);
// every other byte is taken as a code-page-437 character already. Host names, member names and names
// typed in UTF-8 all pass through here, so "café.txt" is "caf\x82.txt" to DOS.
std::string DosCharacters(std::string_view name, bool* unmapped = nullptr);

// The host name of a new entry that DOS names `dosName`: its characters from 128 up in UTF-8.
std::string HostCharacters(std::string_view dosName);

// The ~N alias DOS tools give an entry whose name is no 8.3 name (or is one taken already by another
// entry): the name in DOS characters and capitals without blanks, characters DOS cannot hold as '_',
// the part before its first dot cut so that "~N" fits into eight characters, and the extension after
// its last dot cut to three: "longfilename.tex" -> "LONGFI~1.TEX", a second "savegame.001" ->
// "SAVEGA~1.001".
struct AliasStem {
  std::string name;       // the name as compared when numbering: capitals, no blanks
  size_t baseLength = 0;  // the length of its part before the first dot
  std::string extension;  // "" or ".TEX"
};
AliasStem AliasStemOf(std::string_view dosCharacters);
// The prefix that alias `number` keeps of the stem ("LONGFI" for 1, "LONGF" for 10).
std::string AliasPrefix(const AliasStem& stem, unsigned number);
std::string AliasName(const AliasStem& stem, unsigned number);

// True for a valid 8.3 name: 1..8 name characters, optionally a dot and 1..3 extension characters,
// no character that DOS forbids in names (control codes, blank, " * + , / : ; < = > ? [ \ ] |).
// "." and ".." are not names. `allowWildcards` admits * and ?.
bool IsShortName(std::string_view name, bool allowWildcards = false);

// The blank-padded 11-character form: "GAME.DAT" -> "GAME    DAT". A '*' fills the rest of its field
// with '?'. A pattern without a dot, or ending in a dot, has a blank extension.
std::string ElevenCharForm(std::string_view name);

// The name back from an 11-character form: "GAME    DAT" -> "GAME.DAT".
std::string FromElevenCharForm(std::string_view eleven);

// DOS matching of a name against a pattern, both as given (8.3 forms): "?" matches any one character
// including the padding, "*" the rest of its field.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// The DOS device a name stands for ("NUL", "CON", "PRN", "AUX", "COM1".."COM4", "LPT1".."LPT3",
// "CLOCK$"), whatever its case and extension and with or without a trailing colon; "" for a file name.
std::string DeviceName(std::string_view name);

// True when the name contains * or ?.
bool HasWildcards(std::string_view name);

// The name that a rename template gives an old name: every '?' of the template's 11-character form
// takes the character of the old name at the same place ("ren savegame.* zantolix.*").
std::string ApplyRenameTemplate(std::string_view templ, std::string_view oldName);

}  // namespace hostdos::dos
