// sheetgen ASSETS-DIR SHEET.BIN SHEET.PNG [PREVIEW.PNG]
//
// Builds the picture sheet from the sources in ASSETS-DIR (palette, fonts, title lettering and the
// drawing code compiled in from assets/art) and writes it as the launcher reads it: 67,200 bytes of
// image (320 x 210 palette indices, rows top to bottom) followed by the 768-byte palette. SHEET.PNG
// shows the whole sheet; PREVIEW.PNG, when given, the start screen composed from it with a sample menu.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "art.h"
#include "png_writer.h"
#include "sheet.h"
#include "sheet_layout.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: sheetgen ASSETS-DIR SHEET.BIN SHEET.PNG [PREVIEW.PNG]\n");
    return 2;
  }
  try {
    std::string dir = argv[1];
    ArtSources src{Palette::Load(dir + "/palette.txt"), BitmapFont::Load(dir + "/font.txt"),
                   BitmapFont::Load(dir + "/small_font.txt"), StrokeFonts::Load(dir + "/title_letters.txt")};
    for (const FontCell& c : FontCells())
      if (!src.font.Has(c.glyph)) throw std::runtime_error(std::string("font.txt lacks the glyph ") + c.glyph);
    Image image = BuildSheet(src);
    if (std::string fault = CheckSheet(image); !fault.empty()) throw std::runtime_error(fault);

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.pixels.data()), sheet::kImageBytes);
    out.write(reinterpret_cast<const char*>(src.palette.rgb().data()), sheet::kPaletteBytes);
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);

    WriteIndexedPng(argv[3], image, src.palette.rgb());
    if (argc == 5) WriteIndexedPng(argv[4], ComposePreview(image, true, true), src.palette.rgb());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sheetgen: %s\n", e.what());
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
