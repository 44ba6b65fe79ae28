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
        Choices.UserDataDir = Root;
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
    ASSERT_EQ(ReadJournal(Roots(), record).State, TJournalRead::Valid);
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
        TRunJournal journal(Roots());
        journal.Begin(plan);
    }
    WriteFile(Host + "\\German.lang", "L-new");
    WriteFile(Host + "\\readme.txt.~tmp", "R-part");
    WriteFile(Host + "\\German\\T\\x.tpl", "X");
    WriteFile(Sets[0], "[Preferences]\r\nLanguage=German.lang\r\n");
    WriteFile(Sets[1] + ".~tmp", "part");

    TInstallChoices nothing;
    nothing.HostDir = Host;
    nothing.UserDataDir = Root;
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
    ASSERT_EQ(ReadJournal(Roots(), record).State, TJournalRead::Valid);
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

// Whether the run put the pack's language file in place decides whether the sets name it: a
// copy that failed over an older one must not switch the host to the old texts.
struct TLanguageEntryCase {
    const char* Name;
    bool FolderInTheWay; // a folder named like the language file: no copy, no file
    const char* Held;    // bytes of a file there that another program holds open; or nullptr
    bool ShareRead;      // that program lets others read it
    const char* Language;
};

const TLanguageEntryCase kLanguageEntryCases[] = {
    {"copied", false, nullptr, false, "German.lang"},
    {"older file held", false, "old", false, nullptr},
    {"older file held, readable", false, "old", true, nullptr},
    {"the pack's bytes held, readable", false, "L", true, "German.lang"},
    {"no file there", true, nullptr, false, nullptr},
};

TEST_F(TInstallTree, LanguageEntryOnlyWhereTheRunPutThePacksLanguageFileInPlace) {
    Pack.LanguageFile.FileName = Data + "German.lang";
    WriteFile(Data + "German.lang", "L");
    const std::string set = Root + "a.ini";
    TInstallChoices choices;
    choices.HostDir = Host;
    choices.UserDataDir = Root;
    choices.PrefSetPaths = {set};
    const std::string target = Host + "\\German.lang";
    for (const TLanguageEntryCase& entry : kLanguageEntryCases) {
        RemoveTree(Host);
        MakeFolder(Host);
        WriteFile(set, "[Preferences]\r\n");
        if (entry.FolderInTheWay)
            MakeFolder(target);
        else if (entry.Held)
            WriteFile(target, entry.Held);
        std::unique_ptr<THeldFile> held;
        if (entry.Held)
            held = std::make_unique<THeldFile>(target, entry.ShareRead);
        Sink.Lines.clear();

        RunInstallation(Pack, choices, Sink);

        held.reset();
        const bool copied = !entry.FolderInTheWay && !entry.Held;
        std::vector<std::string> lines{target};
        if (!copied)
            lines.push_back(CopyFailedLine(
                target,
                SysErrorMessage(entry.Held ? ERROR_SHARING_VIOLATION : ERROR_ACCESS_DENIED)));
        if (entry.FolderInTheWay)
            lines.push_back(LanguageEntrySkippedLine(target));
        else if (!entry.Language)
            lines.push_back(LanguageFileNotInPlaceLine(target));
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
    choices.UserDataDir = Root;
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

// A record field: its length, a colon, its bytes.
std::string Field(const std::string& Value) {
    return " " + std::to_string(Value.size()) + ":" + Value;
}

TEST(JournalRecordTest, NamesRelativeToItsFoldersAndRefusesARecordCutShort) {
    const TJournalRoots roots{"C:\\h", "C:\\s"};
    TJournalRecord record;
    record.Folders = {"C:\\h\\German"};
    record.FolderTimes = {{"C:\\h\\", 77}, {"C:\\h\\German", 78}, {"C:\\s", 79}};
    TJournalFile replaced{"C:\\h\\a b.txt", true, false, true, 5, 1234567890123ull, 99};
    TJournalFile locked{"C:\\h\\x=y,z.txt", true, true, false, 0, 0, 0};
    record.Files = {replaced, locked};
    TJournalSet set;
    set.Path = "C:\\s\\1.ini";
    set.Saved = true;
    set.OldTime = 42;
    set.Values = {{"Preferences", "Key", true, "old\r\n=two", "new 3:x\r\n"},
                  {"Preferences", "Added", false, "", ""}};
    TJournalSet inHost;
    inHost.Path = "C:\\h\\Preferences\\Default\\2.ini";
    record.Sets = {set, inHost};
    record.Finished = true;
    const std::string bytes = EncodeJournal(record, roots);
    // Only the per-user data folder is named whole, to be compared, never to be joined to.
    EXPECT_EQ(bytes.find("C:\\h"), std::string::npos);

    // Read where it lies: the same record.
    TJournalRecord read;
    std::string outside = "x";
    ASSERT_TRUE(DecodeJournal(bytes, roots, read, outside));
    EXPECT_EQ(outside, "");
    EXPECT_EQ(EncodeJournal(read, roots), bytes);
    EXPECT_EQ(read.Sets[0].Values[0].Old, "old\r\n=two");
    EXPECT_EQ(read.Files[0].Time, 1234567890123ull);
    EXPECT_EQ(read.Files[0].OldTime, 99u);
    EXPECT_EQ(read.Sets[0].OldTime, 42u);
    EXPECT_EQ(read.FolderTimes[0].Path, "C:\\h\\");
    EXPECT_EQ(read.FolderTimes[2].Path, "C:\\s\\");
    EXPECT_FALSE(read.Files[1].Stamped);
    EXPECT_TRUE(read.Files[1].Locked);

    // Read in a copy of the host folder: every name there, the user's sets where they were.
    ASSERT_TRUE(DecodeJournal(bytes, {"D:\\copy\\", "c:\\S"}, read, outside));
    EXPECT_EQ(outside, "");
    EXPECT_EQ(read.Folders, std::vector<std::string>{"D:\\copy\\German"});
    EXPECT_EQ(read.Files[0].Path, "D:\\copy\\a b.txt");
    EXPECT_EQ(read.Sets[0].Path, "c:\\S\\1.ini");
    EXPECT_EQ(read.Sets[1].Path, "D:\\copy\\Preferences\\Default\\2.ini");

    // Read by another user: that user's data folder is not the one whose sets the run changed.
    // (The first entry there is the time of that folder itself.)
    ASSERT_TRUE(DecodeJournal(bytes, {"C:\\h", "C:\\other"}, read, outside));
    EXPECT_EQ(outside, "C:\\s\\");

    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(DecodeJournal(bytes.substr(0, length), roots, read, outside)) << length;

    // A run cannot record what lies outside both folders.
    record.Files[1].Path = "C:\\elsewhere\\x.txt";
    EXPECT_THROW(EncodeJournal(record, roots), ESetupError);
}

// Records as someone may have put them into a host folder: each names something outside it.
TEST(JournalRecordTest, RecordNamingWhatLiesOutsideItsFoldersIsNotToBeActedOn) {
    const TJournalRoots roots{"C:\\h", "C:\\s"};
    const std::string v2 = "Setup run journal 2\r\n";
    const std::string v1 = "Setup run journal 1\r\n";
    const struct {
        std::string Text, Outside;
    } cases[] = {
        {v2 + "file" + Field("..\\boot.ini") + Field("1") + Field("0"), "..\\boot.ini"},
        {v2 + "file" + Field("a\\..\\..\\x") + Field("0") + Field("0"), "a\\..\\..\\x"},
        {v2 + "file" + Field("C:\\Windows\\win.ini") + Field("1") + Field("0"),
         "C:\\Windows\\win.ini"},
        {v2 + "file" + Field("\\\\server\\share\\x") + Field("0") + Field("0"),
         "\\\\server\\share\\x"},
        {v2 + "file" + Field("NUL.txt") + Field("0") + Field("0"), "NUL.txt"},
        {v2 + "file" + Field("a\\\\b") + Field("0") + Field("0"), "a\\\\b"},
        {v2 + "file" + Field("SetupJournal\\journal") + Field("0") + Field("0"),
         "SetupJournal\\journal"},
        {v2 + "folder" + Field("setupjournal. "), "setupjournal. "},
        {v2 + "folder" + Field(""), ""},
        {v2 + "userdata" + Field("C:\\Users\\admin\\") + "\r\nset" + Field("1") + Field("x.ini") +
             Field("0") + Field("0"),
         "C:\\Users\\admin\\x.ini"},
        // The first format's absolute names, from a folder that was copied or moved.
        {v1 + "file" + Field("C:\\old\\German.lang") + Field("1"), "C:\\old\\German.lang"},
        {v1 + "file" + Field("C:\\hx\\German.lang") + Field("1"), "C:\\hx\\German.lang"},
        {v1 + "set" + Field("C:\\Windows\\x.ini") + Field("1"), "C:\\Windows\\x.ini"},
    };
    for (const auto& c : cases) {
        TJournalRecord read;
        std::string outside;
        ASSERT_TRUE(DecodeJournal(c.Text + "\r\nend\r\n", roots, read, outside)) << c.Text;
        // An empty name is refused as itself: the folder it would name is the host folder.
        EXPECT_EQ(outside, c.Outside.empty() ? "C:\\h\\" : c.Outside) << c.Text;
    }

    // The first format is still read where its names lie inside the folders.
    TJournalRecord read;
    std::string outside;
    ASSERT_TRUE(DecodeJournal(v1 + "finished\r\nfile" + Field("c:\\H\\German.lang") + Field("1") +
                                  Field("5") + Field("7") + "\r\nset" + Field("C:\\s\\a.ini") +
                                  Field("1") + "\r\nend\r\n",
                              roots, read, outside));
    EXPECT_EQ(outside, "");
    EXPECT_TRUE(read.Finished);
    EXPECT_EQ(read.Files[0].Path, "C:\\h\\German.lang");
    EXPECT_TRUE(read.Files[0].Stamped);
    EXPECT_EQ(read.Sets[0].Path, "C:\\s\\a.ini");
}
} // namespace
