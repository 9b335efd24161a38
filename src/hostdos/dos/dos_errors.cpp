/*
 * Translates error numbers in two independent switches: DOS errors to short English texts for
 * messages, and host errno values to DOS errors. Neither keeps state, and both have a default, so
 * every input gets an answer.
 */
#include "dos/dos_errors.h"

#include <cerrno>

namespace hostdos::dos {

// The texts are string literals, so callers never free them. A number without a case, such as
// 1000, gives "unknown error" and never null.
const char* ErrorText(uint16_t error) {
  switch (error) {
    case kOk: return "no error";
    case kInvalidFunction: return "invalid function";
    case kFileNotFound: return "file not found";
    case kPathNotFound: return "path not found";
    case kTooManyOpenFiles: return "too many open files";
    case kAccessDenied: return "access denied";
    case kInvalidHandle: return "invalid handle";
    case kNotEnoughMemory: return "not enough memory";
    case kInvalidFormat: return "invalid format";
    case kInvalidAccess: return "invalid access code";
    case kInvalidDrive: return "invalid drive";
    case kCurrentDirectory: return "attempt to remove the current directory";
    case kNotSameDevice: return "not same device";
    case kNoMoreFiles: return "no more files";
    case kWriteFault: return "write fault";
    case kReadFault: return "read fault";
    case kGeneralFailure: return "general failure";
    case kDiskFull: return "disk full";
    case kFileExists: return "file exists";
    default: return "unknown error";
  }
}

// Several host errors share one DOS error: EROFS and ENOTEMPTY both become kAccessDenied (5),
// ENOSPC and EDQUOT both kDiskFull (39). The original errno cannot be recovered from the result.
uint16_t FromErrno(int error) {
  switch (error) {
    case 0: return kOk;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY: return kAccessDenied;
    case EEXIST: return kFileExists;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EBADF: return kInvalidHandle;
    case ENOMEM: return kNotEnoughMemory;
    case EXDEV: return kNotSameDevice;
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    case ENAMETOOLONG: return kPathNotFound;
    case ENOEXEC: return kInvalidFormat;
    case EIO: return kGeneralFailure;
    // An errno without a case still counts as a failure, so only 0 gives kOk.
    default: return kAccessDenied;
  }
}

}  // namespace hostdos::dos
