#pragma once
// One attempt at reading or writing a whole file (the retries are the caller's), and the wait
// between attempts.

#include <string>
#include <string_view>

// The whole content of the file, read while others may read it but nobody may write it.
// Throws ESetupError "Cannot open file "<full path>". <reason>" or "Stream read error".
std::string ReadWholeFile(const std::string& FileName);

// Makes Bytes the file's content in one step: written to the file "<target>.~tmp" beside it
// (replacing one that a save cut short left there), flushed to disk, then put in the target's
// place. Throws ESetupError
// "Cannot create file "<full path>". <reason>" (also for a read-only target, one that another
// process holds open, or a missing folder) or "Stream write error. <reason>" (a full disk); the
// target then is as it was and the new file is gone.
void ReplaceWholeFile(const std::string& FileName, std::string_view Bytes);

// Blocks the calling thread for Milliseconds.
void Pause(int Milliseconds);
