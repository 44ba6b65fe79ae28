// Random language texts, read by the loader and by a plain model that splits the text into a
// list of lines first and then reads the header and the items line by line. Lines of every
// length, all three line ends, NULs and malformed counts lines meet the loader's line search
// at every place within its blocks of 64 bytes.
#include "translations/Translations.h"

#include "common/Text.h"
#include "support/LanguageText.h"
#include "translations/TestFiles.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using TFields = std::vector<std::string>;

struct TModelFile {
    TFields Header; // the ten header fields and the two blocks, as HeaderOf lists them
    std::vector<TFields> Items;
};

// The count of characters Pos and Pos + 1 (0-based) of a counts line; false when there is
// none: beyond the line, or not blanks, an optional sign and at least one digit.
bool ModelCount(const std::string& Line, std::size_t Pos, int& Count) {
    if (Pos >= Line.size())
        return false;
    const std::string text = Line.substr(Pos, 2);
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;
    if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string::npos)
        return false;
    Count = std::stoi(text.substr(i)) * (negative ? -1 : 1);
    return true;
}

TModelFile ReadModel(const std::string& Text) {
    const std::vector<std::string> lines = SplitLines(Text); // stops at a NUL
    const std::size_t count = lines.size();
    std::size_t last = 0; // the last header line
    auto value = [&](std::size_t N, bool& IsHeader) -> std::string {
        IsHeader = N < count && !lines[N].empty() && lines[N][0] == ':';
        if (!IsHeader)
            return {};
        last = N;
        return lines[N].substr(1);
    };
    TModelFile file;
    bool isHeader = false;
    for (std::size_t n = 0; n < 10; ++n)
        file.Header.push_back(value(n, isHeader));
    file.Header[3] = file.Header[3] == "1" ? "on" : "off";
    std::string blocks[2];
    int block = 0;
    for (std::size_t n = 10;; ++n) {
        const std::string v = value(n, isHeader);
        if (v == " [SETTINGS] ")
            block = 1;
        else
            blocks[block] += v + "\r\n";
        if (!isHeader)
            break;
    }
    file.Header.push_back(Trim(blocks[0]));
    file.Header.push_back(Trim(blocks[1]));

    for (std::size_t i = last; i < count;) {
        const std::string& counts = lines[i++];
        if (counts.compare(0, 2, "||") != 0)
            continue;
        TFields item(11);
        for (std::size_t f = 0; f < 11; ++f) {
            int lineCount = 0;
            if (!ModelCount(counts, 2 + 2 * f, lineCount))
                break;
            for (int k = 0; k < lineCount && i < count; ++k) {
                if (!item[f].empty())
                    item[f] += "\r\n";
                item[f] += lines[i++];
            }
            if (f == 1 && item[1] == item[0])
                item[1].clear();
        }
        file.Items.push_back(item);
    }
    return file;
}

TModelFile ReadLoaded(const TLanguageFile& File) {
    TModelFile file;
    file.Header = {
        File.LanguageName, File.Author,      File.HeaderText2, File.HeaderSwitch3 ? "on" : "off",
        File.HeaderText4,  File.MainFont,    File.BrowserFont, File.EditorFont,
        File.GridFont,     File.HeaderText9, File.Description, File.Settings};
    for (int i = 0; i < File.Count(); ++i) {
        const TTranslateItem& item = File.Items(i);
        file.Items.push_back({std::string(item.FormName), std::string(item.SecondaryName),
                              std::string(item.ComponentName), std::string(item.Kind),
                              std::string(item.ExtraText), std::string(item.SourceText1),
                              std::string(item.SourceText2), std::string(item.SourceText3),
                              std::string(item.TranslatedText1), std::string(item.TranslatedText2),
                              std::string(item.TranslatedText3)});
    }
    return file;
}

struct TTextShape {
    int LongestLine = 40;
    // Counts lines of digits and of the characters next to them, of 0 to 26 characters.
    bool AnyCounts = false;
};

// A text of random lines: header lines, counts lines well formed and not, field lines of
// every length up to Shape.LongestLine bytes, empty lines; random line ends, and now and then
// a NUL.
std::string RandomText(std::mt19937& Random, const TTextShape& Shape = {}) {
    auto below = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(Random); };
    const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    const char* const counts[] = {"01", "00", "02", "03", " 1", "-1", "+2", "x1", "1", ""};
    std::string text;
    const int lines = below(60);
    for (int n = 0; n < lines; ++n) {
        switch (below(6)) {
        case 0:
            text += ":" + std::string(static_cast<std::size_t>(below(20)), 'h');
            break;
        case 1:
            text += n == 10 ? ": [SETTINGS] " : ":";
            break;
        case 2: {
            text += "||";
            if (Shape.AnyCounts) {
                const char characters[] = "0123456789/: +-x";
                for (int i = below(27); i > 0; --i)
                    text += below(4) > 0 ? static_cast<char>('0' + below(10))
                                         : characters[below(sizeof characters - 1)];
                break;
            }
            const int fields = below(13);
            for (int f = 0; f < fields; ++f)
                text += counts[below(f < 11 ? 4 : 10)];
            if (below(8) == 0)
                text += counts[below(10)];
            break;
        }
        case 3:
            break; // an empty line
        default:
            for (int i = below(Shape.LongestLine + 1); i > 0; --i)
                text += static_cast<char>('a' + below(26));
        }
        if (below(80) == 0)
            text += '\0';
        if (n + 1 < lines || below(2) == 0)
            text += ends[below(5)];
    }
    return text;
}

TEST(LanguageFileText, LoadsAsALineByLineReadingOfIt) {
    std::mt19937 random(20);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = RandomText(random);
        SCOPED_TRACE("round " + std::to_string(round));
        const TModelFile expected = ReadModel(text);
        TLanguageFile file;
        file.LoadFromText(text);
        const TModelFile loaded = ReadLoaded(file);
        ASSERT_EQ(loaded.Header, expected.Header) << text;
        ASSERT_EQ(loaded.Items, expected.Items) << text;
    }
}

TEST(LanguageFileText, LongLinesAndCountsOfAnyCharactersLoadAsALineByLineReading) {
    // Lines longer than the line search's blocks; counts lines whose two-digit counts meet
    // '/' and ':', the characters just before and after the digits, at every place.
    std::mt19937 random(22);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = RandomText(random, {150, true});
        SCOPED_TRACE("round " + std::to_string(round));
        TLanguageFile file;
        file.LoadFromText(text);
        const TModelFile expected = ReadModel(text);
        const TModelFile loaded = ReadLoaded(file);
        ASSERT_EQ(loaded.Header, expected.Header) << text;
        ASSERT_EQ(loaded.Items, expected.Items) << text;
    }
}

TEST(LanguageFileText, ScrambledFilesLoadAsTheirTexts) {
    const TTempDir folder;
    std::mt19937 random(21);
    for (int round = 0; round < 50; ++round) {
        std::string text;
        while (text.size() < 4000)
            text += RandomText(random) + "\r\n";
        WriteBytes(folder / "pack.lang", Scrambled(text));
        TLanguageFile file;
        ASSERT_TRUE(file.LoadFromFile(folder / "pack.lang"));
        const TModelFile loaded = ReadLoaded(file);
        const TModelFile expected = ReadModel(text);
        ASSERT_EQ(loaded.Header, expected.Header) << round;
        ASSERT_EQ(loaded.Items, expected.Items) << round;
    }
}

} // namespace
