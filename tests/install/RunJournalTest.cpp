#include "InstallFixture.h"

#include "common/SetupError.h"
#include "install/InstallRun.h"
#include "install/JournalRecord.h"
#include "install/RunJournal.h"
#include "pack/ProgressTexts.h"

#include <windows.h>

#include <atomic>
#include <memory>

namespace {
// A host that a run changes in every way: a file it replaces (German.lang), files it adds, a
// language folder that exists with a file it replaces, folders it creates, and three sets
// outside the host folder with line ends of every kind.
class TTakeBackTest : public TInstallTree {
  protected:
    void SetUp() override {
        TInstallTree::SetUp();
        Pack.LanguageFile.FileName = Data + "German.lang";
        Pack.LanguageFile.MainFont = "Tahoma,8";
        Pack.SetupIni.SetText("Files=readme.txt\r\nLangFiles=help.txt\r\nTemplates=T\r\n"
                              "Preferences=frag.ini\r\n");
        WriteFile(Data + "German.lang", "L-new");
        WriteFile(Data + "readme.txt", "R");
        WriteFile(Data + "help.txt", "H-new");
        WriteFile(Data + "T\\x.tpl", "X");
        WriteFile(Data + "T\\S\\y.tpl", "Y");
        WriteFile(Data + "frag.ini", "[Preferences]\r\nToolbar=Big\r\n");
        WriteFile(Host + "\\German.lang", "L-old");
        WriteFile(Host + "\\German\\help.txt", "H-old");
        WriteFile(Host + "\\Tessaly.exe", "EXE");
        const char* texts[] = {"[General]\r\nName=A\r\n[Preferences]\r\nLanguage=French.lang\r\n",
                               "[General]\nName=B\n\n[Preferences]\n Toolbar = Mine \n; note\n",
                               "[General]\rName=C\r"};
        for (int i = 0; i < 3; ++i) {
            Sets[i] = Root + "sets\\" + static_cast<char>('a' + i) + ".ini";
            SetTexts[i] = texts[i];
            WriteFile(Sets[i], SetTexts[i]);
        }
        Choices.HostDir = Host;
        Choices.Templates = Choices.Prefs = true;
        Choices.PrefSetPaths = {Sets[0], Sets[1], Sets[2]};
        Choices.Cancel = &Cancel;
        HostBefore = TreeText(Host);
    }

    void ExpectAsBefore(const std::string& Where) {
        EXPECT_EQ(TreeText(Host), HostBefore) << Where;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ReadFile(Sets[i]), SetTexts[i]) << Where;
        EXPECT_EQ(TreeText(Root + "sets"), "a.ini=" + SetTexts[0] + "\nb.ini=" + SetTexts[1] +
                                               "\nc.ini=" + SetTexts[2] + "\n")
            << Where;
    }

    TInstallChoices Choices;
    std::atomic<bool> Cancel{false};
    std::string Sets[3], SetTexts[3];
    std::string HostBefore;
};

// Where the run stops: a set that cannot be saved (held open, readable), or a stop after the
// copy whose progress line is CancelAfter.
struct TStopCase {
    const char* Name;
    int HeldSet;             // -1: none
    const char* CancelAfter; // "": none; else the line, with {H} for the host folder
};

const TStopCase kStopCases[] = {
    {"first set not saved", 0, ""},
    {"middle set not saved", 1, ""},
    {"last set not saved", 2, ""},
    {"stopped after the language file", -1, "{H}\\German.lang"},
    {"stopped after a file copy", -1, "{H}\\German\\help.txt"},
    {"stopped in a folder tree", -1, "{H}\\T\\ ..."},
};

TEST_F(TTakeBackTest, RunStoppedAnywhereLeavesHostAndSetsByteForByteAsBefore) {
    for (const TStopCase& stop : kStopCases) {
        std::string cancelAfter = stop.CancelAfter;
        if (!cancelAfter.empty())
            cancelAfter = Host + cancelAfter.substr(3);
        Cancel = false;
        Sink.Lines.clear();
        Sink.OnLine = [&](const std::string& Line) {
            if (!cancelAfter.empty() && Line == cancelAfter)
                Cancel = true;
        };
        std::unique_ptr<THeldFile> held;
        if (stop.HeldSet >= 0)
            held = std::make_unique<THeldFile>(Sets[stop.HeldSet], true);

        bool cancelled = false, failed = false;
        try {
            RunInstallation(Pack, Choices, Sink);
        } catch (const EInstallCancelled&) {
            cancelled = true;
        } catch (const ESetupError&) {
            failed = true;
        }
        held.reset();

        EXPECT_EQ(cancelled, !cancelAfter.empty()) << stop.Name;
        EXPECT_EQ(failed, cancelAfter.empty()) << stop.Name;
        ASSERT_FALSE(Sink.Lines.empty()) << stop.Name;
        EXPECT_EQ(Sink.Lines.back(), TakenBackLine(0)) << stop.Name;
        ExpectAsBefore(stop.Name);
    }
}

TEST_F(TTakeBackTest, StopAfterTheLanguageFileRestoresItWithOneLinePerStep) {
    Sink.OnLine = [&](const std::string& Line) {
        if (Line == Host + "\\German.lang")
            Cancel = true;
    };
    EXPECT_THROW(RunInstallation(Pack, Choices, Sink), EInstallCancelled);
    EXPECT_EQ(Sink.Lines,
              (std::vector<std::string>{Host + "\\German.lang",
                                        RestoredLine(Host + "\\German.lang"), TakenBackLine(0)}));
    ExpectAsBefore("");
}

TEST_F(TTakeBackTest, FinishedRunLeavesItsRecordInTheJournalFolder) {
    const TInstallResult result = RunInstallation(Pack, Choices, Sink);
    EXPECT_EQ(result.Failures(), 0);
    TJournalRecord record;
    ASSERT_TRUE(ReadJournal(Host, record));
    EXPECT_TRUE(record.Finished);
    EXPECT_EQ(record.Folders,
              (std::vector<std::string>{Host + "\\German\\T", Host + "\\German\\T\\S"}));
    ASSERT_EQ(record.Files.size(), 5u);
    EXPECT_EQ(record.Files[0].Path, Host + "\\German.lang");
    EXPECT_TRUE(record.Files[0].Existed);
    EXPECT_FALSE(record.Files[1].Existed);
    ASSERT_EQ(record.Sets.size(), 3u);
    for (const TJournalSet& set : record.Sets)
        EXPECT_TRUE(set.Saved) << set.Path;
    // Set B held Toolbar already: the run wrote Language and the font, not Toolbar.
    for (const TJournalValue& value : record.Sets[1].Values)
        EXPECT_NE(value.Key, "Toolbar");
    EXPECT_EQ(record.Sets[0].Values.back().Key, "Language");
    EXPECT_TRUE(record.Sets[0].Values.back().Existed);
    EXPECT_EQ(record.Sets[0].Values.back().Old, "French.lang");
    EXPECT_EQ(record.Sets[0].Values.back().New, "German.lang");
}

// A run killed halfway: its journal, written before the first change, is all that is left.
TEST_F(TTakeBackTest, NextRunFirstTakesBackARunThatDidNotFinish) {
    TJournalPlan plan;
    plan.Files = {Host + "\\German.lang", Host + "\\readme.txt", Host + "\\German\\T\\x.tpl"};
    plan.Folders = {Host + "\\German\\T"};
    plan.Sets = {Sets[0], Sets[1]};
    {
        TRunJournal journal(Host);
        journal.Begin(plan);
    }
    WriteFile(Host + "\\German.lang", "L-new");
    WriteFile(Host + "\\readme.txt.~tmp", "R-part");
    WriteFile(Host + "\\German\\T\\x.tpl", "X");
    WriteFile(Sets[0], "[Preferences]\r\nLanguage=German.lang\r\n");
    WriteFile(Sets[1] + ".~tmp", "part");

    TInstallChoices nothing;
    nothing.HostDir = Host;
    Pack.LanguageFile.FileName.clear();
    Pack.SetupIni.SetText("");
    RunInstallation(Pack, nothing, Sink);

    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{
                              UnfinishedRunLine(Host),
                              RemovedLine(Sets[1] + ".~tmp"),
                              RestoredLine(Sets[0]),
                              RemovedLine(Host + "\\German\\T\\x.tpl"),
                              RemovedLine(Host + "\\readme.txt.~tmp"),
                              RestoredLine(Host + "\\German.lang"),
                              RemovedLine(Host + "\\German\\T"),
                              TakenBackLine(0),
                              "",
                              "Done",
                          }));
    // The run that followed wrote a journal of its own (with nothing in it).
    TJournalRecord record;
    ASSERT_TRUE(ReadJournal(Host, record));
    EXPECT_TRUE(record.Finished);
    EXPECT_TRUE(record.Files.empty());
    RemoveJournal(Host);
    ExpectAsBefore("");
}

TEST_F(TTakeBackTest, JournalThatCannotBeWrittenStopsTheRunBeforeAnyChange) {
    // A file where the journal's folder belongs.
    WriteFile(JournalFolder(Host).substr(0, JournalFolder(Host).size() - 1), "in the way");
    HostBefore = TreeText(Host);
    EXPECT_THROW(RunInstallation(Pack, Choices, Sink), ESetupError);
    ASSERT_EQ(Sink.Lines.size(), 1u);
    EXPECT_EQ(Sink.Lines[0].rfind(JournalNotWrittenLine(""), 0), 0u) << Sink.Lines[0];
    ExpectAsBefore("");
}

// Where the language file is after its copy decides whether the sets name it.
struct TLanguageEntryCase {
    const char* Name;
    bool FolderInTheWay; // a folder named like the language file: no copy, no file
    bool HeldOpen;       // the old file held open: no copy, but the file is there
    const char* Language;
};

const TLanguageEntryCase kLanguageEntryCases[] = {
    {"copied", false, false, "German.lang"},
    {"old file kept", false, true, "German.lang"},
    {"no file there", true, false, nullptr},
};

TEST_F(TInstallTree, LanguageEntryOnlyWhereTheHostFolderHoldsTheLanguageFile) {
    Pack.LanguageFile.FileName = Data + "German.lang";
    WriteFile(Data + "German.lang", "L");
    const std::string set = Root + "a.ini";
    TInstallChoices choices;
    choices.HostDir = Host;
    choices.PrefSetPaths = {set};
    const std::string target = Host + "\\German.lang";
    for (const TLanguageEntryCase& entry : kLanguageEntryCases) {
        RemoveTree(Host);
        MakeFolder(Host);
        WriteFile(set, "[Preferences]\r\n");
        if (entry.FolderInTheWay)
            MakeFolder(target);
        else if (entry.HeldOpen)
            WriteFile(target, "old");
        std::unique_ptr<THeldFile> held;
        if (entry.HeldOpen)
            held = std::make_unique<THeldFile>(target);
        Sink.Lines.clear();

        RunInstallation(Pack, choices, Sink);

        held.reset();
        const bool copied = !entry.FolderInTheWay && !entry.HeldOpen;
        std::vector<std::string> lines{target};
        if (!copied)
            lines.push_back(CopyFailedLine(
                target,
                SysErrorMessage(entry.HeldOpen ? ERROR_SHARING_VIOLATION : ERROR_ACCESS_DENIED)));
        if (!entry.Language)
            lines.push_back(LanguageEntrySkippedLine(target));
        if (!copied)
            lines.push_back(FailureSummaryLine(1, 0, 0));
        lines.insert(lines.end(), {"", "Done"});
        EXPECT_EQ(Sink.Lines, lines) << entry.Name;
        EXPECT_EQ(ReadFile(set), entry.Language ? std::string("[Preferences]\r\nLanguage=") +
                                                      entry.Language + "\r\n"
                                                : std::string("[Preferences]\r\n"))
            << entry.Name;
    }
}

TEST_F(TInstallTree, LanguageFileNameWithListCharactersIsOneName) {
    WriteFile(Data + "German.lang", "wrong");
    WriteFile(Data + "help.txt", "H");
    Pack.SetupIni.SetText("LangFiles=help.txt\r\n");
    const std::string set = Root + "a.ini";
    TInstallChoices choices;
    choices.HostDir = Host;
    choices.PrefSetPaths = {set};
    for (const std::string name : {"x=German.lang", "a,German.lang"}) {
        RemoveTree(Host);
        MakeFolder(Host);
        WriteFile(set, "[Preferences]\r\n");
        WriteFile(Data + name, "L");
        Pack.LanguageFile.FileName = Data + name;
        Sink.Lines.clear();

        RunInstallation(Pack, choices, Sink);

        const std::string folder = Host + "\\" + name.substr(0, name.find('.')) + "\\";
        EXPECT_EQ(Sink.Lines,
                  (std::vector<std::string>{Host + "\\" + name, folder + "help.txt", "", "Done"}))
            << name;
        RemoveJournal(Host);
        EXPECT_EQ(TreeText(Host), name + "=L\n" + name.substr(0, name.find('.')) + "\\\n" +
                                      name.substr(0, name.find('.')) + "\\help.txt=H\n")
            << name;
        EXPECT_EQ(ReadFile(set), "[Preferences]\r\nLanguage=" + name + "\r\n") << name;
    }
}

TEST(JournalRecordTest, EncodesAnyBytesAndRefusesARecordCutShort) {
    TJournalRecord record;
    record.Folders = {"C:\\h\\German"};
    TJournalFile replaced{"C:\\h\\a b.txt", true, false, true, 5, 1234567890123ull};
    TJournalFile locked{"C:\\h\\x=y,z.txt", true, true, false, 0, 0};
    record.Files = {replaced, locked};
    TJournalSet set;
    set.Path = "C:\\s\\1.ini";
    set.Saved = true;
    set.Values = {{"Preferences", "Key", true, "old\r\n=two", "new 3:x\r\n"},
                  {"Preferences", "Added", false, "", ""}};
    record.Sets = {set, {"C:\\s\\2.ini", false, {}}};
    record.Finished = true;
    const std::string bytes = EncodeJournal(record);

    TJournalRecord read;
    ASSERT_TRUE(DecodeJournal(bytes, read));
    EXPECT_EQ(EncodeJournal(read), bytes);
    EXPECT_EQ(read.Sets[0].Values[0].Old, "old\r\n=two");
    EXPECT_EQ(read.Files[0].Time, 1234567890123ull);
    EXPECT_FALSE(read.Files[1].Stamped);
    EXPECT_TRUE(read.Files[1].Locked);
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(DecodeJournal(bytes.substr(0, length), read)) << length;
}
} // namespace
