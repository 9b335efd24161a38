// 8.3 names and DOS wildcard matching on the 11-character form.
#pragma once

#include <string>
#include <string_view>

namespace hostdos::dos {

// Upper-cases ASCII letters only, as DOS stores names.
std::string UpperName(std::string_view name);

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
