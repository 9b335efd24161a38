#include "zip_writer.h"

#include <zip.h>

#include <cerrno>
#include <set>

#include "central_directory.h"
#include "zip_sources.h"

namespace archivers {

namespace {

// DOS dates run from 1980 to 2107; libzip converts through local time.
time_t DosRepresentable(time_t t) {
  constexpr time_t k1980 = 315532800 + 86400;  // a day of slack for any time zone
  constexpr time_t k2107 = 4354819200 - 86400;
  return t < k1980 ? k1980 : (t > k2107 ? k2107 : t);
}

WriteStatus StatusOf(zip_error_t* error) {
  int system = zip_error_code_system(error);
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_MEMORY: return WriteStatus::OutOfMemory;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ: return WriteStatus::CannotOpenFile;
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE: return system == ENOSPC || system == EDQUOT ? WriteStatus::DiskFull : WriteStatus::CannotReplace;
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_RDONLY: return WriteStatus::CannotReplace;
    case ZIP_ER_NOZIP: return WriteStatus::NotZip;
    case ZIP_ER_EOF: return WriteStatus::Truncated;
    default: return WriteStatus::Damaged;
  }
}

WriteResult Failed(zip_error_t* error) {
  WriteResult result;
  result.status = StatusOf(error);
  // The text belongs to the error object, so it is copied into the result before the caller
  // finishes or discards that object.
  result.detail = zip_error_strerror(error);
  return result;
}

}  // namespace

namespace {

// The archive at `location` opened for changes, or nullptr with `result` saying why.
zip* OpenForChange(const hostdos::dos::Location& location, bool exists, WriteResult& result,
                   std::set<std::string> levelNames = {}, uint16_t levelBits = 0) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* file = ArchiveSource(location, &error, std::move(levelNames), levelBits);
  zip* archive = file ? zip_open_from_source(file, exists ? 0 : (ZIP_CREATE | ZIP_TRUNCATE), &error) : nullptr;
  if (archive == nullptr) {
    if (file) zip_source_free(file);
    result = Failed(&error);
  }
  zip_error_fini(&error);
  return archive;
}

}  // namespace

WriteResult DeleteMembers(const hostdos::dos::Location& location, const std::vector<uint64_t>& indices) {
  WriteResult result;
  zip* archive = OpenForChange(location, true, result);
  if (archive == nullptr) return result;
  // libzip keeps the indices steady until the archive is closed, so deleting one member does not
  // shift the others and the order does not matter.
  for (uint64_t index : indices) {
    if (zip_delete(archive, index) != 0) {
      result = Failed(zip_get_error(archive));
      zip_discard(archive);
      return result;
    }
  }
  // A failed zip_close leaves the archive open, so it still has to be discarded after its error is
  // read. If no members are left, libzip removes the file instead of writing an empty archive.
  if (zip_close(archive) != 0) {
    result = Failed(zip_get_error(archive));
    zip_discard(archive);
  }
  return result;
}

WriteResult WriteArchive(const hostdos::dos::Location& location, bool exists, const std::vector<NewMember>& members,
                         int level) {
  WriteResult result;
  // Every member written now carries the marks of this level, whatever libzip or an old member set.
  std::set<std::string> names;
  for (const NewMember& member : members) names.insert(member.name);
  zip* archive = OpenForChange(location, exists, result, std::move(names), DeflateLevelBits(level));
  if (archive == nullptr) return result;
  for (const NewMember& member : members) {
    zip_source_t* source = MemberSource(member.dosPath, zip_get_error(archive));
    zip_int64_t index = -1;
    bool replaced = false;
    if (source != nullptr) {
      index = zip_name_locate(archive, member.name.c_str(), ZIP_FL_NOCASE);
      if (index >= 0) {
        replaced = true;
        if (zip_file_replace(archive, static_cast<uint64_t>(index), source, 0) != 0) index = -1;
        // Keep the stored name as this archiver writes it ("game.dat" becomes "GAME.DAT").
        const char* old = index >= 0 ? zip_get_name(archive, static_cast<uint64_t>(index), ZIP_FL_ENC_RAW) : nullptr;
        if (old != nullptr && member.name != old) {
          zip_file_rename(archive, static_cast<uint64_t>(index), member.name.c_str(), ZIP_FL_ENC_CP437);
        }
      } else {
        index = zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_CP437);
      }
      if (index < 0) zip_source_free(source);
    }
    if (index < 0) {
      result = Failed(zip_get_error(archive));
      zip_discard(archive);
      return result;
    }
    auto at = static_cast<uint64_t>(index);
    // A replaced member is deflated as the default method: libzip drops the level asked for a replaced
    // member that keeps its old method by name, and for a new one named the default method.
    zip_set_file_compression(archive, at,
                             level == 0 ? ZIP_CM_STORE
                             : replaced ? ZIP_CM_DEFAULT
                                        : ZIP_CM_DEFLATE,
                             static_cast<uint32_t>(level));
    zip_file_set_mtime(archive, at, DosRepresentable(member.mtime), 0);
    zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_DOS, member.dosAttributes);
    result.replaced.push_back(replaced);
  }
  if (zip_close(archive) != 0) {
    result = Failed(zip_get_error(archive));
    zip_discard(archive);
    return result;
  }
  return result;
}

}  // namespace archivers
