/*
 * Checks that the setup switches, once split from a command line, become a TSetupOptions record,
 * and that ChooseItems and ChooseSets apply that record to what a pack offers. Each test builds
 * its options through Parse, so the quoting rules of SplitCommandLine act before ParseSetupOptions
 * sees a switch. A fault comes back as one English sentence in Error. That sentence names the
 * first fault found, and the switches after it are still read.
 */
#include "options/SetupOptions.h"
#include "options/CommandLine.h"

#include <gtest/gtest.h>

namespace {
// SplitCommandLine drops the first token as the program name, so a program name is put in front;
// without it the first switch would be swallowed.
TSetupOptions Parse(const std::string& Switches) {
    return ParseSetupOptions(SplitCommandLine("Setup.exe " + Switches));
}

// Switch names match in any letter case after either "/" or "-", while values keep their case. The
// /ITEMS list tolerates empty entries and blanks after commas. /SETS splits at semicolons with the
// blanks around each name trimmed, so "Big fonts; Std" gives two names.
TEST(SetupOptionsTest, ReadsEverySwitchInAnyCaseWithSlashOrDash) {
    const TSetupOptions options =
        Parse("-verysilent /SuppressMsgBoxes /dir=\"C:\\x y\" \"/ITEMS=Manual,, preferences\" "
              "/sets=\"Big fonts; Std\" -LOG=C:\\log.txt");
    EXPECT_EQ(options.Error, "");
    EXPECT_EQ(options.Mode, TMode::VerySilent);
    EXPECT_TRUE(options.SuppressMsgBoxes);
    // MessagesToLog holds here because /SUPPRESSMSGBOXES comes together with a silent mode.
    EXPECT_TRUE(options.MessagesToLog());
    EXPECT_FALSE(options.Help);
    EXPECT_TRUE(options.HasDir);
    EXPECT_EQ(options.Dir, "C:\\x y");
    EXPECT_TRUE(options.HasItems);
    EXPECT_TRUE(options.Items.Manual);
    EXPECT_FALSE(options.Items.Templates);
    EXPECT_FALSE(options.Items.Reports);
    EXPECT_TRUE(options.Items.Preferences);
    EXPECT_EQ(options.Sets, TSetsChoice::Names);
    EXPECT_EQ(options.SetNames, std::vector<std::string>({"Big fonts", "Std"}));
    EXPECT_EQ(options.LogFile, "C:\\log.txt");
}

// The three forms reach ParseSetupOptions as different tokens: the value quoted inside the switch,
// the whole switch quoted with escaped inner quotes, and the whole switch quoted. In the second
// form the quotes around the value survive splitting, so the parser itself must strip them.
TEST(SetupOptionsTest, BothQuotingsOfAValueGiveTheSameValue) {
    for (const char* line : {"/DIR=\"C:\\x y\"", "\"/DIR=\\\"C:\\x y\\\"\"", "\"/DIR=C:\\x y\""}) {
        const TSetupOptions options = Parse(line);
        EXPECT_EQ(options.Error, "") << line;
        EXPECT_EQ(options.Dir, "C:\\x y") << line;
    }
}

// A line with only /LOG leaves every other field at its default: the wizard mode, no folder, no
// item list and the default preference sets.
TEST(SetupOptionsTest, DefaultsWithoutSwitches) {
    const TSetupOptions options = Parse("/LOG=a.log");
    EXPECT_EQ(options.Error, "");
    EXPECT_EQ(options.Mode, TMode::Wizard);
    EXPECT_FALSE(options.HasDir);
    EXPECT_FALSE(options.HasItems);
    EXPECT_EQ(options.Sets, TSetsChoice::Default);
    EXPECT_FALSE(Parse("/SUPPRESSMSGBOXES").MessagesToLog()); // the wizard asks anyway
    // With both modes given, /VERYSILENT wins over /SILENT.
    EXPECT_EQ(Parse("/VERYSILENT /SILENT").Mode, TMode::VerySilent);
    // The keywords all, none and default for /SETS match in any letter case and map to their
    // TSetsChoice.
    EXPECT_EQ(Parse("/SILENT /SETS=ALL").Sets, TSetsChoice::All);
    EXPECT_EQ(Parse("/SILENT /SETS=none").Sets, TSetsChoice::None);
    EXPECT_EQ(Parse("/SILENT /SETS=Default").Sets, TSetsChoice::Default);
    // An empty /ITEMS= is valid and differs from leaving /ITEMS out: HasItems is set and every
    // item is off.
    const TSetupOptions none = Parse("/SILENT /ITEMS=");
    EXPECT_EQ(none.Error, "");
    EXPECT_TRUE(none.HasItems);
    EXPECT_FALSE(none.Items.Manual || none.Items.Templates || none.Items.Reports ||
                 none.Items.Preferences);
    // /? and /HELP both set Help and count as one switch, so giving both is refused as a repeat
    // (see the error cases).
    EXPECT_TRUE(Parse("/?").Help);
    EXPECT_TRUE(Parse("-help").Help);
    EXPECT_FALSE(Parse("/SILENT").Undo);
    // The two application switches take no value and stay off unless named.
    const TSetupOptions closing = Parse("/VERYSILENT -closeapplications /RESTARTAPPLICATIONS");
    EXPECT_EQ(closing.Error, "");
    EXPECT_TRUE(closing.CloseApplications && closing.RestartApplications);
    EXPECT_FALSE(Parse("/SILENT").CloseApplications || Parse("/SILENT").RestartApplications);
}

// /UNDO may come with the mode, message, folder and log switches of a run. Alone it keeps the
// wizard mode, and the help text must name it.
TEST(SetupOptionsTest, UndoCombinesWithTheSwitchesOfARun) {
    const TSetupOptions options =
        Parse("-undo /VERYSILENT /SUPPRESSMSGBOXES /DIR=\"C:\\x y\" /LOG=C:\\u.log");
    EXPECT_EQ(options.Error, "");
    EXPECT_TRUE(options.Undo);
    EXPECT_EQ(options.Mode, TMode::VerySilent);
    EXPECT_TRUE(options.MessagesToLog());
    EXPECT_EQ(options.Dir, "C:\\x y");
    EXPECT_EQ(options.LogFile, "C:\\u.log");
    const TSetupOptions alone = Parse("/UNDO");
    EXPECT_EQ(alone.Error, "");
    EXPECT_TRUE(alone.Undo);
    EXPECT_EQ(alone.Mode, TMode::Wizard);
    EXPECT_NE(SetupHelpText().find("/UNDO"), std::string::npos);
}

// Each case pins the exact sentence for one fault. A switch is named as the user typed it, with
// its dash and letter case, and a bad value is repeated inside quotes. A value of only blanks
// counts as missing. /ITEMS, /SETS and /CLOSEAPPLICATIONS are refused without a silent mode, and
// /ITEMS and /SETS are also refused together with /UNDO.
TEST(SetupOptionsTest, ABadCommandLineIsNamedAndTheRestStillRead) {
    const struct {
        const char* Line;
        const char* Error;
    } cases[] = {
        {"/SILENT /FOO", "Unknown switch \"/FOO\"."},
        {"/SILENT /DIRECTORY=x", "Unknown switch \"/DIRECTORY\"."},
        {"/SILENT SILENT", "\"SILENT\" is no switch: switches begin with \"/\" or \"-\"."},
        {"/SILENT \"\"", "\"\" is no switch: switches begin with \"/\" or \"-\"."},
        {"/SILENT -silent", "The switch \"-silent\" is given twice."},
        {"/? /HELP /SILENT", "The switch \"/HELP\" is given twice."},
        {"/SILENT /DIR=a /Dir=b", "The switch \"/Dir\" is given twice."},
        {"/SILENT=1", "The switch \"/SILENT\" takes no value."},
        {"/SILENT /SUPPRESSMSGBOXES=", "The switch \"/SUPPRESSMSGBOXES\" takes no value."},
        {"/SILENT /DIR", "The switch \"/DIR\" needs a value: /DIR=..."},
        {"/SILENT /DIR=\"  \"", "The switch \"/DIR\" needs a value: /DIR=..."},
        {"/SILENT /LOG=", "The switch \"/LOG\" needs a value: /LOG=..."},
        {"/SILENT /SETS=", "The switch \"/SETS\" needs a value: /SETS=..."},
        {"/SILENT /ITEMS", "The switch \"/ITEMS\" needs a list, which may be empty: /ITEMS=..."},
        {"/SILENT /DIR=C:\\a|b", "/DIR=\"C:\\a|b\": this is no folder name."},
        {"/SILENT \"/LOG=a\\\"b\"", "/LOG=\"a\"b\": this is no file name."},
        {"/SILENT /ITEMS=manual,guide",
         "/ITEMS: \"guide\" is no item; the items are manual, templates, reports and "
         "preferences."},
        {"/ITEMS=manual",
         "The switch \"/ITEMS\" needs /SILENT or /VERYSILENT: in the wizard the user chooses on "
         "its pages."},
        {"/sets=all /LOG=x",
         "The switch \"/sets\" needs /SILENT or /VERYSILENT: in the wizard the user chooses on "
         "its pages."},
        {"/CLOSEAPPLICATIONS",
         "The switch \"/CLOSEAPPLICATIONS\" needs /SILENT or /VERYSILENT: in the wizard the user "
         "chooses on its pages."},
        {"/VERYSILENT /RestartApplications=1",
         "The switch \"/RestartApplications\" takes no value."},
        {"/UNDO=yes", "The switch \"/UNDO\" takes no value."},
        {"/undo /UNDO", "The switch \"/UNDO\" is given twice."},
        {"/VERYSILENT /UNDO /SETS=all",
         "The switch \"/SETS\" does not go with /UNDO, which takes back the last installation as "
         "it was."},
        {"/ITEMS= -Undo",
         "The switch \"/ITEMS\" does not go with /UNDO, which takes back the last installation "
         "as it was."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.Line).Error, c.Error) << c.Line;

    // What follows the fault still counts, so that it can go to the log.
    const TSetupOptions options = Parse("/FOO /VERYSILENT /SUPPRESSMSGBOXES /LOG=C:\\l.txt /BAR");
    // Only the first fault is kept: /BAR, also unknown, does not replace it, while the valid
    // switches between the two are still applied.
    EXPECT_EQ(options.Error, "Unknown switch \"/FOO\".");
    EXPECT_TRUE(options.MessagesToLog());
    EXPECT_EQ(options.LogFile, "C:\\l.txt");
}

// ChooseItems starts from what the pack offers. Without /ITEMS every offered item is chosen, a
// named list chooses just those items, and an empty list chooses none.
TEST(SetupOptionsTest, ItemsAreThoseOfferedOrThoseNamed) {
    const TItemSet offered{true, true, false, true};
    TItemSet chosen;
    std::string error;
    ASSERT_TRUE(ChooseItems(Parse("/SILENT"), offered, chosen, error));
    EXPECT_TRUE(chosen.Manual && chosen.Templates && !chosen.Reports && chosen.Preferences);
    ASSERT_TRUE(ChooseItems(Parse("/SILENT /ITEMS=templates"), offered, chosen, error));
    EXPECT_TRUE(!chosen.Manual && chosen.Templates && !chosen.Reports && !chosen.Preferences);
    ASSERT_TRUE(ChooseItems(Parse("/SILENT /ITEMS="), offered, chosen, error));
    EXPECT_TRUE(!chosen.Manual && !chosen.Templates && !chosen.Reports && !chosen.Preferences);
    // Naming an item that the pack does not offer makes the call fail. The error spells the item
    // in lower case, not as it was typed.
    EXPECT_FALSE(ChooseItems(Parse("/SILENT /ITEMS=manual,REPORTS"), offered, chosen, error));
    EXPECT_EQ(error, "/ITEMS: the language pack does not offer \"reports\".");
}

// ChooseSets fills one flag per entry of sets, in the same order. default checks the entries whose
// second field is true, and all and none check every entry or no entry. Names match without letter
// case, also beyond ASCII, so MINE checks both Mine and mine.
TEST(SetupOptionsTest, SetsByChoiceOrByNameWithoutLetterCase) {
    const std::vector<TSetEntry> sets = {{"Standard", true},
                                         {"Gro\xDF und \xC4rger", true}, // Windows-1252
                                         {"Mine", false},
                                         {"mine", false}};
    const struct {
        const char* Line;
        std::vector<bool> Checked;
    } cases[] = {
        {"/SILENT", {true, true, false, false}},
        {"/SILENT /SETS=default", {true, true, false, false}},
        {"/SILENT /SETS=all", {true, true, true, true}},
        {"/SILENT /SETS=NONE", {false, false, false, false}},
        {"/SILENT /SETS=MINE", {false, false, true, true}},
        {"/SILENT \"/SETS=standard; gro\xDF und \xE4rger\"", {true, true, false, false}},
    };
    for (const auto& c : cases) {
        std::vector<bool> checked;
        std::string error;
        EXPECT_TRUE(ChooseSets(Parse(c.Line), sets, checked, error)) << c.Line << error;
        EXPECT_EQ(checked, c.Checked) << c.Line;
    }
    // checked starts out non-empty so that the test can see a failing ChooseSets leave it
    // untouched.
    std::vector<bool> checked{true};
    std::string error;
    EXPECT_FALSE(ChooseSets(Parse("/SILENT /SETS=Mine;Std"), sets, checked, error));
    // Only whole names match, and the error names the first one that fits no set.
    EXPECT_EQ(error, "/SETS: no preference set is named \"Std\".");
    EXPECT_EQ(checked, std::vector<bool>{true});
}

// SameTextIgnoringCase folds letter case for letters above ASCII too, but not for other signs, and
// it does not ignore trailing blanks.
TEST(SetupOptionsTest, LetterCaseBeyondAscii) {
    EXPECT_TRUE(SameTextIgnoringCase("\xC9t\xE9", "\xE9T\xC9"));
    EXPECT_FALSE(SameTextIgnoringCase("\xD7", "\xF7")); // multiplication and division sign
    EXPECT_FALSE(SameTextIgnoringCase("Std", "Std "));
    // A run result of zero maps to kExitInstalled, and the result 3 maps to kExitRunFailed.
    EXPECT_EQ(ExitCodeOfRun(0), kExitInstalled);
    EXPECT_EQ(ExitCodeOfRun(3), kExitRunFailed);
}
} // namespace
