/*
 * Checks TranslateBrowseTitle against a small language file that is written to the temp directory
 * before each test and deleted after it. A title is looked up as the message keyed by "WT-" plus
 * the title in capitals. When the title has no match, is empty, or there is no file, it comes back
 * unchanged.
 */
#include "shellbrowser/BrowseTitle.h"

#include "translations/Translations.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// A plain-text language file with one message item translating "Select folder".
class BrowseTitleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Path = std::filesystem::temp_directory_path() / "sb_browse_title_test.txt";
        std::ofstream(Path, std::ios::binary) << ":Deutsch\r\n:Team\r\n"
                                                 "||0100010100010000010000\r\n"
                                                 "Messages\r\nWT-SELECT FOLDER\r\nMessage\r\n"
                                                 "Select folder\r\nOrdner w\xE4hlen\r\n";
        // A file that fails to load stops the test before any lookup runs.
        ASSERT_TRUE(File.LoadFromFile(Path.string()));
    }
    void TearDown() override { std::filesystem::remove(Path); }
    std::filesystem::path Path;
    TLanguageFile File;
};

TEST_F(BrowseTitleTest, LooksUpWTAndTheCapitalisedTitle) {
    EXPECT_EQ(TranslateBrowseTitle(&File, "Select folder"), "Ordner w\xE4hlen");
    // The case differs from the stored title, but the key is upper-cased, so it still matches.
    EXPECT_EQ(TranslateBrowseTitle(&File, "select FOLDER"), "Ordner w\xE4hlen");
}

TEST_F(BrowseTitleTest, KeepsTheTitleWithoutATranslation) {
    EXPECT_EQ(TranslateBrowseTitle(&File, "Select a folder"), "Select a folder");
    EXPECT_EQ(TranslateBrowseTitle(&File, ""), "");
    EXPECT_EQ(TranslateBrowseTitle(nullptr, "Select folder"), "Select folder");
}

} // namespace
