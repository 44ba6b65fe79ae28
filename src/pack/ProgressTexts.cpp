/*
 * Builds the English lines that a run shows or logs. Each public function picks one template from
 * kTexts and fills its %1 to %3 placeholders through Format. A few choose between two templates:
 * by whether a value is empty, whether a folder exists, or whether a failure count is zero.
 * SetupIniReadLine may also append a note about UTF-16 text. The constant template table is the
 * only state they share.
 */
#include "pack/ProgressTexts.h"

namespace {
// Every template is a default member initialiser, so the single constant instance below carries
// the whole table; %1, %2 and %3 mark where Format puts its arguments.
struct TTexts {
    const char* CopyFailed = "Could not copy \"%1\": %2";
    const char* RefusedItem = "Refused \"%1\": the path leaves the language pack's folder.";
    const char* RefusedPreferenceFile =
        "Refused preference file \"%1\": the path leaves the language pack's folder.";
    const char* SetNotRead = "Preference set left unchanged: %1";
    const char* PreferenceFileNotRead = "Preference file not applied: %1";
    const char* PreferenceFileWithoutSection =
        "Preference file \"%1\" has no [Preferences] section: nothing applied.";
    const char* SetNotSaved = "Preference set not saved: %1";
    const char* SetupIniRead = "Read \"%1\": %2 line(s), DataDir \"%3\".";
    const char* SetupIniReadNoDataDir = "Read \"%1\": %2 line(s), no DataDir entry: the "
                                        "language file is looked for beside Setup.exe.";
    // Starts with a space because it is appended directly after a SetupIniRead or
    // SetupIniReadNoDataDir line.
    const char* SetupIniUtf16 = " It is UTF-16 text, which reads as no entries: save it as "
                                "ANSI or UTF-8.";
    const char* SearchNoFolder = "Looked for \"%1\": the folder does not exist.";
    const char* SearchNoMatch = "Looked for \"%1\": no file matches (hidden and system files "
                                "and folders do not count).";
    const char* LanguageFileUnread = "Could not read the language file \"%1\".";
    const char* LanguageFileEmpty = "The language file \"%1\" gives neither a language name nor "
                                    "any item: it is damaged, or no language file.";
    const char* FailureSummary = "Installed with errors: %1 file(s) or folder(s) not copied, "
                                 "%2 preference set(s) not changed, %3 preference file(s) not "
                                 "applied.";
    const char* LanguageEntrySkipped =
        "Language entry not written: \"%1\" is not in the Tessaly folder.";
    const char* LanguageFileNotInPlace = "Language entry not written: \"%1\" is not the language "
                                         "file of this pack, which could not be put in place.";
    const char* LanguageFileCutShort =
        "The language file \"%1\" is cut short: texts of its last item are missing.";
    const char* RecordDamaged = "The record of an earlier installation, \"%1\", is damaged. "
                                "Nothing was changed; the record is left for you to look at.";
    const char* RecordOutside = "The record of an earlier installation, \"%1\", names \"%2\", "
                                "which lies outside its folder. Nothing was changed; the record "
                                "is left for you to look at.";
    const char* JournalNotWritten = "Nothing was installed: the journal of the run could not be "
                                    "written. %1";
    const char* Restored = "Restored \"%1\"";
    const char* Removed = "Removed \"%1\"";
    const char* NotRestored = "Could not restore \"%1\": %2";
    const char* NotRemoved = "Could not remove \"%1\": %2";
    const char* TakenBack = "The installation was taken back.";
    const char* TakenBackWithFailures = "The installation was taken back, but %1 step(s) failed.";
    const char* UnfinishedRunFound =
        "An earlier installation into \"%1\" did not finish; taking it back.";
    const char* NothingToUndo = "There is no installation in \"%1\" to take back.";
    const char* ValueKept = "Kept \"%1\" of preference set \"%2\": changed since the installation.";
    const char* FileKept = "Left \"%1\" alone: changed since the installation.";
    const char* FolderKept = "Left folder \"%1\" alone: it is not empty.";
    const char* ValuesRestored = "Restored the installation's entries of \"%1\"";
    const char* NotRegistered = "Not entered in the list of installed apps: %1";
    const char* ProgramsRunning = "Nothing was changed: these programs use the Tessaly folder's "
                                  "files: %1. Close them, or start Setup with /CLOSEAPPLICATIONS.";
    const char* ProgramsNotClosed = "Nothing was changed: these programs did not close: %1.";
    const char* Undone = "The last installation was taken back.";
    const char* UndoneWithFailures = "The last installation was taken back, but %1 step(s) failed.";
};
// The only instance; every function below reads its templates from it.
const TTexts kTexts;

// Replaces %1, %2, %3 in Format; the arguments are inserted as they are.
std::string Format(const char* Format, const std::string& A1, const std::string& A2 = {},
                   const std::string& A3 = {}) {
    // Walks the template once. A percent sign followed by 1, 2 or 3 is replaced and the digit
    // skipped; any other percent sign is copied. For "Could not copy \"%1\": %2" with "a.txt" and
    // "denied" the result is: Could not copy "a.txt": denied.
    std::string result;
    for (const char* p = Format; *p != '\0'; ++p) {
        // When p is the last character, p[1] reads the terminating zero, so a trailing percent
        // sign is copied.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '3') {
            // An argument that is not given defaults to empty, so its placeholder vanishes from
            // the line.
            result += p[1] == '1' ? A1 : p[1] == '2' ? A2 : A3;
            ++p;
        } else {
            result += *p;
        }
    }
    return result;
}
} // namespace

// Each wrapper passes its arguments to one fixed template, in the order of %1, %2 and %3 in it.
std::string CopyFailedLine(const std::string& Path, const std::string& Reason) {
    return Format(kTexts.CopyFailed, Path, Reason);
}
std::string RefusedItemLine(const std::string& Item) {
    return Format(kTexts.RefusedItem, Item);
}
std::string RefusedPreferenceFileLine(const std::string& Name) {
    return Format(kTexts.RefusedPreferenceFile, Name);
}
std::string SetNotReadLine(const std::string& Error) {
    return Format(kTexts.SetNotRead, Error);
}
std::string PreferenceFileNotReadLine(const std::string& Error) {
    return Format(kTexts.PreferenceFileNotRead, Error);
}
std::string PreferenceFileWithoutSectionLine(const std::string& Path) {
    return Format(kTexts.PreferenceFileWithoutSection, Path);
}
std::string SetNotSavedLine(const std::string& Error) {
    return Format(kTexts.SetNotSaved, Error);
}
std::string SetupIniReadLine(const std::string& Path, int Lines, const std::string& DataDir,
                             bool Utf16) {
    // An empty DataDir selects the template saying the language file is looked for beside
    // Setup.exe. With "setup.ini", 12 and "Data\" the line reads: Read "setup.ini": 12 line(s),
    // DataDir "Data\".
    std::string line = DataDir.empty()
                           ? Format(kTexts.SetupIniReadNoDataDir, Path, std::to_string(Lines))
                           : Format(kTexts.SetupIniRead, Path, std::to_string(Lines), DataDir);
    // The UTF-16 note is appended after formatting, so its text is never scanned for placeholders.
    return Utf16 ? line + kTexts.SetupIniUtf16 : line;
}
std::string LanguageFileSearchLine(const std::string& Pattern, bool FolderExists) {
    // A missing folder and a folder without a matching file get different explanations; Pattern is
    // %1 in both.
    return Format(FolderExists ? kTexts.SearchNoMatch : kTexts.SearchNoFolder, Pattern);
}
std::string LanguageFileUnreadLine(const std::string& Path) {
    return Format(kTexts.LanguageFileUnread, Path);
}
std::string LanguageFileEmptyLine(const std::string& Path) {
    return Format(kTexts.LanguageFileEmpty, Path);
}
std::string FailureSummaryLine(int FilesNotCopied, int SetsFailed, int PreferenceFilesFailed) {
    // The three counts keep a fixed order: files or folders not copied, sets not changed,
    // preference files not applied. For 2, 0 and 1 the line reports them in that order.
    return Format(kTexts.FailureSummary, std::to_string(FilesNotCopied), std::to_string(SetsFailed),
                  std::to_string(PreferenceFilesFailed));
}
std::string LanguageEntrySkippedLine(const std::string& Path) {
    return Format(kTexts.LanguageEntrySkipped, Path);
}
std::string LanguageFileNotInPlaceLine(const std::string& Path) {
    return Format(kTexts.LanguageFileNotInPlace, Path);
}
std::string LanguageFileCutShortLine(const std::string& Path) {
    return Format(kTexts.LanguageFileCutShort, Path);
}
std::string RecordRefusedLine(const std::string& Record, const std::string& Outside) {
    // An empty Outside means the record itself is damaged; otherwise it names the path outside the
    // record's folder as %2.
    return Outside.empty() ? Format(kTexts.RecordDamaged, Record)
                           : Format(kTexts.RecordOutside, Record, Outside);
}
// Error follows the fixed sentence after one space.
std::string JournalNotWrittenLine(const std::string& Error) {
    return Format(kTexts.JournalNotWritten, Error);
}
std::string RestoredLine(const std::string& Path) {
    return Format(kTexts.Restored, Path);
}
std::string RemovedLine(const std::string& Path) {
    return Format(kTexts.Removed, Path);
}
std::string NotRestoredLine(const std::string& Path, const std::string& Reason) {
    return Format(kTexts.NotRestored, Path, Reason);
}
std::string NotRemovedLine(const std::string& Path, const std::string& Reason) {
    return Format(kTexts.NotRemoved, Path, Reason);
}
std::string TakenBackLine(int Failures) {
    // Zero returns the template unformatted, since it holds no placeholder; any other count, a
    // negative one included, selects the variant with %1.
    return Failures == 0 ? kTexts.TakenBack
                         : Format(kTexts.TakenBackWithFailures, std::to_string(Failures));
}
std::string UnfinishedRunLine(const std::string& HostDir) {
    return Format(kTexts.UnfinishedRunFound, HostDir);
}
std::string NothingToUndoLine(const std::string& HostDir) {
    return Format(kTexts.NothingToUndo, HostDir);
}
// Key goes into %1 and the set's name into %2.
std::string ValueKeptLine(const std::string& Key, const std::string& Set) {
    return Format(kTexts.ValueKept, Key, Set);
}
std::string FileKeptLine(const std::string& Path) {
    return Format(kTexts.FileKept, Path);
}
std::string FolderKeptLine(const std::string& Path) {
    return Format(kTexts.FolderKept, Path);
}
std::string ValuesRestoredLine(const std::string& Set) {
    return Format(kTexts.ValuesRestored, Set);
}
std::string UndoneLine(int Failures) {
    // Makes the same choice as TakenBackLine, with the templates about the last installation
    // instead of the current run.
    return Failures == 0 ? kTexts.Undone
                         : Format(kTexts.UndoneWithFailures, std::to_string(Failures));
}
std::string NotRegisteredLine(const std::string& Error) {
    return Format(kTexts.NotRegistered, Error);
}
// Names is inserted as one string, so the caller joins the program names itself.
std::string ProgramsRunningLine(const std::string& Names) {
    return Format(kTexts.ProgramsRunning, Names);
}
std::string ProgramsNotClosedLine(const std::string& Names) {
    return Format(kTexts.ProgramsNotClosed, Names);
}
