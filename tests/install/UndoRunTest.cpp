/*
 * Checks UndoLastRun against a run that SetUp makes. SetUp takes a text snapshot of the host tree,
 * then installs a pack that replaces the host's German.lang, copies a readme and a template
 * folder, and merges preference fragments into two sets. Each test undoes that run and compares
 * the sink's lines, in order, and the bytes of the touched files with what was there before. The
 * second test first changes a set value and the readme, and expects undo to keep both and report
 * them.
 */
#include "InstallFixture.h"

#include "install/InstallRun.h"
#include "install/RunJournal.h"
#include "install/UndoRun.h"
#include "pack/ProgressTexts.h"

#include <windows.h>

namespace {
// A host into which a run replaces a file, adds files and folders, and changes two sets, one
// of which it adds keys to and one whose value it replaces.
class TUndoTest : public TInstallTree {
  protected:
    void SetUp() override {
        TInstallTree::SetUp();
        // The pack's language file goes into the host over an older German.lang, so undo must
        // restore it rather than remove it.
        Pack.LanguageFile.FileName = Data + "German.lang";
        Pack.SetupIni.SetText("Files=readme.txt\r\nTemplates=T\r\nPreferences=frag.ini\r\n");
        WriteFile(Data + "German.lang", "L-new");
        WriteFile(Data + "readme.txt", "R");
        WriteFile(Data + "T\\S\\y.tpl", "Y");
        WriteFile(Data + "frag.ini", "[Preferences]\r\nToolbar=Big\r\nStatus=On\r\n");
        WriteFile(Host + "\\German.lang", "L-old");
        Sets[0] = Root + "sets\\a.ini";
        Sets[1] = Root + "sets\\b.ini";
        // Set A uses bare LF and an empty Toolbar value, and set B has a comment line. A
        // byte-for-byte restore keeps both forms, while a partial restore rewrites set A through
        // the INI store.
        SetTexts[0] = "[General]\nName=A\n[Preferences]\nLanguage=French.lang\nToolbar=\n";
        SetTexts[1] = "[Preferences]\r\n; mine\r\nStatus=Off\r\n";
        for (int i = 0; i < 2; ++i)
            WriteFile(Sets[i], SetTexts[i]);
        Choices.HostDir = Host;
        Choices.UserDataDir = Root;
        Choices.Templates = Choices.Prefs = true;
        Choices.PrefSetPaths = {Sets[0], Sets[1]};
        // The snapshot is taken before the run, so the comparison after undo covers the host
        // exactly as it was, including the file the run replaced.
        HostBefore = TreeText(Host);
        RunInstallation(Pack, Choices, Sink);
        // Only the undo's own lines are compared below, so the run's lines are dropped here.
        Sink.Lines.clear();
    }

    TInstallChoices Choices;
    std::string Sets[2], SetTexts[2];
    std::string HostBefore;
};

TEST_F(TUndoTest, UndoPutsBackTheHostAndEverySetByteForByte) {
    // Guards the test: if the run had left set A alone, equal bytes after undo would prove
    // nothing.
    ASSERT_NE(ReadFile(Sets[0]), SetTexts[0]);
    const TUndoResult result = UndoLastRun(Roots(), Sink);
    EXPECT_TRUE(result.Found);
    EXPECT_EQ(result.Failures, 0);
    const std::string lang = Host + "\\German\\";
    // The expected order puts set B before set A and the files before the folders that held them.
    // Folders come deepest first (T\S, then T, then German), so each folder is empty when it is
    // removed.
    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{
                              RestoredLine(Sets[1]),
                              RestoredLine(Sets[0]),
                              RemovedLine(lang + "T\\S\\y.tpl"),
                              RemovedLine(Host + "\\readme.txt"),
                              RestoredLine(Host + "\\German.lang"),
                              RemovedLine(lang + "T\\S"),
                              RemovedLine(lang + "T"),
                              RemovedLine(Host + "\\German"),
                              UndoneLine(0),
                          }));
    EXPECT_EQ(TreeText(Host), HostBefore);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ReadFile(Sets[i]), SetTexts[i]);

    // The record is gone with it.
    Sink.Lines.clear();
    // Undo also deleted the run's journal, so a second call finds no run and reports that for the
    // host.
    EXPECT_FALSE(UndoLastRun(Roots(), Sink).Found);
    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{NothingToUndoLine(Host)}));
}

TEST_F(TUndoTest, UndoKeepsWhatTheUserChangedSinceAndSaysSo) {
    // The user chose another language in set A and edited the copied readme.
    TINIStringList set;
    set.LoadFromFile(Sets[0]);
    set.WriteValue("Preferences", "Language", TVariant(std::string("Italian.lang")));
    set.SaveToFile(Sets[0]);
    WriteFile(Host + "\\readme.txt", "R, edited");

    const TUndoResult result = UndoLastRun(Roots(), Sink);

    EXPECT_TRUE(result.Found);
    EXPECT_EQ(result.Failures, 0);
    const std::string lang = Host + "\\German\\";
    // Set A is only partly restored: the user's Language is reported as kept, then the other
    // values go back. The edited readme is kept rather than removed, and everything else is undone
    // as before.
    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{
                              RestoredLine(Sets[1]),
                              ValueKeptLine("Language", Sets[0]),
                              ValuesRestoredLine(Sets[0]),
                              RemovedLine(lang + "T\\S\\y.tpl"),
                              FileKeptLine(Host + "\\readme.txt"),
                              RestoredLine(Host + "\\German.lang"),
                              RemovedLine(lang + "T\\S"),
                              RemovedLine(lang + "T"),
                              RemovedLine(Host + "\\German"),
                              UndoneLine(0),
                          }));
    // Toolbar was empty before and is again; Status, which the run added, is gone; the
    // user's language stays. The store writes its lines back with CR LF.
    EXPECT_EQ(ReadFile(Sets[0]), "[General]\r\nName=A\r\n[Preferences]\r\n"
                                 "Language=Italian.lang\r\nToolbar=\r\n");
    EXPECT_EQ(ReadFile(Sets[1]), SetTexts[1]);
    EXPECT_EQ(ReadFile(Host + "\\readme.txt"), "R, edited");
    EXPECT_EQ(ReadFile(Host + "\\German.lang"), "L-old");
    // GetFileAttributesA gives INVALID_FILE_ATTRIBUTES for a path that does not exist, so the
    // journal folder is removed even though some changes were kept.
    EXPECT_EQ(GetFileAttributesA(JournalFolder(Host).c_str()), INVALID_FILE_ATTRIBUTES);
}
} // namespace
