/*
 * Checks how the wizard finds its texts in a pack: values from setup.ini, translated items from a
 * language file, and the built-in defaults behind both. It also checks the caption cleaning and
 * the closing message built on those texts. The fixture writes both files into a temporary folder
 * and loads them into one TPack. Each test can therefore replace either file between steps, and
 * later lookups see only the newer file.
 */
#include "pack/WizardTexts.h"

#include "pack/SetupKeys.h"
#include "support/LanguageText.h"
#include "translations/TestFiles.h"

#include <gtest/gtest.h>

namespace {
// The pack that the wizard's texts read, its setup.ini and language file loaded from real files.
class WizardTextsTest : public ::testing::Test {
  protected:
    // Writes the text as raw bytes and reloads the pack's setup.ini from it, replacing whatever an
    // earlier call loaded.
    void UseSetupIni(const std::string& Text) {
        const std::string path = FDir / "setup.ini";
        WriteBytes(path, Text);
        Pack.SetupIni.LoadFromFile(path);
    }
    // The language file is written through Scrambled before loading, and a file that fails to load
    // stops the test at once.
    void UseLanguageFile(const std::string& Text) {
        const std::string path = FDir / "de.lang";
        WriteBytes(path, Scrambled(Text));
        ASSERT_TRUE(Pack.LanguageFile.LoadFromFile(path));
    }

    // Holds the folder that both files are written to.
    TTempDir FDir;
    TPack Pack;
};

// An item with a form name, a component name, SourceText1, TranslatedText1 and a
// TranslatedText3 of several lines.
std::string ItemLines(const std::string& Form, const std::string& Component,
                      const std::string& Source1, const std::string& Translated1,
                      std::initializer_list<std::string> Translated3 = {}) {
    // ItemText takes its fields by position: the form name first, the component third, SourceText1
    // sixth, TranslatedText1 ninth and the lines of TranslatedText3 last, with the other fields
    // left empty.
    return ItemText(
        {{Form}, {}, {Component}, {}, {}, {Source1}, {}, {}, {Translated1}, {}, Translated3});
}

// The two colon lines at the top of a language file hold the language's name and its author, which
// TranslateRow falls back to for the language and author rows.
const std::string kHeader = ":Deutsch\r\n:Hans Muster\r\n";
} // namespace

// GetSetupValue searches every section and the lines above the first section, and returns the
// value of the first key that matches with letter case. It gives the default only when no key
// matches, so an empty value stays empty. A value that starts with the UTF-8 byte order mark is
// read as UTF-8 and returned in single bytes.
TEST_F(WizardTextsTest, GetSetupValueTakesTheFirstEntryAnywhere) {
    UseSetupIni("DataDir=above the first section\r\n"
                "[Setup]\r\n"
                "manual=small letters\r\n"
                "Manual=first\r\n"
                "Title=\r\n"
                "[Other]\r\n"
                "Manual=second\r\n"
                "Utf=\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                "e\r\n"
                "[Translations]\r\n"
                "Reports=in Translations\r\n");
    const struct {
        const char *Key, *Expected;
    } cases[] = {{"DataDir", "above the first section"},
                 {"Manual", "first"},
                 {"MANUAL", "default"},
                 {"Title", ""},
                 {"Utf", "Gr\xFC\xDF"
                         "e"},
                 {"Reports", "in Translations"},
                 {"Missing", "default"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSetupValue(Pack, c.Key, "default"), c.Expected) << c.Key;

    // A pack with no setup.ini loaded answers every key with the default.
    const TPack empty;
    EXPECT_EQ(GetSetupValue(empty, "Manual", "default"), "default");
}

// TranslateText tries the key in the Translations section of setup.ini, then the language file
// item with that form and component, and then the default. An empty setup.ini value falls through,
// a value of blanks does not, and an empty key skips setup.ini. From the language file only
// TranslatedText1 is used, or else TranslatedText3 with its first line break turned into " / ".
TEST_F(WizardTextsTest, TranslateTextTriesSetupIniThenLanguageFileThenDefault) {
    UseSetupIni("[Translations]\r\n"
                "MANUAL=Handbuch...\r\n"
                "BLANKS=   \r\n"
                "EMPTY=\r\n"
                "UTF=\xEF\xBB\xBF\xC3\x9C"
                "bersicht\r\n"
                "[Other]\r\n"
                "OUTSIDE=not in Translations\r\n");
    UseLanguageFile(kHeader + ItemLines("Main", "Help", "Users guide", "&Benutzerhandbuch...") +
                    ItemLines("Main", "Three", "s", "", {"A", "B", "C"}) +
                    ItemLines("Main", "One", "s", "", {"", "A"}) +
                    ItemLines("Main", "Sources", "source only", "") +
                    ItemLines("Main", "Help", "later", "later") +
                    ItemLines("", "", "", "both names empty"));
    const struct {
        const char *SetupKey, *Form, *Component, *Expected;
    } cases[] = {
        {"MANUAL", "Main", "Help", "Handbuch..."},          // setup.ini wins, taken as it is
        {"manual", "Main", "Help", "&Benutzerhandbuch..."}, // keys compare with letter case
        {"BLANKS", "Main", "Help", "   "},
        {"EMPTY", "Main", "Help", "&Benutzerhandbuch..."},
        {"UTF", "", "none",
         "\xDC"
         "bersicht"},
        {"OUTSIDE", "", "none", "default"},           // only the Translations section counts
        {"", "Main", "Help", "&Benutzerhandbuch..."}, // the earlier item wins
        {"", "main", "Help", "default"},              // item names compare exactly
        {"", "Main", "Three", "A / B\r\nC"},          // only the first line break is replaced
        {"", "Main", "One", "A"},                     // its leading empty line vanished on loading
        {"", "Main", "Sources", "default"},           // source texts are never used
        {"", "", "", "both names empty"},
        {"", "Main", "Missing", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslateText(Pack, c.SetupKey, c.Form, c.Component, "default"), c.Expected)
            << c.SetupKey << " " << c.Form << "." << c.Component;
}

// TranslateRow picks each row's setup key, language file item and default. The four item rows, the
// preference sets row and the Copy, Select all and damaged-file rows pass the text they find
// through CleanCaption, the default included, so "&C..." becomes "C". The other rows return their
// text as found. The language and author rows share one item with empty names but fall back to
// different header lines.
TEST_F(WizardTextsTest, TextRowsTakeTheirSourcesAndCleaning) {
    const std::string setupIni =
        "[Translations]\r\nMANUAL=S&1...\r\nTEMPLATES=S&2...\r\nREPORTS=S&3...\r\n"
        "PREFERENCES=S&4...\r\nPREFSETS=S&5...\r\nLANGUAGE=S&6...\r\nAUTHOR=S&7...\r\n"
        "PATHLABEL=S&8...\r\nITEMSLABEL=S&9...\r\nSELDIR=S&10...\r\nDONE=S&11\r\n"
        "COPY=S&12...\r\nSELECTALL=S&13...\r\nLANGFILEDAMAGED=S14\r\n"
        "CANCELRUN=S&15...\r\nRUNTAKENBACK=S&16...\r\nRUNNOTTAKENBACK=S&17...\r\n"
        "EXTRACTPACK=S&18...\r\nPROGRAMSRUNNING=S&19 %s\r\nPROGRAMSNOTCLOSED=S&20 %s\r\n"
        "STARTAGAIN=S&21...\r\n";
    const std::string items =
        ItemLines("TessalyForm", "HelpMenu.HelpUsersGuideItem", "", "L&1...") +
        ItemLines("SetupForm", "CopyTemplatesCheck", "", "L&2...") +
        ItemLines("Messages", "MN-REPORTS", "", "L&3...") +
        ItemLines("TessalyForm", "ToolsMenu.ToolsPreferencesItem", "", "L&4...") +
        ItemLines("PreferenceSetForm", "PrefListTabControl", "", "L&5...") +
        ItemLines("", "", "", "L&67...") + ItemLines("SetupForm", "Label1", "", "L&8...") +
        ItemLines("ProjectOptionsForm", "FilesSheet", "", "L&9...") +
        ItemLines("", "S-SELECT DIRECTORY", "", "L&10...") +
        ItemLines("Messages", "S-CHECKINGNEWS DONE", "", "L&11") +
        ItemLines("TessalyForm", "EditMenu.EditCopyItem", "", "L&12...") +
        ItemLines("TessalyForm", "EditMenu.EditSelectAllItem", "", "L&13...") +
        ItemLines("Messages", "S-LANGUAGE FILE DAMAGED", "", "L14") +
        ItemLines("SetupForm", "CancelRunQuestion", "", "L&15...") +
        ItemLines("SetupForm", "RunTakenBackMessage", "", "L&16...") +
        ItemLines("SetupForm", "RunNotTakenBackMessage", "", "L&17...") +
        ItemLines("SetupForm", "ExtractPackMessage", "", "L&18...") +
        ItemLines("SetupForm", "ProgramsRunningMessage", "", "L&19 %s") +
        ItemLines("SetupForm", "ProgramsNotClosedMessage", "", "L&20 %s") +
        ItemLines("SetupForm", "StartAgainQuestion", "", "L&21...");
    const struct {
        TTextRow Row;
        const char *FromSetup, *FromLanguageFile, *FromDefault;
    } cases[] = {
        {kRowManual, "S1", "L1", "C"},
        {kRowTemplates, "S2", "L2", "C"},
        {kRowReports, "S3", "L3", "C"},
        {kRowPreferences, "S4", "L4", "C"},
        {kRowPreferenceSets, "S5", "L5", "C"},
        {kRowLanguage, "S&6...", "L&67...", "Deutsch"},
        {kRowAuthor, "S&7...", "L&67...", "Hans Muster"},
        {kRowPathLabel, "S&8...", "L&8...", "&C..."},
        {kRowItemsLabel, "S&9...", "L&9...", "&C..."},
        {kRowSelectDirectory, "S&10...", "L&10...", "Select directory"},
        {kRowDone, "S&11", "L&11", "Done"},
        {kRowCopy, "S12", "L12", "Copy"},
        {kRowSelectAll, "S13", "L13", "Select all"},
        {kRowLanguageFileDamaged, "S14", "L14", "Language file damaged!"},
        {kRowCancelRun, "S&15...", "L&15...", "Stop the installation and undo its changes?"},
        {kRowRunTakenBack, "S&16...", "L&16...",
         "An earlier installation into this folder did not finish. Its changes have been taken "
         "back."},
        {kRowRunNotTakenBack, "S&17...", "L&17...",
         "An earlier installation into this folder did not finish, and not all of its changes "
         "could be taken back. Setup tries again when it installs."},
        {kRowExtractPack, "S&18...", "L&18...",
         "Setup.exe must be started from the pack's folder: extract all files of the pack "
         "first."},
        {kRowProgramsRunning, "S&19 %s", "L&19 %s",
         "These programs use files that Setup is about to change: %s. Yes: Setup closes them and "
         "goes on. No: look again, after you have closed them. Cancel: change nothing."},
        {kRowProgramsNotClosed, "S&20 %s", "L&20 %s", "These programs did not close: %s."},
        {kRowStartAgain, "S&21...", "L&21...",
         "Setup closed programs before it changed their files. Start them again?"},
    };
    // The three passes take away one source after the other, so each pass shows the next source in
    // line.
    UseSetupIni(setupIni);
    UseLanguageFile(kHeader + items);
    for (const auto& c : cases)
        EXPECT_EQ(TranslateRow(Pack, c.Row, "&C..."), c.FromSetup) << c.Row;
    UseSetupIni("");
    for (const auto& c : cases)
        EXPECT_EQ(TranslateRow(Pack, c.Row, "&C..."), c.FromLanguageFile) << c.Row;
    UseLanguageFile(kHeader);
    for (const auto& c : cases)
        EXPECT_EQ(TranslateRow(Pack, c.Row, "&C..."), c.FromDefault) << c.Row;

    // Without a language file that loaded, the language and author panels stay empty.
    const TPack unloaded;
    EXPECT_EQ(TranslateRow(unloaded, kRowLanguage, "Language"), "");
    EXPECT_EQ(TranslateRow(unloaded, kRowAuthor, "by..."), "");
    // Without a third argument each row uses its own built-in default.
    EXPECT_EQ(TranslateRow(unloaded, kRowManual), "Users guide");
    EXPECT_EQ(TranslateRow(unloaded, kRowItemsLabel),
              "Select the translated items you want to install");
}

// CleanCaption removes the first "..." and then the first "&", so "&&" leaves one ampersand and a
// second single "&" stays. A single ellipsis character is not "..." and stays.
TEST(CleanCaption, RemovesTheFirstEllipsisThenTheFirstAmpersand) {
    const struct {
        std::u16string Caption, Expected;
    } cases[] = {
        {u"", u""},
        {u"&Open...", u"Open"},
        {u"Save && Exit", u"Save & Exit"},
        {u"A&B&C", u"AB&C"},
        {u"Mid...dle", u"Middle"},
        {u"a....b", u"a.b"},
        {u"......", u"..."},
        {u"&...", u""},
        {u"..&.", u"..."}, // the "..." only appears once the "&" is gone
        {u"\u00D6&ffnen\u2026", u"\u00D6ffnen\u2026"}, // a single ellipsis character stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanCaption(c.Caption), c.Expected);

    // CleanCaptionAnsi applies the same two removals to single-byte text.
    EXPECT_EQ(CleanCaptionAnsi("\xD6&ffnen..."), "\xD6"
                                                 "ffnen");
    EXPECT_EQ(CleanCaptionAnsi("\x85&x"), "\x85x"); // the code page's ellipsis character
}

// ClosingMessage takes the DONE text. When the text holds "..." after its first character, it
// returns what follows the first "..." trimmed of blanks, or "Done" when nothing is left. A text
// without "..." comes back untouched, while a text of only blanks gives "Done".
TEST_F(WizardTextsTest, ClosingMessageKeepsTheTextAfterTheFirstEllipsis) {
    const struct {
        const char *Done, *Expected;
    } cases[] = {
        {"Fertig", "Fertig"},
        {"  Fertig  ", "  Fertig  "}, // without "..." nothing is trimmed
        {"Checking news... done ", "done"},
        {"News...  Fertig ... x", "Fertig ... x"},
        {"A....B", ".B"},
        {"Fertig...", "Done"},
        {"x...   ", "Done"},
        {"...Fertig", "...Fertig"}, // a text that begins with "..." stays whole
        {"...", "..."},
        {"   ", "Done"},
    };
    UseLanguageFile(kHeader);
    for (const auto& c : cases) {
        UseSetupIni(std::string("[Translations]\r\nDONE=") + c.Done + "\r\n");
        EXPECT_EQ(ClosingMessage(Pack), c.Expected) << c.Done;
    }
    UseSetupIni("");
    // Without a DONE entry in setup.ini, the language file's item for the same message is cut the
    // same way, and with neither source the result is "Done".
    UseLanguageFile(kHeader + ItemLines("Messages", "S-CHECKINGNEWS DONE", "Checking news... done",
                                        "Pr\xFC"
                                        "fe... fertig"));
    EXPECT_EQ(ClosingMessage(Pack), "fertig");
    UseLanguageFile(kHeader);
    EXPECT_EQ(ClosingMessage(Pack), "Done");
}
