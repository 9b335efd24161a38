// The file and directory services of int 21h over the host file system.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/dos_errors.h"
#include "dos/dos_file.h"
#include "dos/dos_paths.h"

namespace hostdos::dos {

// ---- drives and directories
uint16_t SelectDrive(uint8_t drive);                            // 0 = A:; fn 0Eh (no error for a missing drive)
uint8_t CurrentDrive();                                         // fn 19h
uint16_t GetCurrentDirectory(uint8_t drive, std::string& dir);  // drive 0 = default, 1 = A:; fn 47h: "ZANTOLIX"
uint16_t ChangeDirectory(std::string_view path);                // fn 3Bh
uint16_t MakeDirectory(std::string_view path);                  // fn 39h
uint16_t MakeDirectory(const Location& where);                  // the same for a resolved location
uint16_t RemoveDirectory(std::string_view path);                // fn 3Ah
int32_t FreeSpace(uint8_t drive);                               // fn 36h semantics: drive 0 = default, 1 = A:;
                                                                // bytes as a signed 32-bit count, -1 when unknown

// ---- files; handles are host file descriptors
enum class Access : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
uint16_t CreateFile(std::string_view path, uint8_t attributes, int& handle);     // fn 3Ch, truncates
uint16_t CreateNewFile(std::string_view path, uint8_t attributes, int& handle);  // fn 5Bh, fails if present
uint16_t OpenFile(std::string_view path, Access access, int& handle);            // fn 3Dh
// The same for a location resolved already (a device included), its file in `out`.
uint16_t OpenFile(const Location& where, Access access, File& out);
uint16_t ReadFile(int handle, void* buffer, uint32_t count, uint32_t& done);         // fn 3Fh
uint16_t WriteFile(int handle, const void* buffer, uint32_t count, uint32_t& done);  // fn 40h
uint16_t CloseFile(int handle);                                                      // fn 3Eh
uint16_t SeekFile(int handle, int64_t offset, int origin, uint32_t& position);       // fn 42h, origin 0/1/2
// Cuts or extends the file open on `handle` to `size` bytes (fn 40h writing nothing at that place).
uint16_t SetFileSize(int handle, uint64_t size);
// What a copy takes over from the file open on `handle`: its size and times. False for a device or a
// pipe (CON, NUL, a redirection), which have none to give.
struct OpenFileFacts {
  uint64_t size = 0;
  timespec accessed{}, modified{};
};
bool FactsOfOpenFile(int handle, OpenFileFacts& facts);
// Gives the file open on `handle` the times of `facts` (fn 5701h, to the nanosecond), or the time now
// (TouchFile).
uint16_t SetFileTimes(int handle, const OpenFileFacts& facts);
uint16_t TouchFile(int handle);
uint16_t DeleteFile(std::string_view path);  // fn 41h: no wildcards; hidden, system, read-only: denied
// The same for a location resolved already (ListedEntry of a listing): only the entry itself is looked
// at again, not its path.
uint16_t DeleteFile(const Location& where);
uint16_t RenameFile(std::string_view from, std::string_view to);  // fn 56h: may move within a drive
// The same for locations resolved already (ResolveIn in a folder resolved once).
uint16_t RenameFile(const Location& source, const Location& target);
// Whether the existing entry at `where` may give way to a new file: not a directory, not read-only.
bool MayReplaceEntry(const Location& where);

// What the host says of an existing entry, for comparing times and telling files apart.
struct EntryFacts {
  uint64_t size = 0;
  int64_t modified = 0;  // its last change, seconds since 1970
  // Which file it is: locations with one identity (links, a directory reached twice) are one file.
  std::pair<uint64_t, uint64_t> identity;
};
// The facts of an existing entry of a resolved location (a directory included); false when there is
// none to look at (missing, a device, a link leading out).
bool FactsOf(const Location& where, EntryFacts& facts);
// Whether a name DOS sees as missing is held on the host by something DOS cannot see (a link leading
// out of the drive): nothing may be made under it.
bool NameHeldHidden(const Location& where);

// ---- attributes (read-only is the host write bit; hidden, system, archive in user.DOSATTRIB)
uint16_t GetAttributes(std::string_view path, uint8_t& attributes);  // fn 4300h
uint16_t SetAttributes(std::string_view path, uint8_t attributes);   // fn 4301h

// ---- find-first / find-next
struct FindResult {
  std::string name;  // 8.3, upper case
  uint8_t attributes = 0;
  uint32_t size = 0;
  uint16_t time = 0, date = 0;  // DOS packed time and date
  std::string hostEntry;        // the entry below its drive's folder
  uint8_t drive = 0;
};
// Entries of the directory of `pattern` whose names match its last component, filtered by the
// attribute mask as DOS does: hidden, system and directory entries only when the mask has that bit;
// read-only and archive never exclude; volume labels never appear (there are none).
// Errors: kNoMoreFiles (18) when nothing matches in an existing directory, kPathNotFound (3) when the
// directory does not exist, kInvalidDrive. All matches at once, in name order (find-first and
// find-next over a search record are in dos_search.h).
uint16_t FindAll(std::string_view pattern, uint8_t mask, std::vector<FindResult>& results);
// The location of an entry that FindAll listed in the directory `folder` (a directory location),
// without looking it up again: for commands that act on each entry of their listing in turn.
Location ListedEntry(const Location& folder, const FindResult& entry);
// The facts of an entry FindAll listed, without looking it up again.
bool FactsOf(const FindResult& entry, EntryFacts& facts);
// Deletes an entry that FindAll listed in `folder` (fn 41h's rules), taking its read-only bit from
// the listing: the entry's name is the only thing looked at again.
uint16_t DeleteFile(const Location& folder, const FindResult& entry);

}  // namespace hostdos::dos
