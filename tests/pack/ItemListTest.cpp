/*
 * Checks ParseItemList, which reads an optional key before the first "=" and then a
 * comma-separated list of items, and LanguageFolderName, which names a language's folder after its
 * file.
 */
#include "pack/ItemList.h"

#include <gtest/gtest.h>

namespace {
struct TItemListCase {
    const char* Text;
    bool Folders;
    std::vector<std::string> Items;
};

// A key of dir or directory, in any case and with blanks around it, marks the list as folders; any
// other key, an empty one included, gives files. Items are trimmed of blanks and control
// characters, and empty ones are dropped. A quote groups only when it is the first character of an
// item.
TEST(ItemList, KeyListAndQuotedItems) {
    const TItemListCase cases[] = {
        {"", false, {}},
        {"a.txt", false, {"a.txt"}},
        {" dir = Help, Samples", true, {"Help", "Samples"}},
        {"DIRECTORY=T", true, {"T"}},
        {"Dirs=T", false, {"T"}},
        {"Files=a.txt", false, {"a.txt"}},
        {"=a.txt", false, {"a.txt"}},
        {"DIR=", true, {}},
        {"a.txt, , b.txt,", false, {"a.txt", "b.txt"}},
        {"My Manual.pdf", false, {"My Manual.pdf"}},
        {"sub\\a.txt,b=c.txt", false, {"c.txt"}}, // the first "=" ends the key
        {"\"a,b.txt\",c.txt", false, {"a,b.txt", "c.txt"}},
        {"x,\"say \"\"hi\"\".txt\"", false, {"x", "say \"hi\".txt"}},
        {"\"a\"b.txt,c", false, {"ab.txt", "c"}},
        {"\"open,end", false, {"open,end"}},
        {" \"a,b\"", false, {"\"a", "b\""}}, // the quote only counts as the item's first character
        {"Ger,man.lang", false, {"Ger", "man.lang"}},
        {"\t\x01x.txt\x02 ", false, {"x.txt"}},
    };
    for (const TItemListCase& c : cases) {
        const TItemList list = ParseItemList(c.Text);
        EXPECT_EQ(list.Folders, c.Folders) << c.Text;
        EXPECT_EQ(list.Items, c.Items) << c.Text;
    }
}

// The folder is the file name without its path, cut at its first dot, so a name with no dot stays
// whole and ".lang" gives an empty folder.
TEST(ItemList, LanguageFolderIsNameBeforeFirstDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\pack\\German.lang", "German"},
        {"German.old.lang", "German"},
        {"German", "German"},
        {".lang", ""},
    };
    for (const auto& [file, folder] : cases)
        EXPECT_EQ(LanguageFolderName(file), folder) << file;
}
} // namespace
