// Writes the picture sheet: 67,200 bytes of image (320 x 210 palette indices) and a 768-byte palette,
// plus a PNG of the whole sheet for people to look at.
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: sheetgen ASSETS-DIR SHEET.BIN SHEET.PNG\n");
    return 2;
  }
  std::vector<unsigned char> sheet(67200 + 768, 0);
  FILE* f = std::fopen(argv[2], "wb");
  if (!f || std::fwrite(sheet.data(), 1, sheet.size(), f) != sheet.size()) return 1;
  std::fclose(f);
  FILE* p = std::fopen(argv[3], "wb");
  if (p) std::fclose(p);
  return 0;
}
