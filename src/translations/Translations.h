#pragma once
// The language pack's language file: header fields, font descriptors and the host
// application's translation items, with the two lookups FindItem and Translate.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TTranslateItem {
    std::string FormName;
    std::string SecondaryName;
    std::string ComponentName;
    std::string Kind;
    std::string ExtraText;
    std::string SourceText1;
    std::string SourceText2;
    std::string SourceText3;
    std::string TranslatedText1;
    std::string TranslatedText2;
    std::string TranslatedText3;

    const std::string& DisplayText1() const;
    const std::string& DisplayText2() const;
};

// The keystream that scrambles every language file that is not ".txt". Its seed and
// multiplier define the file format.
std::uint8_t StartKeystream();
std::uint8_t NextKeyByte();
// XORs Data with the keystream from its first byte on (scrambles and unscrambles alike).
void ApplyKeystream(std::string& Data);

class TLanguageFile {
  public:
    // Reads a language file. False when the file could not be read; never throws.
    bool LoadFromFile(const std::string& FileName);
    void Clear(); // removes the items; header fields and FileName stay

    int Count() const { return static_cast<int>(FItems.size()); }
    const TTranslateItem& Items(int Index) const { return *FItems[Index]; }

    // The first item with exactly these names, or nullptr.
    const TTranslateItem* FindItem(const std::string& FormName,
                                   const std::string& ComponentName) const;
    // The display text for "FORM.COMPONENT" or a message name; empty when there is none.
    std::string Translate(const std::string& Key) const;

    std::string LanguageName, Author, Description, HeaderText2;
    bool HeaderSwitch3 = false;
    std::string Settings, HeaderText4, HeaderText9, MainFont, GridFont, EditorFont, BrowserFont;
    std::string FileName;

  private:
    std::vector<std::unique_ptr<TTranslateItem>> FItems;
};

// The one language file of the run; created at start-up.
extern std::unique_ptr<TLanguageFile> LanguageFile;
