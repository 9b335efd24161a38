// The interpreter's messages, worded as DOS users know them.
#pragma once

namespace shell::msg {

inline constexpr const char* kBadCommand = "Bad command or file name";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kLabelNotFound = "Label not found";
inline constexpr const char* kBatchFileMissing = "Batch file missing";
inline constexpr const char* kSyntaxError = "Syntax error";
inline constexpr const char* kInvalidDrive = "Invalid drive specification";
inline constexpr const char* kInvalidDirectory = "Invalid directory";
inline constexpr const char* kInvalidParameter = "Invalid parameter";
inline constexpr const char* kInvalidSwitch = "Invalid switch";
inline constexpr const char* kAccessDenied = "Access denied";
inline constexpr const char* kPathNotFound = "Path not found";
inline constexpr const char* kRequiredParameterMissing = "Required parameter missing";
inline constexpr const char* kDuplicateOrNotFound = "Duplicate file name or file not found";
inline constexpr const char* kFileCreationError = "File creation error";
inline constexpr const char* kCopiedOntoItself = "File cannot be copied onto itself";
inline constexpr const char* kMultipleToSingle = "Cannot move multiple files to a single file";
inline constexpr const char* kAllFilesDeleted = "All files in directory will be deleted!";
inline constexpr const char* kAreYouSure = "Are you sure (Y/N)?";
inline constexpr const char* kUnableToCreateDirectory = "Unable to create directory";
inline constexpr const char* kCannotRemoveDirectory = "Invalid path, not directory,\r\nor directory not empty";
// VER's line and the prompt's $v: the DOS version the interpreter stands in for.
inline constexpr const char* kVersion = "HOSTDOS Version 6.22";
inline constexpr const char* kPressAnyKey = "Press any key to continue . . .";
inline constexpr const char* kTerminateBatch = "Terminate batch job (Y/N)? ";
inline constexpr const char* kEchoOn = "ECHO is on";
inline constexpr const char* kEchoOff = "ECHO is off";

}  // namespace shell::msg
