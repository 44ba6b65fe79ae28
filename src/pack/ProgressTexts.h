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
// Why start-up found no language file it can use: the setup.ini read (its path, its number
// of lines, the DataDir value or none, and whether it is UTF-16 text, which reads as no
// entries), the search made (its pattern, and whether its folder exists), the file that gave
// nothing.
std::string SetupIniReadLine(const std::string& Path, int Lines, const std::string& DataDir,
                             bool Utf16);
std::string LanguageFileSearchLine(const std::string& Pattern, bool FolderExists);
std::string LanguageFileUnreadLine(const std::string& Path);
std::string LanguageFileEmptyLine(const std::string& Path);
// Written once, before the closing message, when anything failed.
std::string FailureSummaryLine(int FilesNotCopied, int SetsFailed, int PreferenceFilesFailed);
// The language file is not in the host folder after its copy (Path), so the sets do not name it.
std::string LanguageEntrySkippedLine(const std::string& Path);
// The sets were not switched: the language file in the host folder is another than the pack's.
std::string LanguageFileNotInPlaceLine(const std::string& Path);
// The language file's last item claims more lines than the file holds.
std::string LanguageFileCutShortLine(const std::string& Path);
// A run's record that is not acted on: damaged (Outside empty), or naming Outside.
std::string RecordRefusedLine(const std::string& Record, const std::string& Outside);
// The run's journal could not be written before its first change; nothing was changed.
std::string JournalNotWrittenLine(const std::string& Error);
// The steps of taking a run back, each naming its file or folder.
std::string RestoredLine(const std::string& Path);
std::string RemovedLine(const std::string& Path);
std::string NotRestoredLine(const std::string& Path, const std::string& Reason);
std::string NotRemovedLine(const std::string& Path, const std::string& Reason);
// The closing line of a run taken back; Failures: the steps that failed.
std::string TakenBackLine(int Failures);
// A start found the journal of a run that did not finish in HostDir.
std::string UnfinishedRunLine(const std::string& HostDir);
// Taking back the last finished run: nothing recorded, values and files the user changed since,
// a set whose entries were put back one by one, and the closing line.
std::string NothingToUndoLine(const std::string& HostDir);
std::string ValueKeptLine(const std::string& Key, const std::string& Set);
std::string FileKeptLine(const std::string& Path);
std::string FolderKeptLine(const std::string& Path);
std::string ValuesRestoredLine(const std::string& Set);
std::string UndoneLine(int Failures);
// A finished run could not keep its program in its record or enter itself in the list of
// installed programs; Error names the file or key and the system's reason.
std::string NotRegisteredLine(const std::string& Error);
// An unattended run did not start: programs that use the host's files run (Names, separated by
// ", "), or did not close when asked.
std::string ProgramsRunningLine(const std::string& Names);
std::string ProgramsNotClosedLine(const std::string& Names);
