/*
 * Keeps the journal that lets an installation run be taken back. Begin records the plan, copies
 * the old bytes of existing files and sets into the journal folder inside the host folder, and
 * writes the record last, before the run changes anything. SetSaved marks each set the run writes,
 * and Finish stamps the files, keeps the saved sets' new bytes and marks the record finished.
 * TakeBack undoes the run from the record in memory. At the next start, TakeBackUnfinishedRun
 * reads the record from disk and refuses it if it is damaged or reaches outside the roots, or
 * through a link or junction.
 */
#include "install/RunJournal.h"

#include "common/FileHandle.h"
#include "common/Paths.h"
#include "common/SetupError.h"
#include "inistore/FileAccess.h"
#include "inistore/INIStringList.h"
#include "install/FileSearch.h"
#include "install/ItemCopier.h"
#include "install/PreferenceValues.h"
#include "pack/ProgressTexts.h"

#include <windows.h>

#include <exception>

namespace {
// The record file lies in the journal folder beside the copies that CopyName names.
constexpr const char* kRecordName = "journal";

// The journal's copies: old bytes of file i ("f<i>") and of set i ("s<i>"), new bytes of a
// saved set ("n<i>").
std::string CopyName(const std::string& Folder, char Kind, std::size_t Index) {
    // Folder ends with a backslash (see JournalFolder), so index 3 of kind 'f' gives
    // "...\SetupJournal\f3".
    return Folder + Kind + std::to_string(Index);
}

[[noreturn]] void Fail(const char* What, const std::string& Path, unsigned long Code) {
    const std::string text = std::string(What) + " \"" + Path + "\". " + SysErrorMessage(Code);
    // Set after the message is built, so the calls in between cannot overwrite it; Begin reads it
    // back through LastSystemError to tell a locked file apart.
    SetLastError(Code); // for a caller that tells the reasons apart
    throw ESetupError(text);
}

// Copies Source to Target and forces Target's bytes to the disk.
void CopyFlushed(const std::string& Source, const std::string& Target) {
    // FALSE lets CopyFileA overwrite a copy of the same name. The copy is then reopened and
    // flushed, so its bytes are on disk before the record that names it is written.
    if (!CopyFileA(Source.c_str(), Target.c_str(), FALSE))
        Fail("Cannot copy file", Source, GetLastError());
    const THandle file(
        CreateFileA(Target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.Valid() || !FlushFileBuffers(file.Get()))
        Fail("Cannot create file", Target, GetLastError());
}

bool IsReparsePoint(const std::string& Path) {
    const DWORD attributes = GetFileAttributesA(Path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// True when Path, below Root, leads through a link or junction: a record's name must not
// reach out of its folder that way.
bool ThroughReparsePoint(const std::string& Root, const std::string& Path) {
    const std::string root = AddBackslash(Root);
    // The search starts after the root, so the root's own path is not tested. Example: for root
    // "C:\H" and "C:\H\a\b.txt", "C:\H\a" is tested first and then "C:\H\a\b.txt" itself.
    for (std::size_t end = Path.find('\\', root.size()); end != std::string::npos;
         end = Path.find('\\', end + 1))
        if (IsReparsePoint(Path.substr(0, end)))
            return true;
    return IsReparsePoint(Path);
}

bool StartsWithFolder(const std::string& Path, const std::string& Folder) {
    const std::string folder = AddBackslash(Folder);
    // Compares the folder's length of Path with the folder plus a backslash, ignoring case, with
    // the invariant locale; an empty folder matches nothing.
    return !folder.empty() && Path.size() >= folder.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, Path.c_str(),
                          static_cast<int>(folder.size()), folder.c_str(),
                          static_cast<int>(folder.size())) == CSTR_EQUAL;
}

// The first name of Record that leads through a reparse point; "" when none does.
std::string ReparsedName(const TJournalRoots& Roots, const TJournalRecord& Record) {
    const auto through = [&Roots](const std::string& Path) {
        // Decoding has already placed every name inside one of the two roots, so a name outside
        // the host folder is checked below UserDataDir.
        const bool inHost = StartsWithFolder(Path, Roots.HostDir);
        return ThroughReparsePoint(inHost ? Roots.HostDir : Roots.UserDataDir, Path);
    };
    for (const std::string& folder : Record.Folders)
        if (through(folder))
            return folder;
    for (const TJournalFolderTime& folder : Record.FolderTimes)
        if (through(folder.Path))
            return folder.Path;
    for (const TJournalFile& file : Record.Files)
        if (through(file.Path))
            return file.Path;
    for (const TJournalSet& set : Record.Sets)
        if (through(set.Path))
            return set.Path;
    return {};
}

bool FolderTime(const std::string& Path, std::uint64_t& Time) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    // FILETIME as one 64-bit value: the high half is shifted up 32 bits and OR-ed with the low
    // half.
    Time = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
    return true;
}

bool IsFile(const std::string& Path) {
    const DWORD attributes = GetFileAttributesA(Path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A file that cannot be read counts as different, with Readable set to false.
bool SameBytes(const std::string& Path, const std::string& Bytes, bool& Readable) {
    try {
        const std::string current = ReadWholeFile(Path);
        Readable = true;
        return current == Bytes;
    } catch (const std::exception&) {
        Readable = false;
        return false;
    }
}

// Runs one step of taking back: its line, or the line of its failure, which is counted.
class TTakeBackSteps {
  public:
    explicit TTakeBackSteps(TProgressSink& Sink) : FSink(Sink) {}
    TProgressSink& Sink() { return FSink; }
    int Failures() const { return FFailures; }

    // Each step shows its own line; a step that fails shows the failure line and adds one to
    // Failures.
    void Remove(const std::string& Path) {
        if (DeleteFileA(Path.c_str()))
            FSink.ShowInfo(RemovedLine(Path), false);
        else
            Failed(NotRemovedLine(Path, SysErrorMessage(GetLastError())));
    }
    void RemoveFolder(const std::string& Path) {
        if (RemoveDirectoryA(Path.c_str()))
            FSink.ShowInfo(RemovedLine(Path), false);
        else
            Failed(NotRemovedLine(Path, SysErrorMessage(GetLastError())));
    }
    void RestoreFrom(const std::string& Copy, const std::string& Path, std::uint64_t Time) {
        try {
            RestoreFile(Copy, Path, Time);
            FSink.ShowInfo(RestoredLine(Path), false);
        } catch (const std::exception& error) {
            Failed(NotRestoredLine(Path, error.what()));
        }
    }
    void RestoreBytes(const std::string& Bytes, const std::string& Path, std::uint64_t Time) {
        try {
            ReplaceWholeFile(Path, Bytes);
            if (Time != 0)
                SetLastWriteTime(Path, Time);
            FSink.ShowInfo(RestoredLine(Path), false);
        } catch (const std::exception& error) {
            Failed(NotRestoredLine(Path, error.what()));
        }
    }
    void Failed(const std::string& Line) {
        FSink.ShowInfo(Line, false);
        ++FFailures;
    }
    // A temporary file that a copy or save cut short left beside Path.
    void RemoveLeftover(const std::string& Path) {
        // TemporaryFileName is also the name RestoreFile copies to before moving over the target.
        const std::string temporary = TemporaryFileName(Path);
        if (IsFile(temporary))
            Remove(temporary);
    }

  private:
    TProgressSink& FSink;
    int FFailures = 0;
};

// Puts back everything the record says the run was about to change; the record's own folder
// holds the old bytes.
// With OnlySaved (the run itself, which knows), only the sets it saved are put back; after a
// crash every set that differs from its old bytes is.
int TakeBackRecord(const std::string& HostDir, const TJournalRecord& Record, bool OnlySaved,
                   TProgressSink& Sink) {
    // Old bytes and times come back alike, so a host taken back looks as it did before.
    const std::string folder = JournalFolder(HostDir);
    // Steps run in reverse of the run's order: sets, then files, then folders, each list from its
    // end. Folders are listed parent first, so children go before their parents.
    TTakeBackSteps steps(Sink);
    // Counts down from size-1 to 0, and does not run at all when size is 0.
    for (std::size_t i = Record.Sets.size(); i-- > 0;) {
        const std::string& path = Record.Sets[i].Path;
        // A leftover is removed even for a set that was not saved, since a save cut short may have
        // left one.
        steps.RemoveLeftover(path);
        if (OnlySaved && !Record.Sets[i].Saved)
            continue;
        std::string old;
        try {
            old = ReadWholeFile(CopyName(folder, 's', i));
        } catch (const std::exception& error) {
            steps.Failed(NotRestoredLine(path, error.what()));
            continue;
        }
        bool readable = false;
        // Bytes are restored only where they differ, and the set's old last-write time goes back
        // with them.
        if (!SameBytes(path, old, readable))
            steps.RestoreBytes(old, path, Record.Sets[i].OldTime);
    }
    for (std::size_t i = Record.Files.size(); i-- > 0;) {
        const TJournalFile& file = Record.Files[i];
        steps.RemoveLeftover(file.Path);
        // A locked file was never copied or replaced, so there is nothing to put back.
        if (file.Locked)
            continue;
        if (file.Existed) {
            const std::string copy = CopyName(folder, 'f', i);
            if (!SameFileBytes(copy, file.Path))
                steps.RestoreFrom(copy, file.Path, file.OldTime);
        } else if (IsFile(file.Path)) {
            steps.Remove(file.Path);
        }
    }
    for (std::size_t i = Record.Folders.size(); i-- > 0;)
        if (DirectoryExists(Record.Folders[i]))
            steps.RemoveFolder(Record.Folders[i]);
    Sink.ShowInfo(TakenBackLine(steps.Failures()), false);
    // A journal whose taking back failed stays, so that the next start tries again.
    if (steps.Failures() == 0)
        RemoveJournal(HostDir);
    // Folder times are restored last, after the journal is removed, because each deletion and
    // restore above changes the last-write time of its parent folder.
    RestoreFolderTimes(Record);
    return steps.Failures();
}
} // namespace

std::string JournalFolder(const std::string& HostDir) {
    // Example: "C:\Host" gives "C:\Host\SetupJournal\".
    return AddBackslash(AddBackslash(HostDir) + kJournalFolderName);
}

// False for a missing path or a folder. Size and Time are built from their two 32-bit halves.
bool FileStamp(const std::string& Path, std::uint64_t& Size, std::uint64_t& Time) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    Size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    Time = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
    return true;
}

bool SameFileBytes(const std::string& A, const std::string& B) {
    // Both files are opened for reading with read sharing only; if either cannot be opened, or the
    // sizes differ, the files count as different.
    const THandle a(CreateFileA(A.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    const THandle b(CreateFileA(B.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER sizeA{}, sizeB{};
    if (!a.Valid() || !b.Valid() || !GetFileSizeEx(a.Get(), &sizeA) ||
        !GetFileSizeEx(b.Get(), &sizeB) || sizeA.QuadPart != sizeB.QuadPart)
        return false;
    std::string bufferA(1 << 16, '\0'), bufferB(1 << 16, '\0');
    // Reads both files in 64 KiB blocks. A short read on one side only is a difference, and two
    // empty reads mean both files ended equal.
    for (;;) {
        DWORD readA = 0, readB = 0;
        if (!ReadFile(a.Get(), bufferA.data(), static_cast<DWORD>(bufferA.size()), &readA,
                      nullptr) ||
            !ReadFile(b.Get(), bufferB.data(), static_cast<DWORD>(bufferB.size()), &readB,
                      nullptr) ||
            readA != readB)
            return false;
        if (readA == 0)
            return true;
        if (bufferA.compare(0, readA, bufferB, 0, readB) != 0)
            return false;
    }
}

bool SetLastWriteTime(const std::string& Path, std::uint64_t Time) {
    // Folders open only with backup semantics.
    const THandle file(CreateFileA(Path.c_str(), FILE_WRITE_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // Time is split back into the FILETIME low and high halves.
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(Time);
    time.dwHighDateTime = static_cast<DWORD>(Time >> 32);
    return file.Valid() && SetFileTime(file.Get(), nullptr, nullptr, &time);
}

void RestoreFolderTimes(const TJournalRecord& Record) {
    for (const TJournalFolderTime& folder : Record.FolderTimes)
        if (DirectoryExists(folder.Path))
            SetLastWriteTime(folder.Path, folder.Time);
}

void RestoreFile(const std::string& Source, const std::string& Target, std::uint64_t Time) {
    // The source is copied beside Target and then moved over it, so Target holds either its old
    // bytes or the whole restored file. Time 0, as in a record without OldTime, leaves the copy's
    // time as it is.
    const std::string temporary = TemporaryFileName(Target);
    if (!CopyFileA(Source.c_str(), temporary.c_str(), FALSE))
        Fail("Cannot create file", Target, GetLastError());
    if (Time != 0)
        SetLastWriteTime(temporary, Time);
    if (!MoveFileExA(temporary.c_str(), Target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // The move's error is read before DeleteFileA can replace it.
        const DWORD error = GetLastError();
        DeleteFileA(temporary.c_str());
        Fail("Cannot create file", Target, error);
    }
}

TJournalRead ReadJournal(const TJournalRoots& Roots, TJournalRecord& Record) {
    const std::string folder = JournalFolder(Roots.HostDir);
    TJournalRead read;
    // A journal folder that is a link or junction is refused before anything is read through it.
    if (IsReparsePoint(RemoveBackslash(folder))) {
        read.State = TJournalRead::Outside;
        read.OutsidePath = RemoveBackslash(folder);
        return read;
    }
    const std::string path = folder + kRecordName;
    // A missing record returns the default-constructed result. Any other attribute error falls
    // through, and the read that follows fails as Damaged.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return read;
    }
    // A record that is there but cannot be read is no record to act on either.
    read.State = TJournalRead::Damaged;
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const std::exception&) {
        return read;
    }
    // DecodeJournal fills OutsidePath with the first name that lies outside the roots. Only when
    // there is none are the names checked for links and junctions.
    if (!DecodeJournal(bytes, Roots, Record, read.OutsidePath))
        return read;
    if (read.OutsidePath.empty())
        read.OutsidePath = ReparsedName(Roots, Record);
    read.State = read.OutsidePath.empty() ? TJournalRead::Valid : TJournalRead::Outside;
    return read;
}

void RefuseJournal(const TJournalRoots& Roots, const TJournalRead& Read, TProgressSink& Sink) {
    // An Outside refusal names the offending path; a Damaged one passes an empty string. The line
    // is shown and then thrown as EJournalRefused.
    const std::string line =
        RecordRefusedLine(JournalFolder(Roots.HostDir) + kRecordName,
                          Read.State == TJournalRead::Outside ? Read.OutsidePath : std::string());
    Sink.ShowInfo(line, false);
    throw EJournalRefused(line);
}

bool RemoveJournal(const std::string& HostDir, const std::string& Keep) {
    const std::string folder = JournalFolder(HostDir);
    // No journal folder means there is nothing to remove.
    if (!DirectoryExists(folder))
        return true;
    // Its files are not deleted through a link or junction, and false is returned.
    if (IsReparsePoint(RemoveBackslash(folder)))
        return false; // its files lie elsewhere
    // The record first: without it the copies mean nothing, so a crash in between is harmless.
    DeleteFileA((folder + kRecordName).c_str());
    std::vector<std::string> names;
    bool kept = false;
    // Subfolders are passed over, so a journal folder holding one keeps the folder itself and
    // returns false.
    for (TFileSearch search(folder + "*"); search.Found(); search.Next()) {
        if (search.IsFolder())
            continue;
        // Keep is compared as a whole path, ignoring case; a kept file leaves the folder in place.
        if (!Keep.empty() &&
            CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, (folder + search.Name()).c_str(), -1,
                           Keep.c_str(), -1) == CSTR_EQUAL)
            kept = true;
        else
            names.push_back(search.Name());
    }
    bool removed = true;
    for (const std::string& name : names)
        removed = DeleteFileA((folder + name).c_str()) && removed;
    return kept ? removed : RemoveDirectoryA(RemoveBackslash(folder).c_str()) != 0;
}

TUnfinishedRun TakeBackUnfinishedRun(const TJournalRoots& Roots, TProgressSink& Sink) {
    TJournalRecord record;
    const TJournalRead read = ReadJournal(Roots, record);
    // With no record, any copies left mean the run stopped before its first change, so they are
    // only deleted.
    if (read.State == TJournalRead::None) {
        // Copies without a record: the run stopped before its first change.
        RemoveJournal(Roots.HostDir);
        return {};
    }
    // A damaged record is refused before Finished is looked at, because its Finished flag cannot
    // be trusted.
    if (read.State == TJournalRead::Damaged)
        RefuseJournal(Roots, read, Sink);
    // A finished record is only replaced by the next run, never acted on by it.
    if (record.Finished)
        return {};
    // An outside record is refused only when it is unfinished; a finished one is left alone even
    // if it names paths outside the roots.
    if (read.State == TJournalRead::Outside)
        RefuseJournal(Roots, read, Sink);
    Sink.ShowInfo(UnfinishedRunLine(RemoveBackslash(Roots.HostDir)), false);
    // The flag says a run was taken back, and the count says how many steps of it failed.
    return {true, TakeBackRecord(Roots.HostDir, record, false, Sink)};
}

TRunJournal::TRunJournal(TJournalRoots Roots)
    : FRoots(std::move(Roots)), FFolder(JournalFolder(FRoots.HostDir)) {}

void TRunJournal::Begin(const TJournalPlan& Plan) {
    // Refused before anything is written into the journal folder.
    if (IsReparsePoint(RemoveBackslash(FFolder)))
        throw ESetupError("\"" + RemoveBackslash(FFolder) +
                          "\" is a link to another place; the journal is not written through it.");
    // Removes the journal of any earlier run, finished or not, so that each journal holds a single
    // run.
    RemoveJournal(FRoots.HostDir);
    FRecord = TJournalRecord();
    FLocked.clear();
    FRecord.Folders = Plan.Folders;
    FRecord.Files.resize(Plan.Files.size());
    for (std::size_t i = 0; i < Plan.Files.size(); ++i)
        FRecord.Files[i].Path = Plan.Files[i];
    FRecord.Sets.resize(Plan.Sets.size());
    for (std::size_t i = 0; i < Plan.Sets.size(); ++i)
        FRecord.Sets[i].Path = Plan.Sets[i];
    // The folders that the copies and saves write into, as they were: a run taken back leaves
    // their times as it found them.
    std::vector<std::string> parents;
    for (const std::string& path : Plan.Files)
        parents.push_back(RemoveBackslash(ExtractFilePath(path)));
    for (const std::string& path : Plan.Sets)
        parents.push_back(RemoveBackslash(ExtractFilePath(path)));
    for (const std::string& path : Plan.Folders)
        parents.push_back(RemoveBackslash(ExtractFilePath(RemoveBackslash(path))));
    std::unordered_map<std::string, bool> seen;
    for (const std::string& parent : parents) {
        std::uint64_t time = 0;
        if (seen.emplace(parent, true).second && FolderTime(parent, time))
            FRecord.FolderTimes.push_back({parent, time});
    }
    // Throws before anything is kept when the plan names what the record cannot.
    EncodeJournal(FRecord, FRoots);
    try {
        // A journal folder that is already there is accepted.
        if (!CreateDirectoryA(RemoveBackslash(FFolder).c_str(), nullptr) &&
            !DirectoryExists(FFolder))
            Fail("Cannot create folder", RemoveBackslash(FFolder), GetLastError());
        for (std::size_t i = 0; i < Plan.Files.size(); ++i) {
            TJournalFile& file = FRecord.Files[i];
            // A file in a folder that the run creates cannot exist yet.
            const bool inNewFolder = i < Plan.InNewFolder.size() && Plan.InNewFolder[i];
            std::uint64_t size = 0;
            file.Existed = !inNewFolder && FileStamp(file.Path, size, file.OldTime);
            if (file.Existed) {
                try {
                    CopyFlushed(file.Path, CopyName(FFolder, 'f', i));
                } catch (const ESetupError&) {
                    // Held open by another program: it cannot be kept, so it is not replaced.
                    const unsigned long error = LastSystemError();
                    // Only sharing, lock and access errors mark the file Locked, and FLocked maps
                    // its path to that error. Any other error aborts Begin.
                    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION &&
                        error != ERROR_ACCESS_DENIED)
                        throw;
                    file.Locked = true;
                    FLocked.emplace(file.Path, error);
                }
            }
        }
        for (std::size_t i = 0; i < Plan.Sets.size(); ++i) {
            std::uint64_t size = 0;
            // A failed stamp leaves OldTime at 0, and RestoreBytes then leaves the time alone.
            FileStamp(Plan.Sets[i], size, FRecord.Sets[i].OldTime);
            ReplaceWholeFile(CopyName(FFolder, 's', i), ReadWholeFile(Plan.Sets[i]));
        }
        // The record goes last, so a record on disk has all its copies. Any exception removes the
        // whole journal before it is rethrown.
        ReplaceWholeFile(FFolder + kRecordName, EncodeJournal(FRecord, FRoots));
    } catch (...) {
        RemoveJournal(FRoots.HostDir);
        throw;
    }
}

void TRunJournal::Finish(const std::vector<const TINIStringList*>& Saved) {
    // Stamped is false for a file that is gone or that is now a folder.
    for (TJournalFile& file : FRecord.Files)
        file.Stamped = FileStamp(file.Path, file.Size, file.Time);
    FinishSets(Saved);
}

void TRunJournal::FinishSets(const std::vector<const TINIStringList*>& Saved) {
    // Saved runs parallel to Sets. A null entry marks a set as not saved, and sets past the end of
    // Saved keep their Saved flag.
    for (std::size_t i = 0; i < FRecord.Sets.size() && i < Saved.size(); ++i) {
        if (Saved[i] == nullptr) {
            FRecord.Sets[i].Saved = false;
            continue;
        }
        TJournalSet& set = FRecord.Sets[i];
        const std::string text = Saved[i]->Text();
        // The new bytes are kept as 'n<i>'; the changed values are found by comparing them with
        // the old copy 's<i>' that Begin wrote.
        ReplaceWholeFile(CopyName(FFolder, 'n', i), text);
        TINIStringList old;
        old.SetText(ReadWholeFile(CopyName(FFolder, 's', i)));
        set.Values = ChangedPreferenceValues(old, *Saved[i]);
        set.Saved = true;
    }
    // The rewritten record marks the run finished, and TakeBackUnfinishedRun leaves a finished
    // record alone.
    FRecord.Finished = true;
    ReplaceWholeFile(FFolder + kRecordName, EncodeJournal(FRecord, FRoots));
}

void TRunJournal::SetSaved(std::size_t Set) {
    // The at() call throws for an index outside the record's sets. A set marked here is restored
    // by TakeBack.
    FRecord.Sets.at(Set).Saved = true;
}

int TRunJournal::TakeBack(TProgressSink& Sink) {
    // Uses the record in memory with OnlySaved true, so only the sets marked as saved are
    // restored.
    return TakeBackRecord(FRoots.HostDir, FRecord, true, Sink);
}
