#include "archiver_fixture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>

#include "dos/dos_exec.h"
#include "dos/dos_files.h"
#include "dos/dos_paths.h"
#include "zip_reader.h"

namespace archiver_tests {

ArchiverTest::ArchiverTest() : drive_(root_ / "d") {
  fs::create_directories(drive_);
  session_.Mount('D', drive_, true);
}

void ArchiverTest::Cd(const std::string& dosDir) { ASSERT_EQ(hostdos::dos::ChangeDirectory(dosDir), 0) << dosDir; }

std::string ArchiverTest::ReadDos(const std::string& dosPath) const {
  namespace dos = hostdos::dos;
  dos::Location location;
  dos::File file;
  if (dos::Resolve(dosPath, location) != 0 || dos::OpenFile(location, dos::Access::Read, file) != 0) return "";
  std::string text;
  char buffer[65536];
  for (ssize_t got; (got = read(file.Get(), buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  return text;
}

int ArchiverTest::Run(const std::string& program, const std::string& tail) {
  // Every ZIP file a program is run beside is read the same way by both readers.
  std::error_code walking;
  for (fs::recursive_directory_iterator it(drive_, fs::directory_options::skip_permission_denied, walking), end;
       !walking && it != end; it.increment(walking)) {
    std::string extension = it->path().extension().string();
    if ((extension == ".zip" || extension == ".ZIP") && it->is_regular_file(walking)) ReadersAgree(it->path());
  }
  int out = memfd_create("archiver-output", MFD_CLOEXEC);
  int input[2];
  if (out < 0 || pipe2(input, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "cannot make the standard handles";
    return -1;
  }
  uint8_t code = 0;
  uint16_t error = hostdos::dos::Execute(program, tail, code, {input[0], out});
  close(input[0]);
  close(input[1]);
  output_.clear();
  lseek(out, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;) output_.append(buffer, static_cast<size_t>(n));
  close(out);
  if (error != 0) {
    ADD_FAILURE() << program << " did not start: DOS error " << error;
    return -1;
  }
  return code;
}

void MakeZip(const fs::path& file, const Members& members, bool store) {
  fs::create_directories(file.parent_path());
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr) << file;
  for (const auto& [name, data] : members) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW);
    ASSERT_GE(index, 0) << name << ": " << zip_strerror(archive);
    if (store) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

Members ReadZip(const fs::path& file) {
  Members members;
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    ADD_FAILURE() << "cannot open " << file << " (libzip error " << error << ")";
    return members;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    std::string data(stat.size, '\0');
    zip_file_t* member = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    EXPECT_EQ(zip_fread(member, data.data(), data.size()), static_cast<zip_int64_t>(data.size())) << stat.name;
    zip_fclose(member);
    members[stat.name] = data;
  }
  zip_discard(archive);
  return members;
}

namespace {

std::string Describe(const archivers::Member& m) {
  std::ostringstream text;
  text << "#" << m.index << " \"" << m.name << "\" size " << m.size << " compressed " << m.compressedSize << " crc "
       << m.crc << " method " << m.method << " flags " << m.flags << " supported " << m.supported << " mtime "
       << m.mtime << " attributes " << int(m.dosAttributes) << " header " << m.headerOffset << " direct " << m.direct;
  return text.str();
}

}  // namespace

bool ReadersAgree(const fs::path& file) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::unique_ptr<archivers::ZipReader> own, library;
  bool plain = archivers::ZipReader::Open(fd, own) == archivers::OpenStatus::Ok && !own->throughLibrary();
  if (plain) {
    if (archivers::ZipReader::Open(fd, library, archivers::ReadWith::Library) != archivers::OpenStatus::Ok) {
      ADD_FAILURE() << file << " is read here, and libzip refuses it";
    } else if (own->members() != library->members()) {
      const auto& a = own->members();
      const auto& b = library->members();
      size_t i = 0;
      while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
      ADD_FAILURE() << file << ": " << a.size() << " members read here, " << b.size()
                    << " by libzip; the first that differs:\n  here:   " << (i < a.size() ? Describe(a[i]) : "-")
                    << "\n  libzip: " << (i < b.size() ? Describe(b[i]) : "-");
    }
  }
  close(fd);
  return plain;
}

int Shell(const std::string& command, std::string* out) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  int status = pclose(pipe);
  if (out != nullptr) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

std::string SomeBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes;
  bytes.reserve(size);
  while (bytes.size() < size) {
    if (random() % 2 == 0) {
      for (int i = 0; i < 512 && bytes.size() < size; ++i) bytes += static_cast<char>(random());
    } else {
      for (int i = 0; i < 512 && bytes.size() < size; ++i) bytes += "harrow and hold "[i % 16];
    }
  }
  return bytes;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace archiver_tests
