#pragma once
// The journal of an installation run: before its first change the run writes down what it will
// change, with the old bytes of every file and preference set it may replace, in a folder of its
// own inside the host folder (JournalFolder). Flushed before the first change, it lets the run,
// or the next start after a crash, put everything back; after a finished run it stays as the
// record of what the run did, until the next run or /UNDO.

#include "common/SetupError.h"
#include "install/JournalRecord.h"
#include "install/ProgressSink.h"

#include <string>
#include <unordered_map>
#include <vector>

class TINIStringList;

// The folder of the journal inside HostDir, with backslash.
std::string JournalFolder(const std::string& HostDir);

// What a run is about to change.
struct TJournalPlan {
    std::vector<std::string> Files;   // every file it will write
    std::vector<bool> InNewFolder;    // per file, if given: in a folder the run creates, so new
    std::vector<std::string> Folders; // the folders it will create, each after its parent
    std::vector<std::string> Sets;    // the preference sets it may save
};

// A record of an earlier run that is damaged or names what lies outside its folders: it is not
// acted on, and stays for a person to look at. Thrown after a line that names it.
class EJournalRefused : public ESetupError {
  public:
    using ESetupError::ESetupError;
};

class TRunJournal {
  public:
    // The journal of a run into Roots.HostDir; the run's sets lie there or in Roots.UserDataDir.
    explicit TRunJournal(TJournalRoots Roots);

    // Replaces any earlier journal of HostDir by the record of Plan: keeps the old bytes and
    // times of each file of Plan that exists and of each set, and the times of the folders the
    // run writes into, then writes the record in one flushed write. A file that another program
    // holds so that it cannot be read is listed in Locked instead. Throws ESetupError naming the
    // file and the system's reason, or a path of Plan that lies outside the roots; the host is
    // then untouched and the journal's folder gone.
    void Begin(const TJournalPlan& Plan);
    // The files of the plan that exist but another program holds so that their old bytes could
    // not be kept, with the system's error: the run must not replace them.
    const std::unordered_map<std::string, unsigned long>& Locked() const { return FLocked; }
    // Records that the run has finished: the files of the plan as they are now, and for each set
    // that was saved its new bytes and the values it changed (Saved[i] is set i's text as saved,
    // or null). Throws ESetupError as Begin does.
    void Finish(const std::vector<const TINIStringList*>& Saved);
    // As Finish, with the size and time of each file that the run put in place, by its path
    // (a file missing there was not written).
    template <typename TStamps>
    void Finish(const std::vector<const TINIStringList*>& Saved, const TStamps& Stamps) {
        for (TJournalFile& file : FRecord.Files) {
            const auto stamp = Stamps.find(file.Path);
            file.Stamped = stamp != Stamps.end();
            if (file.Stamped) {
                file.Size = stamp->second.Size;
                file.Time = stamp->second.Time;
            }
        }
        FinishSets(Saved);
    }
    // Notes that set Set (of the plan) has been saved: taking back restores only those.
    void SetSaved(std::size_t Set);
    // Takes the run back from its record: the sets their old bytes, then the files last to first
    // (added ones removed, replaced ones their old bytes), then the folders it created. One
    // progress line per step taken and per step failed, then the closing line. Removes the
    // journal when nothing failed. Returns the steps that failed.
    int TakeBack(TProgressSink& Sink);

  private:
    void FinishSets(const std::vector<const TINIStringList*>& Saved);

    TJournalRoots FRoots;
    std::string FFolder;
    TJournalRecord FRecord;
    std::unordered_map<std::string, unsigned long> FLocked;
};

// What ReadJournal found in a host folder.
struct TJournalRead {
    enum TState { None, Valid, Damaged, Outside } State = None;
    std::string OutsidePath; // with Outside: the first entry that lies outside the roots
};
// Reads the journal of Roots.HostDir with its names joined to Roots. Outside too where a name
// leads through a reparse point (a link or junction) below its root, or the journal's folder
// is one; then Record's paths are not to be acted on, only Record.Finished is told.
TJournalRead ReadJournal(const TJournalRoots& Roots, TJournalRecord& Record);
// Writes the line that refuses the record of Roots.HostDir, as Read found it, and throws
// EJournalRefused with that line.
[[noreturn]] void RefuseJournal(const TJournalRoots& Roots, const TJournalRead& Read,
                                TProgressSink& Sink);
// Removes the journal of HostDir and its folder; false when something of it stays. A journal
// folder that is a reparse point is not entered. Keep, a file of the folder, stays with the
// folder: the running program, which cannot remove its own file.
bool RemoveJournal(const std::string& HostDir, const std::string& Keep = "");

// What TakeBackUnfinishedRun found and did.
struct TUnfinishedRun {
    bool Found = false; // HostDir held the journal of a run that did not finish
    int Failures = 0;   // steps of taking it back that failed (its journal then stays)
};
// Takes back a run into Roots.HostDir that did not finish (killed, or the power lost), with a
// first line saying so. Without one, no line and nothing Found. A record that may not be acted
// on (damaged, or naming what lies outside Roots) is refused before any change: RefuseJournal.
TUnfinishedRun TakeBackUnfinishedRun(const TJournalRoots& Roots, TProgressSink& Sink);

// Size and last-write time of a file; false when it is missing or no file.
bool FileStamp(const std::string& Path, std::uint64_t& Size, std::uint64_t& Time);
// True when both files can be read and hold the same bytes.
bool SameFileBytes(const std::string& A, const std::string& B);
// Gives the folders of Record that still exist their last-write times from before the run.
void RestoreFolderTimes(const TJournalRecord& Record);
// Sets the last-write time of a file or folder; false when that fails.
bool SetLastWriteTime(const std::string& Path, std::uint64_t Time);
// Makes Target hold the bytes of Source in one step (through Target's temporary name), with
// the last-write time Time (none where 0). Throws ESetupError naming Target and the system's
// reason.
void RestoreFile(const std::string& Source, const std::string& Target, std::uint64_t Time = 0);
