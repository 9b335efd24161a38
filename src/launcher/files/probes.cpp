#include "files/probes.h"

#include "config/config_line.h"
#include "config/fixed_text.h"
#include "machine/machine.h"

uint16_t lastDosError = 0;

namespace {

machine::SearchRecord searchRecord;

bool Probe(std::string_view path, uint8_t mask) {
  Text<79> name(path);
  lastDosError = machine::FindFirst(name.CStr(), mask, searchRecord);
  return lastDosError == 0;
}

}  // namespace

bool FileExists(std::string_view path) { return Probe(path, 39); }

bool DirExists(std::string_view path) { return Probe(path, 16); }

bool IsDirectory(std::string_view path) { return Probe(path, 16) && (searchRecord.attributes & 16) != 0; }

void ListFiles(std::string_view pattern, NameList& list, uint16_t skip) {
  LongText search(pattern);
  list.count = 0;
  machine::SearchRecord found;
  for (uint16_t error = machine::FindFirst(search.CStr(), 39, found); error == 0 && list.count < kNameListSize;
       error = machine::FindNext(found)) {
    if (skip > 0) {
      --skip;
      continue;
    }
    list.names[list.count++] = LowerCase(found.name).View();
  }
}
