/*
 * Takes back the last finished run into a host folder, working from its journal record.
 * UndoLastRun first takes back any unfinished run and reads the journal. It refuses a damaged or
 * outside record and hands a valid finished one to TUndo. TUndo undoes the saved preference sets,
 * then the files, then the folders, each list from its last entry to its first, reporting every
 * step to the progress sink and counting failures. Afterwards the journal and the uninstall entry
 * go and the folders' times are restored.
 */
#include "install/UndoRun.h"

#include "common/Paths.h"
#include "common/SetupError.h"
#include "inistore/FileAccess.h"
#include "inistore/INIStringList.h"
#include "install/FileSearch.h"
#include "install/PreferenceValues.h"
#include "install/RunJournal.h"
#include "install/UninstallEntry.h"
#include "pack/ProgressTexts.h"

#include <windows.h>

#include <exception>

namespace {
class TUndo {
  public:
    TUndo(const std::string& HostDir, const TJournalRecord& Record, TProgressSink& Sink)
        : FHostDir(HostDir), FFolder(JournalFolder(HostDir)), FRecord(Record), FSink(Sink) {}

    int Run() {
        // Walking each list backwards undoes later steps before earlier ones; a set the run did
        // not mark Saved is left alone.
        for (std::size_t i = FRecord.Sets.size(); i-- > 0;)
            if (FRecord.Sets[i].Saved)
                UndoSet(i);
        for (std::size_t i = FRecord.Files.size(); i-- > 0;)
            UndoFile(i);
        // Folders come after files, so a folder emptied by removing its files can go; a folder
        // listed after another is tried before it.
        for (std::size_t i = FRecord.Folders.size(); i-- > 0;)
            UndoFolder(FRecord.Folders[i]);
        return FFailures;
    }

  private:
    std::string Copy(char Kind, std::size_t Index) const {
        // Kind 'f' and Index 3 give FFolder followed by "f3"; the index is the entry's position in
        // its own list of the record.
        return FFolder + Kind + std::to_string(Index);
    }

    void Failed(const std::string& Line) {
        FSink.ShowInfo(Line, false);
        ++FFailures;
    }

    // A set as the run saved it gets its old bytes back whole; a set changed since gets back
    // each value that it still holds as the run wrote it.
    void UndoSet(std::size_t Index) {
        const TJournalSet& set = FRecord.Sets[Index];
        try {
            const std::string current = ReadWholeFile(set.Path);
            // Only when the set's bytes equal the 'n' copy exactly does the 's' copy replace them
            // whole; any other content takes the value-by-value path below.
            if (current == ReadWholeFile(Copy('n', Index))) {
                ReplaceWholeFile(set.Path, ReadWholeFile(Copy('s', Index)));
                if (set.OldTime != 0)
                    SetLastWriteTime(set.Path, set.OldTime);
                FSink.ShowInfo(RestoredLine(set.Path), false);
                return;
            }
            // The current text is parsed so that single values can be compared and written back
            // without touching the rest of the file.
            TINIStringList ini;
            ini.SetText(current);
            const auto values = SectionValues(ini, kPreferencesSection);
            bool changed = false;
            for (const TJournalValue& value : set.Values) {
                const auto now = values.find(value.Key);
                // A value missing now, or differing from what the run wrote, is left as it is and
                // reported, not counted as a failure.
                if (now == values.end() || now->second != value.New) {
                    FSink.ShowInfo(ValueKeptLine(value.Key, set.Path), false);
                    continue;
                }
                if (value.Existed)
                    ini.WriteValue(value.Section, value.Key, TVariant(value.Old));
                else
                    ini.DeleteKey(value.Section, value.Key);
                changed = true;
            }
            // The file is written only when at least one value went back, so a set where every
            // value was kept stays untouched.
            if (changed) {
                ini.SaveToFile(set.Path);
                FSink.ShowInfo(ValuesRestoredLine(set.Path), false);
            }
        } catch (const std::exception& error) {
            // Any exception from reading, comparing or saving counts the whole set as one failure,
            // and the undo goes on.
            Failed(NotRestoredLine(set.Path, error.what()));
        }
    }

    void UndoFile(std::size_t Index) {
        const TJournalFile& file = FRecord.Files[Index];
        if (!file.Stamped || file.Locked)
            return; // the run did not put it there
        std::uint64_t size = 0, time = 0;
        // A file that is gone, or whose size or write time differs from the stamp in the record,
        // is kept so that changes made since are not lost.
        if (!FileStamp(file.Path, size, time) || size != file.Size || time != file.Time) {
            FSink.ShowInfo(FileKeptLine(file.Path), false);
            return;
        }
        if (file.Existed) {
            try {
                // A file the run replaced gets its 'f' copy back with the time it had before.
                RestoreFile(Copy('f', Index), file.Path, file.OldTime);
                FSink.ShowInfo(RestoredLine(file.Path), false);
            } catch (const std::exception& error) {
                Failed(NotRestoredLine(file.Path, error.what()));
            }
        } else if (DeleteFileA(file.Path.c_str())) {
            FSink.ShowInfo(RemovedLine(file.Path), false);
        } else {
            Failed(NotRemovedLine(file.Path, SysErrorMessage(GetLastError())));
        }
    }

    void UndoFolder(const std::string& Folder) {
        if (!DirectoryExists(Folder))
            return;
        if (RemoveDirectoryA(Folder.c_str())) {
            FSink.ShowInfo(RemovedLine(Folder), false);
            return;
        }
        // A folder that still holds something, such as files kept above, is reported as kept
        // rather than failed; only other errors count.
        const DWORD error = GetLastError();
        if (error == ERROR_DIR_NOT_EMPTY)
            FSink.ShowInfo(FolderKeptLine(Folder), false);
        else
            Failed(NotRemovedLine(Folder, SysErrorMessage(error)));
    }

    std::string FHostDir;
    std::string FFolder;
    const TJournalRecord& FRecord;
    TProgressSink& FSink;
    int FFailures = 0;
};
} // namespace

TUndoResult UndoLastRun(const TJournalRoots& Roots, TProgressSink& Sink,
                        const std::string& Program) {
    TUndoResult result;
    // Failures from taking back an unfinished run count toward the result even when no finished
    // record is found.
    result.Failures = TakeBackUnfinishedRun(Roots, Sink).Failures;
    TJournalRecord record;
    const TJournalRead read = ReadJournal(Roots, record);
    // A damaged record, or a finished one read as outside, goes to RefuseJournal before any change
    // is made; the header says this throws EJournalRefused.
    if (read.State == TJournalRead::Damaged ||
        (read.State == TJournalRead::Outside && record.Finished))
        RefuseJournal(Roots, read, Sink);
    // Any state but a valid, finished record means there is nothing to undo.
    if (read.State != TJournalRead::Valid || !record.Finished) {
        RemoveUninstallEntry(Roots.HostDir); // nothing left for it to start
        Sink.ShowInfo(NothingToUndoLine(RemoveBackslash(Roots.HostDir)), false);
        return result;
    }
    result.Found = true;
    result.Failures += TUndo(Roots.HostDir, record, Sink).Run();
    // The record has served; a second /UNDO finds nothing.
    if (!RemoveJournal(Roots.HostDir, IsUndoProgramOf(Program, Roots.HostDir) ? Program : ""))
        ++result.Failures;
    RemoveUninstallEntry(Roots.HostDir);
    // Folder times go back only after every file step, since removing or restoring files inside a
    // folder changes its time again.
    RestoreFolderTimes(record);
    Sink.ShowInfo(UndoneLine(result.Failures), false);
    return result;
}
