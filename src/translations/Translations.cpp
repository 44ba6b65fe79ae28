#include "translations/Translations.h"

#include "common/Paths.h"
#include "common/Text.h"
#include "translations/FileBytes.h"

#include <cstring>

std::unique_ptr<TLanguageFile> LanguageFile;

namespace {
constexpr std::string_view kCrLf = "\r\n";
// A header line of exactly ":" and this switches from the description to the settings block.
constexpr std::string_view kSettingsMarker = " [SETTINGS] ";
constexpr std::size_t kFieldCount = 11;
constexpr std::size_t kMaxComponentKey = 255;

using TLines = std::vector<std::string_view>;

// The lines of a text as views into it: a line ends at CR LF, a lone CR or a lone LF, and a
// line end at the very end adds no empty line.
TLines SplitLineViews(std::string_view Text) {
    TLines lines;
    const std::size_t size = Text.size();
    const char* data = Text.data();
    // The next CR and LF are searched with memchr and remembered until passed, so a text
    // that uses only one of the two is still scanned once.
    auto find = [&](char c, std::size_t from) {
        const void* hit = std::memchr(data + from, c, size - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : size;
    };
    std::size_t start = 0, nextCr = 0, nextLf = 0;
    bool crKnown = false, lfKnown = false;
    while (start < size) {
        if (!crKnown || nextCr < start) {
            nextCr = find('\r', start);
            crKnown = true;
        }
        if (!lfKnown || nextLf < start) {
            nextLf = find('\n', start);
            lfKnown = true;
        }
        const std::size_t stop = nextCr < nextLf ? nextCr : nextLf;
        lines.emplace_back(data + start, stop - start);
        start = stop + 1;
        if (stop == nextCr && start < size && data[start] == '\n')
            ++start;
    }
    return lines;
}

char UpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Text, with a to z turned into capitals, equals Upper (which is in capitals already).
bool EqualsUpper(const std::string& Text, std::string_view Upper) {
    if (Text.size() != Upper.size())
        return false;
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (UpperChar(Text[i]) != Upper[i])
            return false;
    return true;
}

// The count at Pos of a counts line: the (up to) two characters there as a whole number,
// leading blanks and one sign allowed. False when they are no number or lie beyond the line.
bool ReadCount(std::string_view CountsLine, std::size_t Pos, int& Count) {
    if (Pos >= CountsLine.size())
        return false;
    const std::string_view text = CountsLine.substr(Pos, 2);
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    Count = negative ? -value : value;
    return true;
}

class TLanguageParser {
  public:
    TLanguageParser(const TLines& Lines) : FLines(Lines) {}

    void ReadHeader(TLanguageFile& File);
    // Appends an item for every line from the header's last line on that begins with "||".
    void ReadItems(std::vector<std::unique_ptr<TTranslateItem>>& Items);

  private:
    // The value of header line N (the line without its ":"), or empty when the line is
    // missing, empty or no header line. A header line becomes the current line.
    std::string_view HeaderValue(std::size_t N);
    void ReadItem(TTranslateItem& Item);
    void ReadItemField(std::string_view CountsLine, std::size_t& Pos, bool& CountsOk,
                       std::string& Field);

    const TLines& FLines;
    std::size_t FIndex = 0;
};

std::string_view TLanguageParser::HeaderValue(std::size_t N) {
    if (N >= FLines.size() || FLines[N].empty() || FLines[N][0] != ':')
        return {};
    FIndex = N;
    return FLines[N].substr(1);
}

void TLanguageParser::ReadHeader(TLanguageFile& File) {
    FIndex = 0;
    File.LanguageName = HeaderValue(0);
    File.Author = HeaderValue(1);
    File.HeaderText2 = HeaderValue(2);
    File.HeaderSwitch3 = HeaderValue(3) == "1";
    File.HeaderText4 = HeaderValue(4);
    File.MainFont = HeaderValue(5);
    File.BrowserFont = HeaderValue(6);
    File.EditorFont = HeaderValue(7);
    File.GridFont = HeaderValue(8);
    File.HeaderText9 = HeaderValue(9);

    std::string description, settings;
    std::string* block = &description;
    for (std::size_t n = 10;; ++n) {
        const std::string_view value = HeaderValue(n);
        if (value == kSettingsMarker) {
            block = &settings;
        } else {
            block->append(value);
            block->append(kCrLf);
        }
        if (FIndex != n) // line n was no header line: the header ends here
            break;
    }
    File.Description = Trim(description);
    File.Settings = Trim(settings);
}

void TLanguageParser::ReadItems(std::vector<std::unique_ptr<TTranslateItem>>& Items) {
    // FIndex is the last header line (or 0), so an item block may start anywhere after it.
    while (FIndex < FLines.size()) {
        const std::string_view line = FLines[FIndex];
        if (line.size() >= 2 && line[0] == '|' && line[1] == '|') {
            Items.push_back(std::make_unique<TTranslateItem>());
            ReadItem(*Items.back());
        } else {
            ++FIndex;
        }
    }
}

void TLanguageParser::ReadItem(TTranslateItem& Item) {
    const std::string_view counts = FLines[FIndex++];
    std::size_t pos = 2;
    bool countsOk = true;
    std::string* const fields[kFieldCount] = {
        &Item.FormName,        &Item.SecondaryName,   &Item.ComponentName,  &Item.Kind,
        &Item.ExtraText,       &Item.SourceText1,     &Item.SourceText2,    &Item.SourceText3,
        &Item.TranslatedText1, &Item.TranslatedText2, &Item.TranslatedText3};
    for (std::size_t f = 0; f < kFieldCount && countsOk; ++f) {
        ReadItemField(counts, pos, countsOk, *fields[f]);
        if (f == 1 && Item.SecondaryName == Item.FormName)
            Item.SecondaryName.clear();
    }
}

void TLanguageParser::ReadItemField(std::string_view CountsLine, std::size_t& Pos, bool& CountsOk,
                                    std::string& Field) {
    int count = 0;
    // A count that is no number stops the item: the position stays, so every later count
    // would fail the same way, and no lines are taken for them.
    if (!ReadCount(CountsLine, Pos, count)) {
        CountsOk = false;
        return;
    }
    Pos += 2;
    Field.clear();
    for (int i = 0; i < count; ++i) {
        if (FIndex >= FLines.size())
            return; // the block runs past the end of the file: keep what was gathered
        // Line breaks go only between gathered text, so leading empty lines vanish.
        if (!Field.empty())
            Field.append(kCrLf);
        Field.append(FLines[FIndex]);
        ++FIndex;
    }
}
} // namespace

const std::string& TTranslateItem::DisplayText1() const {
    return TranslatedText1.empty() ? SourceText1 : TranslatedText1;
}

const std::string& TTranslateItem::DisplayText2() const {
    return TranslatedText2.empty() ? SourceText2 : TranslatedText2;
}

void ApplyKeystream(std::string& Data) {
    ApplyKeystream(Data.data(), Data.size());
}

bool IsPlainLanguageFile(const std::string& FileName) {
    return LowerAscii(ExtractFileExt(FileName)) == ".txt";
}

bool TLanguageFile::LoadFromFile(const std::string& AFileName) {
    try {
        FileName = AFileName;
        Clear();
        std::string text;
        unsigned long error = 0;
        if (!ReadFileBytes(FileName, text, error))
            return false;
        if (!IsPlainLanguageFile(FileName))
            ApplyKeystream(text);
        LoadFromText(text);
        return true;
    } catch (...) {
        // Out of memory: the caller goes on with what was read so far.
        return false;
    }
}

void TLanguageFile::LoadFromText(std::string_view Text) {
    Clear();
    const std::size_t nul = Text.find('\0');
    if (nul != std::string_view::npos)
        Text = Text.substr(0, nul);
    const TLines lines = SplitLineViews(Text);
    TLanguageParser parser(lines);
    parser.ReadHeader(*this);
    parser.ReadItems(FItems);
}

void TLanguageFile::Clear() {
    FItems.clear();
}

const TTranslateItem* TLanguageFile::FindItem(const std::string& FormName,
                                              const std::string& ComponentName) const {
    for (const auto& item : FItems)
        if (item->FormName == FormName && item->ComponentName == ComponentName)
            return item.get();
    return nullptr;
}

std::string TLanguageFile::Translate(const std::string& Key) const {
    if (Key.empty())
        return {};
    const std::string key = UpperAscii(Key);
    const std::size_t dot = key.find('.');
    if (dot != std::string::npos) {
        const std::string_view form = std::string_view(key).substr(0, dot);
        const std::string_view component = std::string_view(key).substr(dot + 1, kMaxComponentKey);
        for (const auto& item : FItems)
            if (EqualsUpper(item->FormName, form) && EqualsUpper(item->ComponentName, component))
                return item->DisplayText1().empty() ? item->DisplayText2() : item->DisplayText1();
        return {};
    }
    for (const auto& item : FItems)
        if (item->Kind == "Message" && EqualsUpper(item->ComponentName, key))
            return item->DisplayText1();
    return {};
}
