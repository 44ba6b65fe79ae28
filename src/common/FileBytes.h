#pragma once
// Reading a whole file into memory, while others may read it but nobody may write it: through
// the Windows API on Windows (ANSI file name), through the POSIX calls elsewhere.

#include "common/ByteBlock.h"

#include <string>

// Replaces Data by the file's bytes, read to its end. False when the file cannot be opened (a
// folder cannot) or read, with the system's error code in ErrorCode and, when OpenFailed is
// given, whether opening failed; Data is then unspecified. Throws std::bad_alloc only, also for
// a file larger than this process can hold.
bool ReadFileBytes(const std::string& FileName, TByteBlock& Data, unsigned long& ErrorCode,
                   bool* OpenFailed = nullptr);
// The same into a string (one copy more).
bool ReadFileBytes(const std::string& FileName, std::string& Data, unsigned long& ErrorCode,
                   bool* OpenFailed = nullptr);
