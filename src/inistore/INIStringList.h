#pragma once
// TINIStringList: the text of one INI-style file as a list of raw lines, read and edited in
// place. Every line that no edit touches is written back byte for byte.
//
// The line model: a line beginning with ";" is a comment and one beginning with "[" a section
// header (the whole line; it matches a name when, trimmed and with a-z in capitals, it equals
// "[NAME]"). Any other line whose first "=" stands at the second byte or later is an entry
// (key: the bytes before that "=", trimmed; value: every byte after it). A line beginning with
// "=" that follows an entry, with only empty lines and comments between, continues that
// entry's value (CR LF + the bytes after the "="). Everything else is passed over.
// Section names compare without regard to the case of a-z; keys compare byte for byte.
// The list keeps the positions of its header lines, so a section is found without walking
// the lines above it; within a section, and for ReadEntry, reads walk the lines in order.
// Wherever several lines match, the first one wins.

#include "inistore/HeaderIndex.h"
#include "inistore/Variant.h"

#include <memory>
#include <string>
#include <vector>

class TINIStringList {
  public:
    static constexpr int RetryCount = 10;
    static constexpr int RetryDelay = 25; // milliseconds between attempts

    // --- the base list ---
    int Count() const { return static_cast<int>(FLines.size()); }
    const std::string& operator[](int Index) const { return FLines[Index]; }
    int Add(const std::string& Line);                // gives the new line's index
    void Insert(int Index, const std::string& Line); // before Index (Count() appends)
    void Delete(int Index);
    void Clear();
    // Replaces all lines by the lines of Text: breaks at CR LF, lone CR and lone LF; a NUL
    // ends the text; a final line break adds no empty line.
    void SetText(const std::string& Text);
    std::string Text() const; // every line followed by CR LF, the last one included

    // --- files (RetryCount attempts, RetryDelay apart; the last attempt's error is thrown) ---
    // Replaces the lines by the file's lines (as SetText), reading with others allowed to
    // read but not to write. Throws ESetupError "Cannot open file "<full path>". <reason>";
    // the lines change only when an attempt succeeds. The cursor fields stay.
    void LoadFromFile(const std::string& FileName);
    // Writes Text() to the file: into "<file>.~tmp" beside it, then put in its place in one step.
    // Throws ESetupError "Cannot create file "<full path>". <reason>" (also for a read-only
    // target or one that another process holds open) or "Stream write error. <reason>"; the old
    // file then stays byte for byte as it was and this save leaves no temporary file. Lines do not
    // change.
    void SaveToFile(const std::string& FileName) const;

    // --- reading (items: entries and section headers) ---
    // Reads the item at FCursor or below it; Key is an entry's trimmed key or a header's whole
    // line, Value the entry's value with its continuation lines joined by CR LF (empty for a
    // header). FEntryStart becomes the item's own line. False, with both empty, at the end.
    bool NextEntry(std::string& Key, std::string& Value);
    // NextEntry from the first line (FCursor = 0).
    bool FirstEntry(std::string& Key, std::string& Value);
    // Finds the first header of Section; FCursor and FEntryStart then point to the line below
    // it. False (FCursor = Count()) when there is none.
    bool FindSection(const std::string& Section);
    // NextEntry below the first header of Section; False with Key and Value untouched when
    // there is no such header.
    bool FirstSectionEntry(const std::string& Section, std::string& Key, std::string& Value);
    // A new list holding the lines of every section named Section (the first header left out,
    // later headers of that name kept), or with ToEnd every line below its first header. Empty
    // when the section is missing. The cursor fields of this list stay.
    std::unique_ptr<TINIStringList> ExtractSection(const std::string& Section, bool ToEnd) const;
    // The value of the first item anywhere whose key is Key, converted by the kind of Default
    // (see ConvertValue); Default when there is none. Walks with FirstEntry/NextEntry.
    TVariant ReadEntry(const std::string& Key, const TVariant& Default);
    // As ReadEntry, but only within the sections named Section (every one of them, in order;
    // an empty name: the whole list). 8-bit text that begins with EF BB BF, the default's
    // included, comes back decoded into wide text. With a section name the cursor stays.
    TVariant ReadValue(const std::string& Section, const std::string& Key, const TVariant& Default);

    // --- editing (in memory only; FCursor and FEntryStart move) ---
    // With a Key: removes the first entry of that key in the first section named Section
    // (empty: above the first header), its line and every continuation line that a read
    // joins to it; comments and empty lines between them stay. FEntryStart then holds the
    // index where the entry stood. With an empty Key: removes the section's body and leaves
    // one empty line before a following header. False, text unchanged, when nothing is found.
    bool DeleteKey(const std::string& Section, const std::string& Key);
    // The index where a new entry of Section belongs: the line below its first header, or for
    // a missing section the empty line after a new header appended as "", "[Section]", "".
    // 0 for an empty name.
    int AddSection(const std::string& Section);
    // Replaces the entry (or with an empty Key the section's body) by VarToAnsi(Value),
    // written as "Key=" + first line and "=" + each further line; a missing entry goes
    // directly below the section's first header, a missing section to the end. Always true.
    bool WriteValue(const std::string& Section, const std::string& Key, const TVariant& Value);

    int FCursor = 0;     // the next line the entry reader looks at
    int FEntryStart = 0; // the first line of the item read last (below the header after
                         // FindSection; where an entry was removed or belongs after edits)

  private:
    // Replaces lines [First, Last) by Lines, shifting as few lines as it can (none when the
    // counts are equal), and keeps the header index up to date.
    void Splice(int First, int Last, std::vector<std::string> Lines);
    // The search of DeleteKey for an entry (Key not empty): true when the first section named
    // Section (empty: above the first header) holds it; [FEntryStart, FCursor) then holds its
    // line, its continuation lines and the comments and empty lines among them.
    bool FindEntry(const std::string& Section, const std::string& Key);
    // The lines of [First, Last) that the removal of an entry keeps: all but its own line and
    // its continuation lines.
    std::vector<std::string> KeptAmongEntry(int First, int Last) const;

    std::vector<std::string> FLines;
    inistore::THeaderIndex FHeaders; // always matches FLines
};
