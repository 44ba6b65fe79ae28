#pragma once
// Reading a whole file into memory: through the Windows API on Windows (ANSI file name),
// through the C library elsewhere.

#include <string>

// Replaces Data by the file's bytes. False when the file cannot be opened or read (Data is
// then unspecified) with the system's error code in ErrorCode; never throws except
// std::bad_alloc.
bool ReadFileBytes(const std::string& FileName, std::string& Data, unsigned long& ErrorCode);
