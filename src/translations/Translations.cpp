#include "translations/Translations.h"

#include "common/FileBytes.h"
#include "common/Paths.h"
#include "common/Text.h"
#include "translations/LineCursor.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace {
constexpr std::string_view kCrLf = "\r\n";
// A header line of exactly ":" and this switches from the description to the settings block.
constexpr std::string_view kSettingsMarker = " [SETTINGS] ";
constexpr std::size_t kFieldCount = 11;
constexpr std::size_t kMaxComponentKey = 255;

// The text up to its first NUL.
std::string_view UpToNul(std::string_view Text) {
    const void* nul = Text.empty() ? nullptr : std::memchr(Text.data(), '\0', Text.size());
    return Text.substr(0,
                       nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - Text.data())
                           : Text.size());
}

// The fields of an item in file order.
constexpr std::string_view TTranslateItem::*kFields[kFieldCount] = {
    &TTranslateItem::FormName,        &TTranslateItem::SecondaryName,
    &TTranslateItem::ComponentName,   &TTranslateItem::Kind,
    &TTranslateItem::ExtraText,       &TTranslateItem::SourceText1,
    &TTranslateItem::SourceText2,     &TTranslateItem::SourceText3,
    &TTranslateItem::TranslatedText1, &TTranslateItem::TranslatedText2,
    &TTranslateItem::TranslatedText3};

} // namespace

bool ReadItemCount(std::string_view CountsLine, std::size_t Pos, int& Count) {
    if (Pos >= CountsLine.size())
        return false;
    if (Pos + 1 < CountsLine.size()) { // the usual two digits
        const unsigned tens = static_cast<unsigned char>(CountsLine[Pos]) - '0';
        const unsigned ones = static_cast<unsigned char>(CountsLine[Pos + 1]) - '0';
        if (tens < 10 && ones < 10) {
            Count = static_cast<int>(tens * 10 + ones);
            return true;
        }
    }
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

class TLanguageFile::TParser {
  public:
    // Text lies in File.FText and ends before its first NUL.
    TParser(TLanguageFile& File, std::string_view Text) : FFile(File), FLines(Text) {}

    void ReadHeader();
    // Appends an item for every line from the header's last line on that begins with "||".
    void ReadItems();

  private:
    // The value of header line N (the next line; the line without its ":"), or empty when the
    // line is missing, empty or no header line. A header line becomes the current header line.
    std::string_view HeaderValue(std::size_t N);
    void ReadItem(std::string_view CountsLine, TTranslateItem& Item);

    // An item read on the stack and copied to the end of the items when it goes out of scope,
    // as far as it was read when memory ran out too. A slot's room is written once: clearing it
    // first costs as much as the item's fields.
    struct TItemAppender {
        explicit TItemAppender(TLanguageFile& File) : FFile(File), FRoom(File.ItemRoom()) {}
        TItemAppender(const TItemAppender&) = delete;
        TItemAppender& operator=(const TItemAppender&) = delete;
        ~TItemAppender() {
            if (Item.SecondaryName == Item.FormName)
                Item.SecondaryName = {};
            new (FRoom) TTranslateItem(Item);
            ++FFile.FCount;
        }
        TTranslateItem Item;

      private:
        TLanguageFile& FFile;
        TTranslateItem* FRoom;
    };
    // The field of the next Count lines (at least two), joined with CR LF.
    std::string_view ReadLines(int Count);

    TLanguageFile& FFile;
    TLineCursor FLines;
    std::size_t FHeaderLine = 0; // number and position of the last header line read
    std::size_t FHeaderPos = 0;
};

std::string_view TLanguageFile::TParser::HeaderValue(std::size_t N) {
    if (FLines.AtEnd())
        return {};
    const std::size_t pos = FLines.Position();
    const std::string_view line = FLines.Take();
    if (line.empty() || line[0] != ':')
        return {};
    FHeaderLine = N;
    FHeaderPos = pos;
    return line.substr(1);
}

void TLanguageFile::TParser::ReadHeader() {
    TLanguageFile& file = FFile;
    file.LanguageName = HeaderValue(0);
    file.Author = HeaderValue(1);
    file.HeaderText2 = HeaderValue(2);
    file.HeaderSwitch3 = HeaderValue(3) == "1";
    file.HeaderText4 = HeaderValue(4);
    file.MainFont = HeaderValue(5);
    file.BrowserFont = HeaderValue(6);
    file.EditorFont = HeaderValue(7);
    file.GridFont = HeaderValue(8);
    file.HeaderText9 = HeaderValue(9);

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
        if (FHeaderLine != n) // line n was no header line: the header ends here
            break;
    }
    file.Description = Trim(description);
    file.Settings = Trim(settings);
}

void TLanguageFile::TParser::ReadItems() {
    // The scan starts at the last header line (or line 0), so an item block may start
    // anywhere after the header, even among lines 2 to 9.
    FLines.Seek(FHeaderPos);
    while (!FLines.AtEnd()) {
        const std::string_view line = FLines.Take();
        if (line.size() >= 2 && line[0] == '|' && line[1] == '|') {
            TItemAppender item(FFile);
            ReadItem(line, item.Item);
        }
    }
}

void TLanguageFile::TParser::ReadItem(std::string_view CountsLine, TTranslateItem& Item) {
    // Field f's line count (-99 to 99) and whether it is above 0 (bit f of filled). The fields
    // that have a count come first; the item ends at the first that has none.
    std::int16_t counts[kFieldCount + 4];
    unsigned filled = 0;
    std::size_t known = 0;
#ifdef __SSE2__
    // The usual counts line, two digits for every field, all at once.
    if (CountsLine.size() >= 2 + 2 * kFieldCount) {
        const char* const digits = CountsLine.data() + 2;
        const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
        const __m128i head = _mm_sub_epi8( // fields 0 to 7
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits)), zero);
        const __m128i tail = _mm_sub_epi8( // fields 7 to 10, then four times 0
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(digits + 14)),
            _mm_set_epi64x(0, 0x3030303030303030));
        const __m128i above = _mm_or_si128(_mm_subs_epu8(head, nine), _mm_subs_epu8(tail, nine));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(above, _mm_setzero_si128())) == 0xFFFF) {
            const __m128i low = _mm_set1_epi16(0xFF), ten = _mm_set1_epi16(10);
            const __m128i headCounts = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(head, low), ten),
                                                     _mm_srli_epi16(head, 8));
            const __m128i tailCounts = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(tail, low), ten),
                                                     _mm_srli_epi16(tail, 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(counts), headCounts);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(counts + 7), tailCounts);
            const __m128i none = _mm_setzero_si128();
            filled = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(
                _mm_cmpgt_epi16(headCounts, none), _mm_cmpgt_epi16(tailCounts, none))));
            filled = (filled & 0xFF) | (filled >> 8 & 0xF) << 7;
            known = kFieldCount;
        }
    }
#endif
    // Otherwise two digits a field as far as there are, then ReadItemCount for the rest.
    for (; known < kFieldCount && 3 + 2 * known < CountsLine.size(); ++known) {
        const unsigned tens = static_cast<unsigned char>(CountsLine[2 + 2 * known]) - '0';
        const unsigned ones = static_cast<unsigned char>(CountsLine[3 + 2 * known]) - '0';
        if (tens > 9 || ones > 9)
            break;
        counts[known] = static_cast<std::int16_t>(tens * 10 + ones);
        filled |= (counts[known] > 0 ? 1u : 0u) << known;
    }
    for (int count = 0; known < kFieldCount && ReadItemCount(CountsLine, 2 + 2 * known, count);
         ++known) {
        counts[known] = static_cast<std::int16_t>(count);
        filled |= (count > 0 ? 1u : 0u) << known;
    }
    // The other fields stay empty, and so do all once the text has ended.
    for (; filled != 0 && !FLines.AtEnd(); filled &= filled - 1) {
        const unsigned f = LowestSetBit(filled);
        Item.*kFields[f] = counts[f] == 1 ? FLines.Take() : ReadLines(counts[f]);
    }
    if (filled != 0)
        FFile.CutShort = true;
}

std::string_view TLanguageFile::TParser::ReadLines(int Count) {
    std::string_view line = FLines.Take();
    // The lines are joined with CR LF, a line break going only between gathered text, so
    // leading empty lines vanish. Lines that the text itself separates by CR LF are then one
    // slice of it; other line ends make a joined copy.
    int left = Count - 1;
    while (line.empty() && left > 0 && !FLines.AtEnd()) {
        line = FLines.Take();
        --left;
    }
    if (line.empty()) {
        FFile.CutShort |= left > 0;
        return {};
    }
    const char* const begin = line.data();
    const char* end = begin + line.size();
    std::string* joined = nullptr;
    for (; left > 0 && !FLines.AtEnd(); --left) {
        line = FLines.Take();
        if (!joined && line.data() == end + 2 && end[0] == '\r' && end[1] == '\n') {
            end = line.data() + line.size();
            continue;
        }
        if (!joined)
            joined = &FFile.FJoined.emplace_back(begin, static_cast<std::size_t>(end - begin));
        joined->append(kCrLf);
        joined->append(line);
    }
    FFile.CutShort |= left > 0;
    if (joined)
        return *joined;
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

std::string_view TTranslateItem::DisplayText1() const {
    return TranslatedText1.empty() ? SourceText1 : TranslatedText1;
}

std::string_view TTranslateItem::DisplayText2() const {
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
        unsigned long error = 0;
        if (!ReadFileBytes(FileName, FText, error)) {
            FText.Clear();
            return false;
        }
        const std::string_view text =
            IsPlainLanguageFile(FileName)
                ? UpToNul(FText.View())
                : std::string_view(FText.Data(), ApplyKeystreamUpToNul(FText.Data(), FText.Size()));
        TParser parser(*this, text);
        parser.ReadHeader();
        parser.ReadItems();
        return true;
    } catch (...) {
        // Out of memory: the caller goes on with what was read so far.
        return false;
    }
}

void TLanguageFile::LoadFromText(std::string_view Text) {
    Clear();
    Text = UpToNul(Text);
    FText.Resize(Text.size());
    if (!Text.empty())
        std::memcpy(FText.Data(), Text.data(), Text.size());
    TParser parser(*this, FText.View());
    parser.ReadHeader();
    parser.ReadItems();
}

void TLanguageFile::Clear() {
    CutShort = false;
    FChunks.clear();
    FCount = 0;
    FJoined.clear();
    FText.Clear();
}

static_assert(std::is_trivially_destructible_v<TTranslateItem>,
              "a chunk's items are never destroyed one by one");

void TLanguageFile::TChunkFree::operator()(TTranslateItem* Items) const {
    std::allocator<TTranslateItem>().deallocate(Items, kChunkSize);
}

TTranslateItem* TLanguageFile::ItemRoom() {
    if (FCount % kChunkSize == 0) {
        // Owned before it is stored: a failure to store it leaks nothing.
        std::unique_ptr<TTranslateItem[], TChunkFree> chunk(
            std::allocator<TTranslateItem>().allocate(kChunkSize));
        FChunks.push_back(std::move(chunk));
    }
    return &FChunks.back()[FCount % kChunkSize];
}

// The first item, in file order, for which Matches gives true; nullptr when none does.
template <class Match> const TTranslateItem* TLanguageFile::FirstItem(Match&& Matches) const {
    for (std::size_t chunk = 0; chunk < FChunks.size(); ++chunk) {
        const TTranslateItem* items = FChunks[chunk].get();
        const std::size_t left = FCount - chunk * kChunkSize;
        const std::size_t size = left < kChunkSize ? left : kChunkSize;
        for (std::size_t i = 0; i < size; ++i)
            if (Matches(items[i]))
                return &items[i];
    }
    return nullptr;
}

const TTranslateItem* TLanguageFile::FindItem(const std::string& FormName,
                                              const std::string& ComponentName) const {
    return FirstItem([&](const TTranslateItem& Item) {
        return Item.FormName == FormName && Item.ComponentName == ComponentName;
    });
}

std::string TLanguageFile::Translate(const std::string& Key) const {
    if (Key.empty())
        return {};
    const std::string key = UpperAscii(Key);
    const std::size_t dot = key.find('.');
    if (dot != std::string::npos) {
        const std::string_view form = std::string_view(key).substr(0, dot);
        const std::string_view component = std::string_view(key).substr(dot + 1, kMaxComponentKey);
        const TTranslateItem* item = FirstItem([&](const TTranslateItem& Item) {
            return Item.FormName.size() == form.size() &&
                   EqualsUpperAscii(Item.ComponentName, component) &&
                   EqualsUpperAscii(Item.FormName, form);
        });
        if (!item)
            return {};
        return std::string(item->DisplayText1().empty() ? item->DisplayText2()
                                                        : item->DisplayText1());
    }
    const TTranslateItem* item = FirstItem([&](const TTranslateItem& Item) {
        return Item.Kind == "Message" && EqualsUpperAscii(Item.ComponentName, key);
    });
    if (item)
        return std::string(item->DisplayText1());
    return {};
}
