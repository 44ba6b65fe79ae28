#pragma once
// The language pack's language file: header fields, font descriptors and the host
// application's translation items, with the two lookups FindItem and Translate.

#include "common/ByteBlock.h"
#include "translations/Keystream.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One translation item of the host application, its eleven fields in file order. The texts
// live in the language file that loaded the item and stay valid until it is cleared,
// loaded again or destroyed: a file of thousands of items loads without a memory
// allocation per field.
struct TTranslateItem {
    std::string_view FormName;
    std::string_view SecondaryName; // emptied while loading when it equals FormName exactly
    std::string_view ComponentName;
    std::string_view Kind; // "Message" (exactly) marks a message item
    std::string_view ExtraText;
    std::string_view SourceText1;
    std::string_view SourceText2;
    std::string_view SourceText3;
    std::string_view TranslatedText1;
    std::string_view TranslatedText2;
    std::string_view TranslatedText3;

    // TranslatedText1 unless it is empty, else SourceText1.
    std::string_view DisplayText1() const;
    // TranslatedText2 unless it is empty, else SourceText2.
    std::string_view DisplayText2() const;
};

// The count at Pos of an item's counts line: the (up to) two characters there as a whole
// number, leading blanks and one sign allowed. False when they are no number or lie beyond the
// line.
bool ReadItemCount(std::string_view CountsLine, std::size_t Pos, int& Count);

// XORs Data with the keystream from its first byte on (scrambles and unscrambles alike).
void ApplyKeystream(std::string& Data);

// True when a file of this name holds plain text: its extension, ASCII letters lower-cased,
// is ".txt". Every other file, one without an extension too, is scrambled.
bool IsPlainLanguageFile(const std::string& FileName);

class TLanguageFile {
  public:
    TLanguageFile() = default;
    // The items point into this object's own text, so it stays where it was created.
    TLanguageFile(const TLanguageFile&) = delete;
    TLanguageFile& operator=(const TLanguageFile&) = delete;

    // Sets FileName, reads the file (unscrambled unless IsPlainLanguageFile) and replaces the
    // items and every header field by its content. False when the file cannot be opened or
    // read, or memory runs out: the header fields then keep their old values (unless the
    // header had been read) and the items are those appended before the failure. Malformed
    // content never fails a load. Never throws.
    bool LoadFromFile(const std::string& FileName);
    // Replaces the items and every header field by those of an unscrambled text (what
    // LoadFromFile does once the file is read); a NUL ends the text. FileName stays.
    // Throws std::bad_alloc only.
    void LoadFromText(std::string_view Text);
    void Clear(); // removes the items and their texts and CutShort; header fields and FileName stay

    int Count() const { return static_cast<int>(FCount); }
    const TTranslateItem& Items(int Index) const {
        const auto index = static_cast<std::size_t>(Index);
        return FChunks[index / kChunkSize][index % kChunkSize];
    }

    // The first item whose FormName and ComponentName equal these exactly (letter case
    // included), or nullptr.
    const TTranslateItem* FindItem(const std::string& FormName,
                                   const std::string& ComponentName) const;
    // The display text for "FORM.COMPONENT" (ASCII letters in any case; DisplayText1, else
    // DisplayText2) or for the name of a "Message" item (DisplayText1); empty when there is
    // none or Key is empty.
    std::string Translate(const std::string& Key) const;

    std::string LanguageName, Author, Description, HeaderText2;
    bool HeaderSwitch3 = false;
    std::string Settings, HeaderText4, HeaderText9, MainFont, GridFont, EditorFont, BrowserFont;
    std::string FileName; // the path last given to LoadFromFile
    // The text ended inside an item: its counts claim lines that are missing (a file cut short).
    bool CutShort = false;

  private:
    class TParser; // reads FText into the header fields, the items and FJoined
    // The place of the next item at the end, not yet made (FCount counts it once it is).
    // Throws std::bad_alloc.
    TTranslateItem* ItemRoom();
    template <class Match> const TTranslateItem* FirstItem(Match&& Matches) const;

    TByteBlock FText;                // the unscrambled text, which the items point into
    std::deque<std::string> FJoined; // field texts that are no slice of FText
    // The items in chunks of a fixed size: no item moves while more are appended, and a
    // large file needs few allocations. A chunk's room is not cleared first: each item is
    // written once, as it is appended.
    static constexpr std::size_t kChunkSize = 256;
    struct TChunkFree {
        void operator()(TTranslateItem* Items) const;
    };
    std::vector<std::unique_ptr<TTranslateItem[], TChunkFree>> FChunks;
    std::size_t FCount = 0;
};
