// Assembles the picture sheet from the artwork, and a preview of the start screen made from it.
#pragma once

#include "art.h"
#include "image.h"

// The 320 x 210 image.
Image BuildSheet(const ArtSources& src);

// The start screen as the launcher composes it from `sheet` (title artwork, labels, version label,
// menu frame), with a sample menu drawn over it in every text style, for people to look at.
Image ComposePreview(const Image& sheet, bool covertPresent, bool moviesPresent);

// Checks what the launcher relies on (backgrounds of the text sets, the focus set differing from the
// normal set only in text colour, ...); returns a description of the first fault, or "".
std::string CheckSheet(const Image& sheet);
