#pragma once
// The progress lines that report failures. The language pack has no translation for them, so
// they are English and all kept here.

#include <string>

// A file or folder copy failed; Path is the destination, or the pack's file or folder when that
// is missing; Reason is the system's text.
std::string CopyFailedLine(const std::string& Path, const std::string& Reason);
// An item or preference file of the pack names a path outside the data folder or a device.
std::string RefusedItemLine(const std::string& Item);
std::string RefusedPreferenceFileLine(const std::string& Name);
// Error texts already name the file and the system's reason.
std::string SetNotReadLine(const std::string& Error);
std::string PreferenceFileNotReadLine(const std::string& Error);
// A preference file that has no Preferences section (or is no INI text); Path is its full path.
std::string PreferenceFileWithoutSectionLine(const std::string& Path);
std::string SetNotSavedLine(const std::string& Error);
// Written once, before the closing message, when anything failed.
std::string FailureSummaryLine(int FilesNotCopied, int SetsFailed, int PreferenceFilesFailed);
