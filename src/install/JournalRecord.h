#pragma once
// The record of an installation run, as its journal file holds it: what the run was about to
// change (written before its first change) and, once it has finished, what it did.

#include <cstdint>
#include <string>
#include <vector>

struct TJournalFile {
    std::string Path;
    bool Existed = false; // its old bytes are kept in the journal's folder, unless Locked
    bool Locked = false;  // it existed but could not be read: the run leaves it alone
    bool Stamped = false; // the run finished with this file in place, of this size and time
    std::uint64_t Size = 0, Time = 0;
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
};

struct TJournalRecord {
    bool Finished = false;
    std::vector<std::string> Folders; // created by the run, each after its parent
    std::vector<TJournalFile> Files;  // written by the run, in the order of the copies
    std::vector<TJournalSet> Sets;    // loaded by the run, in list order
};

// The record as bytes: a first line that names the format, then one line per fact whose
// fields carry their length, so any byte may stand in a path or a value.
std::string EncodeJournal(const TJournalRecord& Record);
// False when Bytes are no whole record of this format (a record cut short included).
bool DecodeJournal(const std::string& Bytes, TJournalRecord& Record);
