// The exit codes of PKZIP.EXE and PKUNZIP.EXE, as batch files test them with "if errorlevel".
#pragma once

namespace archivers {

enum ZipExit : int {
  kZipOk = 0,
  kZipBadFileName = 1,  // the ZIP file's name is not a usable DOS path
  kZipError = 3,        // the existing ZIP file is damaged or not a ZIP file
  kZipOutOfMemory = 4,
  kZipNothingToDo = 12,  // no file matched what was to be added
  kZipNotFound = 13,     // the ZIP file's directory does not exist
  kZipDiskFull = 14,
  kZipReadOnly = 15,  // the ZIP file is read-only or cannot be replaced
  kZipBadParameters = 16,
  kZipCannotOpenFile = 18,  // a file to add could not be read, or (-m) not deleted afterwards
};

enum UnzipExit : int {
  kUnzipOk = 0,
  kUnzipWarning = 1,   // some members were not extracted (exists, CRC error, unsafe name, ...)
  kUnzipZipError = 3,  // not a ZIP file, or a damaged one
  kUnzipOutOfMemory = 4,
  kUnzipNotFound = 9,  // the ZIP file does not exist
  kUnzipBadParameters = 10,
  kUnzipNoFiles = 11,  // no member was selected for extraction
  kUnzipDiskFull = 50,
  kUnzipUnexpectedEnd = 51,  // the ZIP file is cut short
};

}  // namespace archivers
