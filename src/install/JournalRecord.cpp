/*
 * Turns a run record into journal text and back. EncodeJournal writes each path as a name relative
 * to the host folder or to the per-user data folder. It writes tagged lines through TWriter, with
 * each field prefixed by its byte length. DecodeJournal reads those lines with TReader and joins
 * each name to the reader's own roots through TNameResolver, which notes the first name that
 * escapes them instead of failing. The tags, field order and anchors (kInHostFolder, kInUserData)
 * must match on both sides, and the decoder also accepts the older absolute-path format.
 */
#include "install/JournalRecord.h"

#include "common/Paths.h"
#include "common/SetupError.h"
#include "pack/SafePath.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// The first format named absolute paths; it is still read where they lie inside the roots.
constexpr const char* kHeaderAbsolute = "Setup run journal 1\r\n";
constexpr const char* kHeader = "Setup run journal 2\r\n";
constexpr int kInHostFolder = 0, kInUserData = 1; // where a set lies
constexpr const char* kEnd = "end\r\n";

// Builds one string: Tag appends a bare name and each Field appends a blank and a length-prefixed
// value, so Field("abc") adds " 3:abc" and Field(42) adds " 2:42"; the caller closes every line
// with EndLine.
class TWriter {
  public:
    TWriter& Tag(const char* Name) {
        FText += Name;
        return *this;
    }
    TWriter& Field(const std::string& Value) {
        FText += ' ' + std::to_string(Value.size()) + ':' + Value;
        return *this;
    }
    TWriter& Field(std::uint64_t Value) { return Field(std::to_string(Value)); }
    void EndLine() { FText += "\r\n"; }
    // Returned by reference so EncodeJournal can seed it with the header and move it out at the
    // end.
    std::string& Text() { return FText; }

  private:
    std::string FText;
};

// Reads what TWriter writes, advancing FPos past each item it accepts; any false return ends the
// decode of the whole record. It keeps a reference, so Text must outlive the reader.
class TReader {
  public:
    explicit TReader(const std::string& Text) : FText(Text) {}
    bool AtEnd() const { return FPos >= FText.size(); }
    bool Literal(const std::string& Expected) {
        if (FText.compare(FPos, Expected.size(), Expected) != 0)
            return false;
        FPos += Expected.size();
        return true;
    }
    // The tag runs up to the next blank or CR; a text that ends without either, as a record cut
    // short does, gives false.
    bool Tag(std::string& Name) {
        const std::size_t end = FText.find_first_of(" \r", FPos);
        if (end == std::string::npos)
            return false;
        Name = FText.substr(FPos, end - FPos);
        FPos = end;
        return true;
    }
    bool Field(std::string& Value) {
        if (!Literal(" "))
            return false;
        const std::size_t colon = FText.find(':', FPos);
        // The length must be 1 to 18 decimal digits, with nothing else before the colon.
        if (colon == std::string::npos || colon == FPos || colon - FPos > 18)
            return false;
        std::size_t length = 0;
        for (std::size_t i = FPos; i < colon; ++i) {
            if (FText[i] < '0' || FText[i] > '9')
                return false;
            length = length * 10 + static_cast<std::size_t>(FText[i] - '0');
        }
        // The declared length must fit in what follows the colon: at the end of the text, " 5:ab"
        // has 2 bytes left, fewer than 5, so it is refused.
        if (length > FText.size() - colon - 1)
            return false;
        Value = FText.substr(colon + 1, length);
        FPos = colon + 1 + length;
        return true;
    }
    // A numeric field is a length-prefixed text of 1 to 20 decimal digits: " 1:0" reads as 0,
    // while " 0:" and " 2:-1" are refused.
    bool Field(std::uint64_t& Value) {
        std::string text;
        if (!Field(text) || text.empty() || text.size() > 20)
            return false;
        Value = 0;
        for (const char c : text) {
            if (c < '0' || c > '9')
                return false;
            Value = Value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return true;
    }
    bool Flag(bool& Value) {
        std::uint64_t number = 0;
        if (!Field(number) || number > 1)
            return false;
        Value = number == 1;
        return true;
    }
    // Accepts only a number below Count; DecodeJournal passes the number of sets read so far, so a
    // value line must come after its set.
    bool Index(std::size_t Count, std::size_t& Value) {
        std::uint64_t number = 0;
        if (!Field(number) || number >= Count)
            return false;
        Value = static_cast<std::size_t>(number);
        return true;
    }
    bool EndLine() { return Literal("\r\n"); }
    // Does not consume anything; the file line uses it to tell whether the optional size and time
    // fields follow.
    bool AtLineEnd() const { return FText.compare(FPos, 2, "\r\n") == 0; }

  private:
    const std::string& FText;
    std::size_t FPos = 0;
};

// Folds only ASCII letters; every other byte is compared as it stands.
char LowerAscii(char C) {
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// Compares B with the bytes of A starting at Pos; it returns false when A is too short to hold B
// there.
bool EqualNoCase(const std::string& A, std::size_t Pos, const std::string& B) {
    if (A.size() < Pos + B.size())
        return false;
    for (std::size_t i = 0; i < B.size(); ++i)
        if (LowerAscii(A[Pos + i]) != LowerAscii(B[i]))
            return false;
    return true;
}

// Path relative to Root (letter case ignored, as Windows compares names); false when it lies
// outside. The root itself gives "".
bool RelativeTo(const std::string& Root, const std::string& Path, std::string& Name) {
    // Example: Root "C:\Host" becomes "C:\Host\", so Path "c:\host\a.txt" gives "a.txt". The
    // trailing backslash keeps "C:\Hostile" from matching. An empty root matches nothing.
    const std::string root = AddBackslash(Root);
    if (root.empty())
        return false;
    // The root written without its trailing backslash: "C:\Host" is one byte shorter than
    // "C:\Host\" and equal to it, so it gives "".
    if (Path.size() + 1 == root.size() && EqualNoCase(root, 0, Path)) {
        Name.clear();
        return true;
    }
    if (Path.size() < root.size() || !EqualNoCase(Path, 0, root))
        return false;
    Name = Path.substr(root.size());
    return true;
}

std::string Join(const std::string& Root, const std::string& Name) {
    return AddBackslash(Root) + Name;
}

bool SameFolder(const std::string& A, const std::string& B) {
    const std::string a = AddBackslash(A), b = AddBackslash(B);
    return a.size() == b.size() && EqualNoCase(a, 0, b);
}

[[noreturn]] void Unrecordable(const std::string& Path) {
    throw ESetupError("The journal cannot name \"" + Path +
                      "\": it lies outside the Tessaly folder and the per-user data folder.");
}

// Name of Path inside Root for the record; throws when there is none.
std::string RecordName(const std::string& Root, const std::string& Path) {
    std::string name;
    // The path must lie inside Root and its remainder must also pass IsJournalName; the root
    // itself gives "", which fails that test.
    if (!RelativeTo(Root, Path, name) || !IsJournalName(name))
        Unrecordable(Path);
    return name;
}
} // namespace

// Once IsSafeRelativePath passes, each segment, split at either slash, is checked as Windows would
// store it.
bool IsJournalName(const std::string& Name) {
    if (!IsSafeRelativePath(Name))
        return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = Name.find_first_of("\\/", start);
        std::string segment = Name.substr(start, end == std::string::npos ? end : end - start);
        // Windows drops the dots and blanks that end a name.
        while (!segment.empty() && (segment.back() == '.' || segment.back() == ' '))
            segment.pop_back();
        // Only the first segment is tested for the journal folder: "SetupJournal. \f0" trims to
        // "SetupJournal" and is refused, while "a\SetupJournal" is allowed. A segment made only of
        // dots or blanks trims to empty and is refused.
        if (segment.empty() || (start == 0 && segment.size() == std::strlen(kJournalFolderName) &&
                                EqualNoCase(segment, 0, kJournalFolderName)))
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

namespace {
// Where Path lies: in the host folder (the folder itself where MayBeRoot), else in the per-user
// data folder; throws when in neither.
std::pair<int, std::string> Anchored(const TJournalRoots& Roots, const std::string& Path,
                                     bool MayBeRoot) {
    // The host folder is tried first, so a path inside both roots is recorded against the host
    // folder.
    std::string name;
    if (RelativeTo(Roots.HostDir, Path, name) &&
        ((MayBeRoot && name.empty()) || IsJournalName(name)))
        return {kInHostFolder, name};
    // An empty UserDataDir means there is no second root, so it is skipped.
    if (!Roots.UserDataDir.empty() && RelativeTo(Roots.UserDataDir, Path, name) &&
        ((MayBeRoot && name.empty()) || IsJournalName(name)))
        return {kInUserData, name};
    Unrecordable(Path);
}
} // namespace

std::string EncodeJournal(const TJournalRecord& Record, const TJournalRoots& Roots) {
    TWriter writer;
    writer.Text() = kHeader;
    if (Record.Finished) {
        writer.Tag("finished");
        writer.EndLine();
    }
    // Sets, and the folders they lie in, may lie in the per-user data folder of the user who ran
    // it: a record names that folder whole, to be compared with the reader's, never joined to.
    std::vector<std::pair<int, std::string>> sets, folderTimes;
    // Anchors are computed before any line is written, so an unrecordable set or folder throws at
    // once. The anchors also tell whether a userdata line is needed.
    for (const TJournalSet& set : Record.Sets)
        sets.push_back(Anchored(Roots, set.Path, false));
    for (const TJournalFolderTime& folder : Record.FolderTimes)
        folderTimes.push_back(Anchored(Roots, folder.Path, true));
    const auto inUserData = [](const std::pair<int, std::string>& Name) {
        return Name.first == kInUserData;
    };
    if (std::any_of(sets.begin(), sets.end(), inUserData) ||
        std::any_of(folderTimes.begin(), folderTimes.end(), inUserData)) {
        // Written before any anchored line, because the decoder refuses a kInUserData anchor that
        // comes before the userdata line.
        writer.Tag("userdata").Field(AddBackslash(Roots.UserDataDir));
        writer.EndLine();
    }
    for (const std::string& folder : Record.Folders) {
        // Created folders and written files may only lie in the host folder.
        writer.Tag("folder").Field(RecordName(Roots.HostDir, folder));
        writer.EndLine();
    }
    // The index i pairs each folderTimes entry with the Record.FolderTimes entry it was computed
    // from.
    for (std::size_t i = 0; i < Record.FolderTimes.size(); ++i) {
        writer.Tag("foldertime")
            .Field(folderTimes[i].first)
            .Field(folderTimes[i].second)
            .Field(Record.FolderTimes[i].Time);
        writer.EndLine();
    }
    for (const TJournalFile& file : Record.Files) {
        writer.Tag("file")
            .Field(RecordName(Roots.HostDir, file.Path))
            .Field(file.Locked    ? 2
                   : file.Existed ? 1
                                  : 0)
            .Field(file.OldTime);
        // A stamped file's line carries two more fields, and the decoder finds them by the line
        // not yet being at its end.
        if (file.Stamped)
            writer.Field(file.Size).Field(file.Time);
        writer.EndLine();
    }
    for (std::size_t i = 0; i < Record.Sets.size(); ++i) {
        const TJournalSet& set = Record.Sets[i];
        writer.Tag("set")
            .Field(sets[i].first)
            .Field(sets[i].second)
            .Field(set.Saved ? 1 : 0)
            .Field(set.OldTime);
        writer.EndLine();
        for (const TJournalValue& value : set.Values) {
            // Value lines follow their own set and carry its index i, which the decoder checks
            // against the sets already read.
            writer.Tag("value")
                .Field(i)
                .Field(value.Section)
                .Field(value.Key)
                .Field(value.Existed ? 1 : 0)
                .Field(value.Old)
                .Field(value.New);
            writer.EndLine();
        }
    }
    // The last line: a record without it was cut short.
    writer.Text() += kEnd;
    // Returns the final text containing every line written so far, closed by the end line.
    return std::move(writer.Text());
}

namespace {
// Joins the names of a record to Roots; the first that may not be joined goes to Outside.
class TNameResolver {
  public:
    // Outside is the caller's string; only the first refused name is stored in it.
    TNameResolver(const TJournalRoots& Roots, bool Absolute, std::string& Outside)
        : FRoots(Roots), FAbsolute(Absolute), FOutside(Outside) {}

    // A name inside the host folder; the folder itself only where MayBeRoot.
    std::string InHost(const std::string& Name, bool MayBeRoot = false) {
        std::string relative = Name;
        // In the absolute format the name must lie inside HostDir. A relative name is used as
        // read.
        if (FAbsolute && !RelativeTo(FRoots.HostDir, Name, relative))
            return Refuse(Name);
        if (!(MayBeRoot && relative.empty()) && !IsJournalName(relative))
            return Refuse(Name);
        // The host folder itself comes back with its trailing backslash.
        return relative.empty() ? AddBackslash(FRoots.HostDir) : Join(FRoots.HostDir, relative);
    }
    // A set or the folder of one: in the host folder (the folder itself only where MayBeRoot),
    // or in the per-user data folder that the record names.
    std::string Anchored(int Anchor, const std::string& Name, const std::string& UserData,
                         bool MayBeRoot = false) {
        // The absolute format has no anchors: the host folder is tried first, then the per-user
        // data folder, and the path is rebuilt from this reader's roots.
        if (FAbsolute) {
            std::string relative;
            if (RelativeTo(FRoots.HostDir, Name, relative) && IsJournalName(relative))
                return Join(FRoots.HostDir, relative);
            if (!FRoots.UserDataDir.empty() && RelativeTo(FRoots.UserDataDir, Name, relative) &&
                IsJournalName(relative))
                return Join(FRoots.UserDataDir, relative);
            return Refuse(Name);
        }
        if (Anchor == kInHostFolder)
            return InHost(Name, MayBeRoot);
        // A per-user data anchor is honoured only when the record's userdata line names this
        // reader's folder. Any other folder, or none, is refused with the joined path so the
        // message shows where it pointed.
        if (FRoots.UserDataDir.empty() || !SameFolder(UserData, FRoots.UserDataDir))
            return Refuse(Join(UserData, Name));
        if (!(MayBeRoot && Name.empty()) && !IsJournalName(Name))
            return Refuse(Join(UserData, Name));
        return Join(FRoots.UserDataDir, Name);
    }

  private:
    // An empty name would name the host folder itself.
    std::string Refuse(const std::string& Name) {
        // Returns the name so the decode goes on and the whole record is still read, while the
        // caller learns from Outside not to act on it.
        if (FOutside.empty())
            FOutside = Name.empty() ? AddBackslash(FRoots.HostDir) : Name;
        return Name;
    }

    const TJournalRoots& FRoots;
    bool FAbsolute;
    std::string& FOutside;
};
} // namespace

bool DecodeJournal(const std::string& Bytes, const TJournalRoots& Roots, TJournalRecord& Record,
                   std::string& Outside) {
    // Filled locally, so Record and Outside are left untouched whenever false is returned.
    TJournalRecord record;
    TReader reader(Bytes);
    // The first format named absolute paths.
    const bool absolute = reader.Literal(kHeaderAbsolute);
    if (!absolute && !reader.Literal(kHeader))
        return false;
    std::string outside;
    TNameResolver names(Roots, absolute, outside);
    std::string userData;
    // Lines are read until the end line; a record cut short runs out of text, so Tag fails and
    // false is returned.
    while (!reader.Literal(kEnd)) {
        std::string tag;
        if (!reader.Tag(tag))
            return false;
        if (tag == "finished") {
            record.Finished = true;
        } else if (tag == "userdata" && !absolute) {
            if (!userData.empty() || !reader.Field(userData) || userData.empty())
                return false;
        } else if (tag == "folder") {
            std::string name;
            if (!reader.Field(name))
                return false;
            record.Folders.push_back(names.InHost(name));
        } else if (tag == "foldertime" && !absolute) {
            TJournalFolderTime folder;
            std::uint64_t anchor = kInHostFolder;
            // The anchor must be 0 or 1, and anchor 1 needs a userdata line read earlier.
            if (!reader.Field(anchor) || anchor > kInUserData || !reader.Field(folder.Path) ||
                !reader.Field(folder.Time) || (anchor == kInUserData && userData.empty()))
                return false;
            folder.Path = names.Anchored(static_cast<int>(anchor), folder.Path, userData, true);
            record.FolderTimes.push_back(std::move(folder));
        } else if (tag == "file") {
            TJournalFile file;
            std::uint64_t existed = 0;
            // The state field is 0 to 2. Absolute records carry no OldTime, so theirs stays 0.
            if (!reader.Field(file.Path) || !reader.Field(existed) || existed > 2 ||
                (!absolute && !reader.Field(file.OldTime)))
                return false;
            file.Path = names.InHost(file.Path);
            file.Existed = existed > 0;
            file.Locked = existed == 2;
            // More fields before the CR LF mean the finished run stamped the file with its size
            // and time.
            if (!reader.AtLineEnd()) {
                if (!reader.Field(file.Size) || !reader.Field(file.Time))
                    return false;
                file.Stamped = true;
            }
            record.Files.push_back(std::move(file));
        } else if (tag == "set") {
            TJournalSet set;
            std::uint64_t anchor = kInHostFolder;
            // In the absolute format there is no anchor and no OldTime, so the anchor stays
            // kInHostFolder and the resolver ignores it.
            if ((!absolute && (!reader.Field(anchor) || anchor > kInUserData)) ||
                !reader.Field(set.Path) || !reader.Flag(set.Saved) ||
                (!absolute && !reader.Field(set.OldTime)))
                return false;
            if (anchor == kInUserData && userData.empty())
                return false;
            set.Path = names.Anchored(static_cast<int>(anchor), set.Path, userData);
            record.Sets.push_back(std::move(set));
        } else if (tag == "value") {
            std::size_t index = 0;
            TJournalValue value;
            // The index must name a set already read, so record.Sets[index] below is in range.
            if (!reader.Index(record.Sets.size(), index) || !reader.Field(value.Section) ||
                !reader.Field(value.Key) || !reader.Flag(value.Existed) ||
                !reader.Field(value.Old) || !reader.Field(value.New))
                return false;
            record.Sets[index].Values.push_back(std::move(value));
        } else {
            return false;
        }
        // Every fact ends its line with CR LF; extra fields or stray bytes are refused here.
        if (!reader.EndLine())
            return false;
    }
    // Nothing may follow the end line.
    if (!reader.AtEnd())
        return false;
    Record = std::move(record);
    Outside = std::move(outside);
    return true;
}
