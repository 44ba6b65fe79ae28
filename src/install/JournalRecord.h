#pragma once
// The record of an installation run, as its journal file holds it: what the run was about to
// change (written before its first change) and, once it has finished, what it did.
//
// The record names every file and folder relative to the host folder it lies in, and every
// preference set relative to that folder or to the host's per-user data folder, so a record
// copied or moved with its host folder acts on the copy alone, and a record put into a folder
// by someone else can name nothing outside it.

#include <cstdint>
#include <string>
#include <vector>

// The journal's folder inside the host folder.
constexpr const char* kJournalFolderName = "SetupJournal";

struct TJournalFile {
    std::string Path;
    bool Existed = false; // its old bytes are kept in the journal's folder, unless Locked
    bool Locked = false;  // it existed but could not be read: the run leaves it alone
    bool Stamped = false; // the run finished with this file in place, of this size and time
    std::uint64_t Size = 0, Time = 0;
    std::uint64_t OldTime = 0; // last-write time before the run, where it Existed
};

// One preference value that a finished run changed.
struct TJournalValue {
    std::string Section, Key;
    bool Existed = false; // the set held the key before, with value Old
    std::string Old, New;
};

struct TJournalSet {
    std::string Path;
    bool Saved = false; // the run wrote it; its new bytes are kept in the journal's folder
    std::vector<TJournalValue> Values;
    std::uint64_t OldTime = 0; // last-write time before the run
};

// An existing folder that the run writes into, with its last-write time before the run.
struct TJournalFolderTime {
    std::string Path;
    std::uint64_t Time = 0;
};

struct TJournalRecord {
    bool Finished = false;
    std::vector<std::string> Folders; // created by the run, each after its parent
    std::vector<TJournalFile> Files;  // written by the run, in the order of the copies
    std::vector<TJournalSet> Sets;    // loaded by the run, in list order
    std::vector<TJournalFolderTime> FolderTimes;
};

// The folders that a record's names are relative to.
struct TJournalRoots {
    std::string HostDir;     // every file and folder; the record lies in it
    std::string UserDataDir; // the host's per-user data folder, where sets lie too; may be ""
};

// True when Name may stand in a record relative to its root: a safe relative path (no drive,
// root, "..", device name or empty segment) that does not reach into the journal's own folder.
bool IsJournalName(const std::string& Name);

// The record as bytes: a first line that names the format, then one line per fact whose
// fields carry their length, so any byte may stand in a path or a value. Throws ESetupError
// naming a path of Record that lies inside neither root.
std::string EncodeJournal(const TJournalRecord& Record, const TJournalRoots& Roots);
// False when Bytes are no whole record of a known format (a record cut short included).
// Otherwise Record holds it with its names joined to Roots, and Outside is empty, or names the
// first entry that lies outside them (an absolute path of an older record in another folder, a
// name that climbs out or names a device, a set of another user's data folder): such a record
// must not be acted on.
bool DecodeJournal(const std::string& Bytes, const TJournalRoots& Roots, TJournalRecord& Record,
                   std::string& Outside);
