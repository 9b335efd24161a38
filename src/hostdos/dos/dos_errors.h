// DOS error numbers and file attributes, as int 21h reports them.
#pragma once

#include <cstdint>

namespace hostdos::dos {

enum Error : uint16_t {
  kOk = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kInvalidFormat = 11,
  kInvalidAccess = 12,
  kInvalidDrive = 15,
  kCurrentDirectory = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kDiskFull = 39,  // reported by DOS 3.3+ as "handle disk full"
  kFileExists = 80,
};

enum Attribute : uint8_t {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolume = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,
};

// A short English text for an error, for messages.
const char* ErrorText(uint16_t error);

// Maps a host errno value to the DOS error that DOS would give for the same fault.
uint16_t FromErrno(int error);

}  // namespace hostdos::dos
