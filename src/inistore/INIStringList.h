#pragma once
// TINIStringList: the text of one INI-style file as a list of raw lines, read and edited in
// place. Every line that no edit touches is written back byte for byte.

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
    int Add(const std::string& Line);               // gives the new line's index
    void Insert(int Index, const std::string& Line); // before Index
    void Delete(int Index);
    void Clear() { FLines.clear(); }
    void SetText(const std::string& Text); // replaces all lines by the lines of Text
    std::string Text() const;              // every line followed by CR LF

    // --- files (retried RetryCount times, RetryDelay apart) ---
    // Replaces the lines by the file's lines. Throws ESetupError "Cannot open file "%s". %s"
    // after the last failed attempt; the lines change only when an attempt succeeds.
    void LoadFromFile(const std::string& FileName);
    // Writes every line followed by CR LF. Throws ESetupError "Cannot create file "%s". %s" or
    // "Stream write error" after the last failed attempt; the old file then stays as it was.
    void SaveToFile(const std::string& FileName) const;

    // --- reading ---
    bool FirstEntry(std::string& Key, std::string& Value);
    bool NextEntry(std::string& Key, std::string& Value);
    bool FindSection(const std::string& Section);
    bool FirstSectionEntry(const std::string& Section, std::string& Key, std::string& Value);
    std::unique_ptr<TINIStringList> ExtractSection(const std::string& Section, bool ToEnd) const;
    TVariant ReadEntry(const std::string& Key, const TVariant& Default);
    TVariant ReadValue(const std::string& Section, const std::string& Key, const TVariant& Default);

    // --- editing ---
    bool DeleteKey(const std::string& Section, const std::string& Key);
    int AddSection(const std::string& Section);
    bool WriteValue(const std::string& Section, const std::string& Key, const TVariant& Value);

    int FCursor = 0;
    int FEntryStart = 0;

  private:
    std::vector<std::string> FLines;
};
