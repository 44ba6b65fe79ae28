// The real Setup.exe started as its own process with switches: what it installs, its log file,
// its messages and its exit codes.

#include "wizard/SetupProcess.h"

#include "common/SetupError.h"
#include "install/HostLocations.h"
#include "install/RunJournal.h"
#include "options/SetupOptions.h"
#include "pack/ProgressTexts.h"
#include "support/LanguageText.h"
#include "support/WinTestFiles.h"
#include "translations/Translations.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>
#include <tlhelp32.h>

#include <functional>
#include <map>

namespace {
// The pack's setup.ini: DataDir makes Setup look for the language file in Pack\data, Manual and
// Templates name the guide file and the template folder that land in Host\German, and the DONE
// translation becomes the log's last line. Its six CR LF lines are the "6 line(s)" that the
// start-up failure cases expect. The single non-ASCII byte reaches the log as two UTF-8 bytes, as
// InstalledLines shows.
const std::string kSetupIni = "[Setup]\r\nDataDir=data\r\nManual=guide.txt\r\nTemplates=T\r\n"
                              "[Translations]\r\nDONE=Fertig \xE4\r\n";
// The two preference sets before and after a run that switches them: only the Language value
// changes, from English.lang to German.lang. The tests compare whole file bytes, so any other
// rewrite of a set would fail them too.
const std::string kStd = "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=English.lang\r\n";
const std::string kStdDone = "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=German.lang\r\n";
const std::string kMine = "[General]\r\nName=Mine\r\n[Preferences]\r\nLanguage=English.lang\r\n";
const std::string kMineDone = "[General]\r\nName=Mine\r\n[Preferences]\r\nLanguage=German.lang\r\n";
// Ends every bad-command-line box text. With boxes suppressed, the two CR LF pairs split it into
// the message line, an empty line and the help line, which LogBytes of those three lines
// reproduces.
const std::string kBadCommandLineEnd = "\r\n\r\nSetup /? lists the switches.";

// The language file as the pack ships it: LanguageText builds the readable form from a language
// name and a publisher, and Scrambled turns it into the stored bytes. The tests compare installed
// copies with these bytes, so an install must copy the file byte for byte.
std::string LanguageFileBytes() {
    return Scrambled(LanguageText({"Deutsch", "Anna"}));
}

// GetTempPathA returns the folder with a trailing backslash, so SetUp appends names to it
// directly.
std::string TempFolder() {
    char buffer[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, buffer);
    return buffer;
}

// Every file below Folder with its bytes: what a run may have changed.
std::string Snapshot(const std::string& Folder) {
    // Folders contribute their path with a trailing backslash, then their own listing nested below
    // it. Two snapshots are equal only if the same files hold the same bytes, so one comparison
    // shows that a run changed nothing.
    std::string listing;
    ForEachEntry(Folder, [&listing](const std::string& Path, const std::string&, bool IsFolder) {
        listing += IsFolder ? Path + "\\\n" + Snapshot(Path) : Path + ": " + ReadFile(Path) + "\n";
    });
    return listing;
}

// Lines as the log file holds them: UTF-8, each ending in CR LF.
std::string LogBytes(const std::vector<std::string>& Lines) {
    // For example, {"a", ""} gives "a\r\n\r\n", so an empty line in a log shows up as a bare CR
    // LF.
    std::string bytes;
    for (const std::string& line : Lines)
        bytes += line + "\r\n";
    return bytes;
}

// The same subkey path is read under HKEY_CURRENT_USER and under HKEY_LOCAL_MACHINE, giving the
// user's list and the machine's list.
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The values of one key, texts as they are and numbers in decimal.
using TRegValues = std::map<std::string, std::string>;

// The packs' entries in the list of installed programs of Root, by key name.
std::map<std::string, TRegValues> PackEntries(HKEY Root) {
    // If the list itself cannot be opened, the map stays empty, which the tests read as "no
    // entry".
    std::map<std::string, TRegValues> entries;
    HKEY list = nullptr;
    if (RegOpenKeyExA(Root, kUninstallKey, 0, KEY_READ, &list) != ERROR_SUCCESS)
        return entries;
    char name[256];
    // Enumeration ends at the first index that RegEnumKeyExA does not return, which includes the
    // normal end of the list. The length is reset on each pass because the call overwrites it.
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(list, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        // rfind with position 0 is a prefix test, so only subkeys whose names start with the pack
        // prefix are read.
        if (std::string(name).rfind("TessalyLanguagePack-", 0) != 0)
            continue;
        HKEY key = nullptr;
        if (RegOpenKeyExA(list, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        // The map slot is created before any value is read, so a key that has no values still
        // counts as an entry.
        TRegValues& values = entries[name];
        for (DWORD v = 0;; ++v) {
            char valueName[256];
            BYTE data[2048];
            // All three sizes are reset on each pass because RegEnumValueA writes back the lengths
            // it actually used.
            DWORD nameLength = sizeof valueName, type = 0, size = sizeof data;
            if (RegEnumValueA(key, v, valueName, &nameLength, nullptr, &type, data, &size) !=
                ERROR_SUCCESS)
                break;
            // REG_DWORD values become decimal text. For REG_SZ the stored size includes the
            // terminating null, so "1" stored as 2 bytes yields "1". Any other type becomes "<type
            // N>", so it would not match a test's expected text.
            values[valueName] =
                type == REG_DWORD ? std::to_string(*reinterpret_cast<DWORD*>(data))
                : type == REG_SZ  ? std::string(reinterpret_cast<char*>(data), size ? size - 1 : 0)
                                  : "<type " + std::to_string(type) + ">";
        }
        RegCloseKey(key);
    }
    RegCloseKey(list);
    return entries;
}

// Called from both SetUp and TearDown, so every test starts and ends with no pack entry in either
// list.
void RemovePackEntries() {
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        for (const auto& entry : PackEntries(root))
            RegDeleteKeyA(root, (std::string(kUninstallKey) + "\\" + entry.first).c_str());
}

// Polls until Condition holds, at most 30 seconds: for what a program leaves to another that
// runs on after it.
bool Eventually(const std::function<bool()>& Condition) {
    // 300 polls 100 ms apart make the 30 seconds. The check after the loop still counts a
    // condition that turned true during the last sleep.
    for (int i = 0; i < 300; ++i) {
        if (Condition())
            return true;
        Sleep(100);
    }
    return Condition();
}

// The processes whose program file is Program.
std::vector<DWORD> ProcessesOf(const std::string& Program) {
    // Matches on the full image path, compared without regard to case. A copy of the same program
    // in another folder is therefore not found, and processes that cannot be opened for a query
    // are skipped.
    std::vector<DWORD> found;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        const HANDLE process =
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process)
            continue;
        char path[MAX_PATH] = {};
        // In: the buffer size. Out: the path length that QueryFullProcessImageNameA wrote.
        DWORD length = MAX_PATH;
        if (QueryFullProcessImageNameA(process, 0, path, &length) &&
            lstrcmpiA(path, Program.c_str()) == 0)
            found.push_back(entry.th32ProcessID);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return found;
}

// Ends each match with exit code 99 and waits up to 10 seconds, so its open files are released
// before the fixture removes the folders.
void EndProcessesOf(const std::string& Program) {
    for (const DWORD id : ProcessesOf(Program)) {
        const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        if (process) {
            TerminateProcess(process, 99);
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
}

// Starts the test host, as Program, with Arguments; returns once its window answers.
void StartHost(const std::string& Program, const std::string& Arguments) {
    // The program path is quoted as the command line's first token because the host folder name
    // contains a space. CreateProcessA may write into the command line, hence the non-const
    // data().
    std::string commandLine = "\"" + Program + "\" " + Arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(Program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &startup, &process))
        << Program;
    // The handles are closed at once. The host keeps running, and the tests later find it again by
    // its path through ProcessesOf.
    WaitForInputIdle(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Starts Program and ends it from outside once its log has the line KillAtLine; its exit code.
int RunAndKill(const std::string& Program, const std::string& Arguments, const std::string& Log,
               const std::string& KillAtLine);

// Each test gets a fresh tree under the temp folder. Pack holds a copy of the built Setup.exe,
// setup.ini and its data folder. Host is a folder whose name contains a space and which starts
// with only the two preference sets. Log is the path the /LOG switch writes to.
class SetupExeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Root and Pack end in a backslash and Host does not, which is why later code puts "\\"
        // before names below Host.
        Root = TempFolder() + "setup exe test\\";
        Pack = Root + "pack\\";
        Host = Root + "host y";
        Log = Root + "log.txt";
        // Clears whatever an earlier, aborted test left behind before the pack is built anew.
        RemoveTree(Root);
        MakeFolder(Pack);
        // SETUP_EXE_PATH is the built program. Each test runs its own copy, so cases may break the
        // pack beside it freely.
        ASSERT_TRUE(CopyFileA(SETUP_EXE_PATH, (Pack + "Setup.exe").c_str(), FALSE));
        WriteFile(Pack + "setup.ini", kSetupIni);
        WriteFile(Pack + "data\\German.lang", LanguageFileBytes());
        WriteFile(Pack + "data\\guide.txt", "guide");
        WriteFile(Pack + "data\\T\\a.tpl", "template");
        // Writing the two sets also creates the host folder and its Preferences subfolders.
        ResetHost();
        // The host's per-user data folder would take the place of the test's host folder.
        RemoveTree(UserDataDir() + "Preferences");
        // With no host registered, a run without /DIR fails at start-up unless the test registers
        // one itself.
        UnregisterHost();
        RemovePackEntries();
    }
    // The test host is ended first, so its open files do not keep RemoveTree from deleting the
    // folder.
    void TearDown() override {
        EndProcessesOf(Host + "\\Tessaly.exe");
        RemoveTree(Root);
        UnregisterHost();
        RemovePackEntries();
    }
    // Puts Host back to the two sets with their starting contents, so table-driven cases do not
    // see one another's installs.
    void ResetHost() {
        RemoveTree(Host);
        WriteFile(StdSet(), kStd);
        WriteFile(MineSet(), kMine);
    }
    // An old language file in the host, and a run killed while it copies many templates;
    // gives the host folder as it was before that run.
    std::string KillARun() {
        // Enough templates that the run is still copying them when it is ended.
        for (int i = 0; i < 1500; ++i)
            WriteFile(Pack + "data\\T\\many\\t" + std::to_string(i) + ".tpl", "t");
        // An older language file in the host means the killed run has something to replace, which
        // the later take-back must restore (the single restored line that ExpectKilledRunTakenBack
        // counts).
        WriteFile(Host + "\\German.lang", "old");
        const std::string before = Snapshot(Root + "host y");
        // The kill happens once the guide's line is logged, while the 1500 templates are still
        // being copied. Exit code 99 comes only from RunAndKill's TerminateProcess, so it shows
        // that the run was still going when it was ended.
        EXPECT_EQ(RunAndKill(Pack + "Setup.exe", KilledRun(), Log, Host + "\\German\\guide.txt"),
                  99);
        // Shows that the killed run had already changed the host, so the take-back tests have real
        // work to undo.
        EXPECT_NE(Snapshot(Root + "host y"), before);
        return before;
    }
    // The same switches serve both the killed run and the full run that follows it in
    // StartAfterAKilledRunFirstTakesItBack.
    std::string KilledRun() const {
        return "/VERYSILENT /DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log);
    }
    std::string StdSet() const { return Host + "\\Preferences\\Default\\std.ini"; }
    // The per-user set lies in a Preferences subfolder named by UserName(), beside the Default
    // folder that holds std.ini.
    std::string MineSet() const { return Host + "\\Preferences\\" + UserName() + "\\mine.ini"; }
    std::string Quoted(const std::string& Text) const { return "\"" + Text + "\""; }

  public: // the tables' cases break the pack through these
    // Every run uses the pack's copy of Setup.exe. Action and AtBox go straight to RunSetupProcess
    // and default to no window action and no callback at message boxes.
    TSetupProcessResult Run(const std::string& Arguments,
                            TWindowAction Action = TWindowAction::None,
                            const std::function<void()>& AtBox = nullptr) {
        return RunSetupProcess(Pack + "Setup.exe", Arguments, Root, Action, AtBox);
    }

    // The log of a run with the pack as it is, into the sets given.
    std::vector<std::string> InstalledLines() const {
        // The whole log of a plain run: the language file and the guide, each named by its
        // installed path, then an empty line, then the DONE text as UTF-8. The template's copy
        // adds no line.
        return {Host + "\\German.lang", Host + "\\German\\guide.txt", "", "Fertig \xC3\xA4"};
    }

    // These fields are public so that the table lambdas in StartUpFailuresExitWith1AndSayWhy can
    // build paths from them.
    std::string Root, Pack, Host, Log;
};

// A very silent run without /SETS switches only the Default set (std.ini), installs all three
// files, writes nothing to standard output and shows no window.
TEST_F(SetupExeTest, VerySilentInstallsWritesItsLogAndShowsNoWindow) {
    const TSetupProcessResult result =
        Run("/VERYSILENT /DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log));
    EXPECT_EQ(result.ExitCode, kExitInstalled);
    EXPECT_TRUE(result.BoxTexts.empty());
    EXPECT_FALSE(result.ShowedWindow);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(ReadFile(Log), LogBytes(InstalledLines()));
    EXPECT_EQ(ReadFile(Host + "\\German.lang"), LanguageFileBytes());
    EXPECT_EQ(ReadFile(Host + "\\German\\guide.txt"), "guide");
    EXPECT_EQ(ReadFile(Host + "\\German\\T\\a.tpl"), "template");
    EXPECT_EQ(ReadFile(StdSet()), kStdDone);
    EXPECT_EQ(ReadFile(MineSet()), kMine);
}

TEST_F(SetupExeTest, SilentShowsOnlyItsWindowAndClosesItselfAtTheEnd) {
    // Mixed case and a "-" prefix are accepted for switch names. Because /DIR gives the folder,
    // the folder page is skipped and only the progress page shows.
    const TSetupProcessResult result = Run("/silent -dir=" + Quoted(Host) + " /Log=" + Quoted(Log));
    EXPECT_EQ(result.ExitCode, kExitInstalled);
    EXPECT_TRUE(result.BoxTexts.empty());
    EXPECT_TRUE(result.ShowedWindow);
    EXPECT_TRUE(result.ShowedProgressPage);
    EXPECT_FALSE(result.ShowedHostFolderPage);
    EXPECT_EQ(ReadFile(Log), LogBytes(InstalledLines()));
    EXPECT_EQ(ReadFile(StdSet()), kStdDone);
}

TEST_F(SetupExeTest, BothQuotingsOfTheFolderGiveTheSameRun) {
    // As typed, and as wine64 passes it on from a Unix shell.
    for (const std::string& dir : {"/DIR=\"" + Host + "\"", "\"/DIR=\\\"" + Host + "\\\"\""}) {
        // ResetHost runs between the two forms, so the second form installs into an untouched host
        // and yields the same full log.
        SCOPED_TRACE(dir);
        ResetHost();
        const TSetupProcessResult result = Run("/VERYSILENT " + dir + " /LOG=" + Quoted(Log));
        EXPECT_EQ(result.ExitCode, kExitInstalled);
        EXPECT_EQ(ReadFile(Log), LogBytes(InstalledLines()));
    }
}

// Guide and Template say whether the manual and the template were copied; Std and Mine are the
// expected set contents. For example, "/ITEMS=templates /SETS=all" gives no guide, a template and
// both sets switched. An empty /ITEMS copies neither item but still switches Std. Item and set
// names match without regard to case, "std; mine" accepts a space after the semicolon, and
// "default" acts like leaving /SETS out.
TEST_F(SetupExeTest, ItemsAndSetsChooseWhatChanges) {
    const struct {
        const char* Switches;
        bool Guide, Template;
        std::string Std, Mine;
    } cases[] = {
        {"/ITEMS=", false, false, kStdDone, kMine},
        {"/ITEMS=templates /SETS=all", false, true, kStdDone, kMineDone},
        {"/ITEMS=Manual,templates /SETS=none", true, true, kStd, kMine},
        {"/SETS=MINE", true, true, kStd, kMineDone},
        {"\"/SETS=std; mine\"", true, true, kStdDone, kMineDone},
        {"/SETS=default", true, true, kStdDone, kMine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Switches);
        ResetHost();
        const TSetupProcessResult result =
            Run("/VERYSILENT /DIR=" + Quoted(Host) + " " + c.Switches);
        EXPECT_EQ(result.ExitCode, kExitInstalled);
        EXPECT_EQ(FileExists(Host + "\\German\\guide.txt"), c.Guide);
        EXPECT_EQ(FileExists(Host + "\\German\\T\\a.tpl"), c.Template);
        EXPECT_EQ(ReadFile(StdSet()), c.Std);
        EXPECT_EQ(ReadFile(MineSet()), c.Mine);
    }
}

TEST_F(SetupExeTest, WithoutDirTheRegisteredFolderIsTaken) {
    // Registers a host command whose program lies in Host. With no /DIR, the run takes that
    // program's folder and logs exactly as if /DIR had named it. The program file itself need not
    // exist.
    RegisterHostCommand(REG_SZ, "\"" + Host + "\\Tessaly.exe\" \"%1\"");
    const TSetupProcessResult result = Run("/VERYSILENT /LOG=" + Quoted(Log));
    EXPECT_EQ(result.ExitCode, kExitInstalled);
    EXPECT_EQ(ReadFile(Log), LogBytes(InstalledLines()));
}

// Each case breaks the pack or the folder choice, then runs twice. The first run, without
// /SUPPRESSMSGBOXES, must show exactly the message in a box even under /VERYSILENT. The second run
// suppresses boxes and must log the message followed by the case's extra lines. Neither run may
// touch the host.
TEST_F(SetupExeTest, StartUpFailuresExitWith1AndSayWhy) {
    // The lines after "Language file not found!": what was read and where the search looked.
    const auto notFound = [](const std::string& SetupIniLine, const std::string& SearchLine) {
        return [SetupIniLine, SearchLine](SetupExeTest& T) {
            return std::vector<std::string>{"Read \"" + T.Pack + "setup.ini\": " + SetupIniLine,
                                            "Looked for \"" + T.Pack + SearchLine};
        };
    };
    const std::string noMatch = ": no file matches (hidden and system files and folders do not "
                                "count).";
    const std::string noDataDir =
        "1 line(s), no DataDir entry: the language file is looked for beside Setup.exe.";
    const auto damaged = [](SetupExeTest& T) {
        return std::vector<std::string>{"The language file \"" + T.Pack +
                                        "data\\German.lang\" gives neither a language name nor "
                                        "any item: it is damaged, or no language file."};
    };
    const auto damagedMessage = [](SetupExeTest&) { return std::string("Language file damaged!"); };
    const auto notFoundMessage = [](SetupExeTest&) {
        return std::string("Language file not found!");
    };
    const auto noLines = [](SetupExeTest&) { return std::vector<std::string>{}; };
    // Break changes the pack after SetUp. Message and LogLines are functions of the fixture
    // because the texts contain paths built in SetUp.
    const struct {
        const char* Name;
        std::function<void(SetupExeTest&)> Break;
        std::string Dir; // the /DIR switch, if any
        std::function<std::string(SetupExeTest&)> Message;
        std::function<std::vector<std::string>(SetupExeTest&)> LogLines; // after the message
    } cases[] = {
        {"no setup.ini", [](SetupExeTest& T) { RemoveTree(T.Pack + "setup.ini"); }, "/DIR=.",
         [](SetupExeTest& T) {
             // The system's own text for "file not found" follows the path, so the test stays
             // correct in any system language.
             return "Cannot open file \"" + T.Pack + "setup.ini\". " +
                    SysErrorMessage(ERROR_FILE_NOT_FOUND);
         },
         noLines},
        {"no language file", [](SetupExeTest& T) { RemoveTree(T.Pack + "data\\German.lang"); },
         "/DIR=.", notFoundMessage,
         notFound("6 line(s), DataDir \"data\".", "data\\*.lang\"" + noMatch)},
        {"setup.ini of binary garbage",
         [](SetupExeTest& T) { WriteFile(T.Pack + "setup.ini", "\x01\x02\xFF garbage\x7F"); },
         "/DIR=.", notFoundMessage, notFound(noDataDir, "*.lang\"" + noMatch)},
        {"setup.ini in UTF-16",
         [](SetupExeTest& T) {
             // A byte-order mark and two lines, each character followed by a zero byte. The
             // explicit length of 22 is needed because a plain char* constructor would stop at the
             // first zero byte.
             WriteFile(T.Pack + "setup.ini",
                       std::string("\xFF\xFE[\0S\0]\0\r\0\n\0D\0=\0d\0\r\0\n\0", 22));
         },
         "/DIR=.", notFoundMessage,
         notFound(noDataDir + " It is UTF-16 text, which reads as no entries: save it as ANSI or "
                              "UTF-8.",
                  "*.lang\"" + noMatch)},
        {"data folder missing", [](SetupExeTest& T) { RemoveTree(T.Pack + "data"); }, "/DIR=.",
         notFoundMessage,
         notFound("6 line(s), DataDir \"data\".", "data\\*.lang\": the folder does not exist.")},
        {"DataDir that points elsewhere",
         [](SetupExeTest& T) {
             // The trailing backslash in DataDir does not appear in the log's "Daten", and the two
             // lines written give "2 line(s)".
             WriteFile(T.Pack + "setup.ini", "[Setup]\r\nDataDir=Daten\\\r\n");
             MakeFolder(T.Pack + "Daten\\");
         },
         "/DIR=.", notFoundMessage,
         notFound("2 line(s), DataDir \"Daten\".", "Daten\\*.lang\"" + noMatch)},
        {"language file of garbage",
         [](SetupExeTest& T) {
             // A scrambled file of text with no header must count as damaged, not as missing.
             WriteFile(T.Pack + "data\\German.lang", Scrambled("garbage\r\nno header\r\n"));
         },
         "/DIR=.", damagedMessage, damaged},
        {"empty language file",
         [](SetupExeTest& T) { WriteFile(T.Pack + "data\\German.lang", ""); }, "/DIR=.",
         damagedMessage, damaged},
        {"language file cut short",
         [](SetupExeTest& T) {
             // Only the first byte of a valid file is kept, which again reads as neither a name
             // nor an item.
             WriteFile(T.Pack + "data\\German.lang", LanguageFileBytes().substr(0, 1));
         },
         "/DIR=.", damagedMessage, damaged},
        {"no host folder registered", [](SetupExeTest&) {}, "",
         [](SetupExeTest&) {
             // SetUp has unregistered the host and this case gives no /DIR, so Setup has no folder
             // to install into.
             return std::string("No Tessaly folder is registered on this computer: give it with "
                                "/DIR=\"folder\".");
         },
         noLines},
        {"host folder missing", [](SetupExeTest&) {}, "\"/DIR=C:\\no such folder\"",
         [](SetupExeTest&) {
             return std::string("The Tessaly folder \"C:\\no such folder\" does not exist.");
         },
         noLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // SetUp runs again for each case to undo the previous case's Break; it also clears the
        // registration and the pack entries.
        SetUp();
        c.Break(*this);
        const std::string before = Snapshot(Root + "host y");
        const std::string message = c.Message(*this);

        // /VERYSILENT alone still shows the start-up message in a box; only /SUPPRESSMSGBOXES
        // stops that.
        TSetupProcessResult result = Run("/VERYSILENT " + c.Dir);
        EXPECT_EQ(result.ExitCode, kExitStartUpFailed);
        EXPECT_EQ(result.BoxTexts, std::vector<std::string>{message});

        result = Run("/VERYSILENT /SUPPRESSMSGBOXES " + c.Dir + " /LOG=" + Quoted(Log));
        EXPECT_EQ(result.ExitCode, kExitStartUpFailed);
        EXPECT_TRUE(result.BoxTexts.empty());
        // The expected log is the box text first, then the case's extra lines. For example, a
        // missing language file gives three lines: the message, the setup.ini summary and the
        // search line.
        std::vector<std::string> lines{message};
        for (const std::string& line : c.LogLines(*this))
            lines.push_back(line);
        EXPECT_EQ(ReadFile(Log), LogBytes(lines));
        EXPECT_EQ(Snapshot(Root + "host y"), before);
    }
}

TEST_F(SetupExeTest, FailedCopiesExitWith2) {
    // The extra Files entry names a file that is not in the data folder. The copy of it fails, but
    // the rest of the run goes on.
    WriteFile(Pack + "setup.ini", "Files=missing.txt\r\n" + kSetupIni);
    const TSetupProcessResult result =
        Run("/VERYSILENT /DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log));
    EXPECT_EQ(result.ExitCode, kExitRunFailed);
    EXPECT_TRUE(result.BoxTexts.empty());
    // Log order: the language file; the missing file's target, then its copy-failure line with the
    // source under Pack\data; the guide; a summary counting one failure; then the usual ending.
    // The Std set is still switched.
    EXPECT_EQ(ReadFile(Log), LogBytes({Host + "\\German.lang", Host + "\\missing.txt",
                                       CopyFailedLine(Pack + "data\\missing.txt",
                                                      SysErrorMessage(ERROR_FILE_NOT_FOUND)),
                                       Host + "\\German\\guide.txt", FailureSummaryLine(1, 0, 0),
                                       "", "Fertig \xC3\xA4"}));
    EXPECT_EQ(ReadFile(StdSet()), kStdDone);
}

TEST_F(SetupExeTest, ASetThatCannotBeSavedTakesTheRunBackAndExitsWith3) {
    const std::string before = Snapshot(Root + "host y");
    for (const char* mode : {"/VERYSILENT", "/SILENT"}) {
        SCOPED_TRACE(mode);
        TSetupProcessResult result;
        {
            // The scope ends the hold before the checks and the next mode's run. Saving std.ini
            // fails, so the whole run is taken back.
            const THeldFile held(StdSet(), true); // readable, but it cannot be replaced
            result = Run(std::string(mode) + " /SUPPRESSMSGBOXES /DIR=" + Quoted(Host) +
                         " /LOG=" + Quoted(Log));
        }
        EXPECT_EQ(result.ExitCode, kExitSetNotSaved);
        EXPECT_TRUE(result.BoxTexts.empty());
        EXPECT_EQ(Snapshot(Root + "host y"), before);
        // The run's line, each step of taking it back, then the text of the message box that
        // was not shown.
        const std::string log = ReadFile(Log);
        // Only the language file and the guide are logged before the failure; the template's copy
        // adds no line.
        const std::string head = LogBytes({Host + "\\German.lang", Host + "\\German\\guide.txt"});
        ASSERT_EQ(log.substr(0, head.size()), head);
        const std::string rest = log.substr(head.size());
        const std::size_t lineEnd = rest.find("\r\n");
        ASSERT_NE(lineEnd, std::string::npos) << rest;
        // SetNotSavedLine("") is the line without its error text. What follows the prefix up to CR
        // LF is the system's reason, which must name std.ini.
        const std::string prefix = SetNotSavedLine("");
        ASSERT_EQ(rest.substr(0, prefix.size()), prefix) << rest;
        const std::string error = rest.substr(prefix.size(), lineEnd - prefix.size());
        EXPECT_NE(error.find("std.ini"), std::string::npos) << rest;
        // After the failure line come removals, deepest files first, then the template folder and
        // the German folder, then the taken-back summary. The last line is the error text that the
        // suppressed box would have shown.
        EXPECT_EQ(rest,
                  LogBytes({SetNotSavedLine(error), RemovedLine(Host + "\\German\\T\\a.tpl"),
                            RemovedLine(Host + "\\German\\guide.txt"),
                            RemovedLine(Host + "\\German.lang"), RemovedLine(Host + "\\German\\T"),
                            RemovedLine(Host + "\\German"), TakenBackLine(0), error}));
    }
}

TEST_F(SetupExeTest, AKilledRunLeavesTheLinesLoggedUpToThen) {
    // Without /SUPPRESSMSGBOXES the run stops at a box, where RunSetupProcess ends it. The log
    // must already hold every take-back line, so the take-back happens and is written out before
    // the box appears.
    const THeldFile held(StdSet(), true); // the run stops at its error box
    const TSetupProcessResult result = Run(
        "/VERYSILENT /DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log), TWindowAction::KillAtFirstBox);
    // The test expects -1 from RunSetupProcess for a run that it ended itself.
    EXPECT_EQ(result.ExitCode, -1);
    ASSERT_EQ(result.BoxTexts.size(), 1u);
    EXPECT_EQ(
        ReadFile(Log),
        LogBytes({Host + "\\German.lang", Host + "\\German\\guide.txt",
                  SetNotSavedLine(result.BoxTexts[0]), RemovedLine(Host + "\\German\\T\\a.tpl"),
                  RemovedLine(Host + "\\German\\guide.txt"), RemovedLine(Host + "\\German.lang"),
                  RemovedLine(Host + "\\German\\T"), RemovedLine(Host + "\\German"),
                  TakenBackLine(0)}));
}

TEST_F(SetupExeTest, UndoTakesBackTheLastRunOnce) {
    const std::string before = Snapshot(Root + "host y");
    // /SETS=all makes the run switch both sets, so /UNDO must restore both of them.
    ASSERT_EQ(Run("/VERYSILENT /DIR=" + Quoted(Host) + " /SETS=all").ExitCode, kExitInstalled);
    ASSERT_EQ(ReadFile(MineSet()), kMineDone);

    TSetupProcessResult result =
        Run("/VERYSILENT /UNDO /DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log));
    EXPECT_EQ(result.ExitCode, kExitInstalled);
    EXPECT_FALSE(result.ShowedWindow);
    // /UNDO restores the sets (Mine before Std), removes what the run added, deepest first, and
    // ends with UndoneLine(0). Afterwards the host matches the snapshot taken before the install.
    EXPECT_EQ(ReadFile(Log),
              LogBytes({RestoredLine(MineSet()), RestoredLine(StdSet()),
                        RemovedLine(Host + "\\German\\T\\a.tpl"),
                        RemovedLine(Host + "\\German\\guide.txt"),
                        RemovedLine(Host + "\\German.lang"), RemovedLine(Host + "\\German\\T"),
                        RemovedLine(Host + "\\German"), UndoneLine(0)}));
    EXPECT_EQ(Snapshot(Root + "host y"), before);

    // A second /UNDO finds no record left: it logs one line, changes nothing and still exits with
    // kExitInstalled. Under /SILENT it shows the progress page.
    result = Run("/SILENT /UNDO /DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log));
    EXPECT_EQ(result.ExitCode, kExitInstalled);
    EXPECT_TRUE(result.ShowedProgressPage);
    EXPECT_EQ(ReadFile(Log), LogBytes({NothingToUndoLine(Host)}));
    EXPECT_EQ(Snapshot(Root + "host y"), before);
}

TEST_F(SetupExeTest, UndoKeepsAValueTheUserChangedSince) {
    ASSERT_EQ(Run("/VERYSILENT /DIR=" + Quoted(Host) + " /SETS=all").ExitCode, kExitInstalled);
    // The user switches Mine to yet another language after the run. /UNDO must keep that value,
    // logging ValueKeptLine for Language, while it still restores the untouched Std set.
    const std::string mine = "[General]\r\nName=Mine\r\n[Preferences]\r\nLanguage=Italian.lang\r\n";
    WriteFile(MineSet(), mine);

    const TSetupProcessResult result =
        Run("/VERYSILENT /UNDO /DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log));

    EXPECT_EQ(result.ExitCode, kExitInstalled);
    EXPECT_EQ(ReadFile(Log),
              LogBytes({ValueKeptLine("Language", MineSet()), RestoredLine(StdSet()),
                        RemovedLine(Host + "\\German\\T\\a.tpl"),
                        RemovedLine(Host + "\\German\\guide.txt"),
                        RemovedLine(Host + "\\German.lang"), RemovedLine(Host + "\\German\\T"),
                        RemovedLine(Host + "\\German"), UndoneLine(0)}));
    EXPECT_EQ(ReadFile(MineSet()), mine);
    EXPECT_EQ(ReadFile(StdSet()), kStd);
}

// Copies a folder tree as a backup restore or a copy by hand would, file times included.
void CopyTree(const std::string& From, const std::string& To) {
    // CopyFileA carries each file's last-write time over to the copy, which is why this stands in
    // for a restore from backup.
    MakeFolder(To);
    ForEachEntry(From, [&To](const std::string& Path, const std::string& Name, bool IsFolder) {
        if (IsFolder)
            CopyTree(Path, To + "\\" + Name);
        else
            CopyFileA(Path.c_str(), (To + "\\" + Name).c_str(), FALSE);
    });
}

// Text with every Old replaced by New.
std::string Replaced(std::string Text, const std::string& Old, const std::string& New) {
    // The search resumes after the inserted text, so a New that contains Old is not replaced
    // again. For example, Old "a" and New "aa" on "a" give "aa" after a single replacement.
    for (std::size_t at = Text.find(Old); at != std::string::npos;
         at = Text.find(Old, at + New.size()))
        Text.replace(at, Old.size(), New);
    return Text;
}

// A host folder copied with the record of its installation: /UNDO of the copy takes back the
// copy, and the original keeps its installation and its record.
TEST_F(SetupExeTest, UndoInACopiedHostFolderTakesBackTheCopyAlone) {
    const std::string copy = Root + "copy z";
    // Taken before the install. The copy must end up equal to this listing with its paths
    // rewritten.
    const std::string before = Snapshot(Host);
    ASSERT_EQ(Run("/VERYSILENT /DIR=" + Quoted(Host) + " /SETS=all").ExitCode, kExitInstalled);
    CopyTree(Host, copy);
    const std::string installed = Snapshot(Host);

    const TSetupProcessResult result =
        Run("/VERYSILENT /UNDO /DIR=" + Quoted(copy) + " /LOG=" + Quoted(Log));
    EXPECT_EQ(result.ExitCode, kExitInstalled);
    EXPECT_EQ(Snapshot(copy), Replaced(before, Host + "\\", copy + "\\"));
    EXPECT_EQ(Snapshot(Host), installed);
    const std::string log = ReadFile(Log);
    // The log of the copy's /UNDO must not name the original folder at all, which shows that it
    // worked only on paths below the copy.
    EXPECT_EQ(log.find(Host + "\\"), std::string::npos) << log;
    EXPECT_NE(log.find(RemovedLine(copy + "\\German.lang")), std::string::npos) << log;
}

// A record field: its length, a colon, its bytes.
std::string RecordField(const std::string& Value) {
    // For example, "0" gives " 1:0", and "..\victim.txt", 13 characters long, gives "
    // 13:..\victim.txt".
    return " " + std::to_string(Value.size()) + ":" + Value;
}

// Records that someone who can write into the host folder put there: each names a file outside
// it, which a run or /UNDO would remove or overwrite. None is acted on: one line names the
// record, exit code 3, the host, that file and the record stay as they were.
TEST_F(SetupExeTest, ARecordNamingAFileOutsideItsFolderIsNotActedOn) {
    // The victim lies in Root beside the host folder. Host\..\victim.txt names it, because Host is
    // Root plus "host y".
    const std::string victim = Root + "victim.txt";
    const std::string journal = Host + "\\SetupJournal\\";
    WriteFile(victim, "precious");
    std::uint64_t size = 0, time = 0;
    // The record's size and time fields take the victim's actual stamp, so the record describes
    // the file as it really is.
    ASSERT_TRUE(FileStamp(victim, size, time));
    const std::string added = "file" + RecordField("..\\victim.txt") + RecordField("0") +
                              RecordField("0") + RecordField(std::to_string(size)) +
                              RecordField(std::to_string(time));
    // Record is the journal's full text and Switches adds /UNDO or nothing. Outside is the path
    // that the refusal line must name: relative in format 2, absolute in format 1, and empty for a
    // record cut off before its end line.
    const struct {
        const char* Name;
        std::string Record;
        const char* Switches;
        std::string Outside;
    } cases[] = {
        {"finished, with /UNDO", "Setup run journal 2\r\nfinished\r\n" + added + "\r\nend\r\n",
         "/UNDO", "..\\victim.txt"},
        {"killed, before a run", "Setup run journal 2\r\n" + added + "\r\nend\r\n", "",
         "..\\victim.txt"},
        {"the first format, killed, before a run",
         "Setup run journal 1\r\nfile" + RecordField(victim) + RecordField("1") + "\r\nend\r\n", "",
         victim},
        {"cut short, with /UNDO", "Setup run journal 2\r\nfinished\r\n" + added, "/UNDO", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetHost();
        WriteFile(journal + "journal", c.Record);
        // f0 is the stored copy that such a record would write over the victim.
        WriteFile(journal + "f0", "overwritten");
        const std::string host = Snapshot(Host);
        const TSetupProcessResult result =
            Run("/VERYSILENT /SUPPRESSMSGBOXES " + std::string(c.Switches) +
                " /DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log));
        // The run stops with kExitSetNotSaved; the victim keeps its bytes and the host, journal
        // included, keeps its listing.
        EXPECT_EQ(result.ExitCode, kExitSetNotSaved);
        EXPECT_EQ(ReadFile(victim), "precious");
        EXPECT_EQ(Snapshot(Host), host);
        const std::string line = RecordRefusedLine(journal + "journal", c.Outside);
        // The test expects the same refusal line to appear twice, with nothing else in the log.
        EXPECT_EQ(ReadFile(Log), LogBytes({line, line}));
    }
}

// Another program holds the host's older language file: its copy fails, and no set may name
// it, or the host would switch to the old texts.
TEST_F(SetupExeTest, AnOlderLanguageFileHeldOpenSwitchesNoSet) {
    // The host already holds an older language file, which is kept open while the run copies.
    const std::string language = Host + "\\German.lang";
    WriteFile(language, "old");
    TSetupProcessResult result;
    {
        // THeldFile is given no second argument here, and the expected log shows that the copy
        // fails with a sharing violation.
        const THeldFile held(language);
        result = Run("/VERYSILENT /DIR=" + Quoted(Host) + " /SETS=all /LOG=" + Quoted(Log));
    }
    EXPECT_EQ(result.ExitCode, kExitRunFailed);
    EXPECT_EQ(ReadFile(language), "old");
    EXPECT_EQ(ReadFile(StdSet()), kStd);
    EXPECT_EQ(ReadFile(MineSet()), kMine);
    // After the failed copy, a line says that the language file is not in place. The guide is
    // still copied, one failure is counted, and no set is switched even with /SETS=all.
    EXPECT_EQ(
        ReadFile(Log),
        LogBytes({language, CopyFailedLine(language, SysErrorMessage(ERROR_SHARING_VIOLATION)),
                  LanguageFileNotInPlaceLine(language), Host + "\\German\\guide.txt",
                  FailureSummaryLine(1, 0, 0), "", "Fertig \xC3\xA4"}));
}

// Every file and folder below Folder with its last-write time.
std::string Times(const std::string& Folder) {
    // Folders take their time from GetFileAttributesExA and files from FileStamp. Each time is a
    // 64-bit FILETIME built from its high and low halves, and a folder's line comes before its
    // entries.
    std::string listing;
    ForEachEntry(Folder, [&listing](const std::string& Path, const std::string&, bool IsFolder) {
        std::uint64_t size = 0, time = 0;
        if (IsFolder) {
            WIN32_FILE_ATTRIBUTE_DATA data{};
            GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &data);
            time = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                   data.ftLastWriteTime.dwLowDateTime;
        } else {
            FileStamp(Path, size, time);
        }
        listing += Path + " " + std::to_string(time) + "\n" + (IsFolder ? Times(Path) : "");
    });
    return listing;
}

// Gives every file and folder below Folder, and Folder, the last-write time Time.
void Age(const std::string& Folder, std::uint64_t Time) {
    // Files and subfolders are aged first, and Folder's own time is set last, after all changes
    // inside it. Only that last call is checked.
    ForEachEntry(Folder, [Time](const std::string& Path, const std::string&, bool IsFolder) {
        if (IsFolder)
            Age(Path, Time);
        else
            SetLastWriteTime(Path, Time);
    });
    ASSERT_TRUE(SetLastWriteTime(Folder, Time)) << Folder;
}

// /UNDO gives back bytes and times: of the files it restores, the sets, and the folders the
// run wrote into.
TEST_F(SetupExeTest, UndoGivesBackTheTimesOfFilesSetsAndFolders) {
    WriteFile(Host + "\\German.lang", "old");
    WriteFile(Host + "\\German\\guide.txt", "old guide");
    // SystemTimeToFileTime ignores the day-of-week field, so the third value's 0 does not matter.
    SYSTEMTIME day{2019, 3, 0, 14, 9, 26, 53, 0};
    FILETIME old;
    ASSERT_TRUE(SystemTimeToFileTime(&day, &old));
    // Every file and folder in the host gets this one old time, so any time the run leaves behind
    // shows up as a difference.
    Age(Host, (std::uint64_t{old.dwHighDateTime} << 32) | old.dwLowDateTime);
    const std::string bytes = Snapshot(Host), times = Times(Host);
    ASSERT_EQ(Run("/VERYSILENT /DIR=" + Quoted(Host) + " /SETS=all").ExitCode, kExitInstalled);
    ASSERT_EQ(ReadFile(MineSet()), kMineDone);
    // Shows that the run really changed some times, so the equality after /UNDO means something.
    ASSERT_NE(Times(Host), times);

    EXPECT_EQ(Run("/VERYSILENT /UNDO /DIR=" + Quoted(Host)).ExitCode, kExitInstalled);
    EXPECT_EQ(Snapshot(Host), bytes);
    EXPECT_EQ(Times(Host), times);
}

// A language file cut short installs with the texts it has, and the log says why others are
// missing.
TEST_F(SetupExeTest, ALanguageFileCutShortIsNamedInTheLog) {
    const std::string whole = LanguageText(
        {"Deutsch", "Anna"},
        ItemText(
            {{"SetupForm"}, {}, {"TemplatesCheck"}, {}, {}, {"Templates"}, {}, {}, {"Vorlagen"}}));
    // The pack's language file is replaced by one built with one item and its translation.
    const std::string language = Pack + "data\\German.lang";
    // Cut after the source text: the translation that the counts announce is missing.
    WriteFile(language,
              Scrambled(whole.substr(0, whole.size() - std::string("\r\nVorlagen\r\n").size())));
    const TSetupProcessResult result =
        Run("/VERYSILENT /DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log));
    EXPECT_EQ(result.ExitCode, kExitInstalled);
    const std::string log = ReadFile(Log);
    const std::string first = LogBytes({LanguageFileCutShortLine(language)});
    // Only the first log line is checked: the run names the cut-short file before its usual lines
    // and still exits with kExitInstalled.
    EXPECT_EQ(log.substr(0, first.size()), first) << log;
}

// Started, and ended from outside once its log shows that it copies the template tree.
int RunAndKill(const std::string& Program, const std::string& Arguments, const std::string& Log,
               const std::string& KillAtLine) {
    // CreateProcessA gets no application name, so the quoted first token of the command line names
    // the program. The result is -2 if the process cannot start.
    std::string command = "\"" + Program + "\" " + Arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return -2;
    int waited = 0;
    // Polls every 5 ms for the whole KillAtLine followed by CR LF, so a longer path that begins
    // with it does not match. It gives up after 30 seconds or when the process ends by itself.
    while (ReadFile(Log).find(KillAtLine + "\r\n") == std::string::npos && waited < 30000 &&
           WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        Sleep(5);
        waited += 5;
    }
    // If the process had already ended, TerminateProcess has no effect and the returned code is
    // the process's own, not 99.
    TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<int>(code);
}

// The log of a start that took back a run killed while it copied the template tree (its old
// language file "old"): the line that says so, then the old language file restored and what
// the run had added so far (files, a temporary file, folders) removed, how much depending on the
// moment, then Last.
void ExpectKilledRunTakenBack(const std::string& Log, const std::string& Host,
                              const std::vector<std::string>& Last) {
    // Each log line ends in CR LF, so the expected first and last parts are byte strings that can
    // be compared with the log's ends.
    const std::string first = LogBytes({UnfinishedRunLine(Host)});
    const std::string last = LogBytes(Last);
    // The log must hold at least one line between them: the restore of the old language file.
    ASSERT_GT(Log.size(), first.size() + last.size()) << Log;
    EXPECT_EQ(Log.substr(0, first.size()), first);
    EXPECT_EQ(Log.substr(Log.size() - last.size()), last);
    const std::string middle = Log.substr(first.size(), Log.size() - first.size() - last.size());
    // The start of a removal line for a path inside the host folder. Every middle line other than
    // the restore must begin with it, however many removals the moment of the kill left.
    const std::string removed = RemovedLine(Host + "\\").substr(0, RemovedLine(Host).size());
    int restored = 0;
    for (std::size_t at = 0; at < middle.size();) {
        const std::size_t end = middle.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = middle.substr(at, end - at);
        if (line == RestoredLine(Host + "\\German.lang"))
            ++restored;
        else
            EXPECT_EQ(line.substr(0, removed.size()), removed) << line;
        // Skips the CR LF; a middle part that does not end in CR LF fails the assertion above.
        at = end + 2;
    }
    EXPECT_EQ(restored, 1);
}

TEST_F(SetupExeTest, StartAfterAKilledRunFirstTakesItBack) {
    const std::string before = KillARun();
    // Stops here if KillARun failed, since the checks below assume an interrupted run in the host.
    ASSERT_FALSE(HasFailure());
    const std::string run = KilledRun();

    // /UNDO starts as every run does: it takes back the run that did not finish, then finds
    // nothing finished to take back.
    TSetupProcessResult result =
        Run("/VERYSILENT /UNDO /DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log));
    EXPECT_EQ(result.ExitCode, kExitInstalled);
    // /UNDO first takes back the unfinished run, logging TakenBackLine(0), and then logs that
    // there is nothing finished to undo. The host ends as it was before the killed run.
    ExpectKilledRunTakenBack(ReadFile(Log), Host, {TakenBackLine(0), NothingToUndoLine(Host)});
    EXPECT_EQ(Snapshot(Root + "host y"), before);
    const std::string first = LogBytes({UnfinishedRunLine(Host)});

    // The next installation after a kill runs as on an untouched host.
    ASSERT_EQ(RunAndKill(Pack + "Setup.exe", run, Log, Host + "\\German\\guide.txt"), 99);
    result = Run(run);
    EXPECT_EQ(result.ExitCode, kExitInstalled);
    const std::string installed = ReadFile(Log);
    // The full run's log starts with the take-back line and ends with the plain run's lines,
    // including one line for the template tree. The host then holds the pack's language file, not
    // the old one.
    const std::string whole = LogBytes({Host + "\\German.lang", Host + "\\German\\guide.txt",
                                        Host + "\\T\\ ...", "", "Fertig \xC3\xA4"});
    EXPECT_EQ(installed.substr(0, first.size()), first);
    ASSERT_GT(installed.size(), whole.size());
    EXPECT_EQ(installed.substr(installed.size() - whole.size()), whole);
    EXPECT_EQ(ReadFile(StdSet()), kStdDone);
    EXPECT_EQ(ReadFile(Host + "\\German.lang"), LanguageFileBytes());
}

// The wizard takes back a killed run into the folder it proposes before the user sees a page,
// and says so; its lines go to the log file.
TEST_F(SetupExeTest, TheWizardTakesBackAKilledRunBeforeItShowsAPage) {
    const std::string before = KillARun();
    ASSERT_FALSE(HasFailure());
    std::vector<std::string> atBoxes;
    const TSetupProcessResult result =
        Run("/DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log), TWindowAction::CloseWindow,
            [&] { atBoxes.push_back(Snapshot(Root + "host y")); });
    EXPECT_EQ(result.ExitCode, kExitCancelled);
    EXPECT_EQ(result.BoxTexts,
              std::vector<std::string>{"An earlier installation into this folder did not "
                                       "finish. Its changes have been taken back."});
    // Back already while the message is up, before the wizard's window shows.
    EXPECT_EQ(atBoxes, std::vector<std::string>{before});
    // Closing the wizard leaves it on the folder page, before any install, so it exits with
    // kExitCancelled.
    EXPECT_TRUE(result.ShowedHostFolderPage);
    EXPECT_FALSE(result.ShowedProgressPage);
    ExpectKilledRunTakenBack(ReadFile(Log), Host, {TakenBackLine(0)});
    EXPECT_EQ(Snapshot(Root + "host y"), before);

    // The journal is gone with the run: the next start has nothing to say.
    const TSetupProcessResult again =
        Run("/DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log), TWindowAction::CloseWindow);
    // After the take-back no journal remains, so the second start shows no box and its log file
    // holds no bytes.
    EXPECT_TRUE(again.BoxTexts.empty());
    EXPECT_EQ(ReadFile(Log), "");
}

TEST_F(SetupExeTest, BadCommandLinesExitWith4AndChangeNothing) {
    // Each case's Error text is followed by kBadCommandLineEnd in the box. Some checks need the
    // pack or the host folder: "reports" and "Nope" are refused only with /DIR given, and /SETS is
    // refused outside the silent modes.
    const struct {
        std::string Switches;
        std::string Error;
    } cases[] = {
        {"/VERYSILENT /FOO", "Unknown switch \"/FOO\"."},
        {"/VERYSILENT VERYSILENT", "\"VERYSILENT\" is no switch: switches begin with \"/\" or "
                                   "\"-\"."},
        {"/VERYSILENT /DIR=a -dir=b", "The switch \"-dir\" is given twice."},
        {"/VERYSILENT=yes", "The switch \"/VERYSILENT\" takes no value."},
        {"/VERYSILENT /ITEMS=guide",
         "/ITEMS: \"guide\" is no item; the items are manual, templates, reports and "
         "preferences."},
        {"/VERYSILENT /DIR=" + Quoted(Host) + " /ITEMS=manual,reports",
         "/ITEMS: the language pack does not offer \"reports\"."},
        {"/VERYSILENT /DIR=" + Quoted(Host) + " \"/SETS=Std;Nope\"",
         "/SETS: no preference set is named \"Nope\"."},
        {"/SETS=all",
         "The switch \"/SETS\" needs /SILENT or /VERYSILENT: in the wizard the user chooses on "
         "its pages."},
        {"/VERYSILENT /LOG=" + Quoted(Root + "no folder\\log.txt"),
         "/LOG: Cannot create file \"" + Root + "no folder\\log.txt\". " +
             SysErrorMessage(ERROR_PATH_NOT_FOUND)},
    };
    // No case may touch the host, not even those that give a valid /DIR.
    const std::string before = Snapshot(Root + "host y");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Switches);
        TSetupProcessResult result = Run(c.Switches);
        EXPECT_EQ(result.ExitCode, kExitBadCommandLine);
        EXPECT_EQ(result.BoxTexts, std::vector<std::string>{c.Error + kBadCommandLineEnd});
        EXPECT_EQ(Snapshot(Root + "host y"), before);
    }
    // With the boxes suppressed the message goes to the log.
    const TSetupProcessResult result =
        Run("/VERYSILENT /SUPPRESSMSGBOXES /FOO /LOG=" + Quoted(Log));
    EXPECT_EQ(result.ExitCode, kExitBadCommandLine);
    EXPECT_TRUE(result.BoxTexts.empty());
    EXPECT_EQ(ReadFile(Log), LogBytes({"Unknown switch \"/FOO\".", "",
                                       "Setup /? lists the "
                                       "switches."}));
    EXPECT_EQ(Snapshot(Root + "host y"), before);
}

TEST_F(SetupExeTest, AnAnswerFileRecordsARunAndReplaysIt) {
    const std::string inf = Root + "answers.inf";
    // Records a run that chose only templates and the Mine set.
    ASSERT_EQ(Run("/VERYSILENT /DIR=" + Quoted(Host) +
                  " /ITEMS=templates /SETS=mine /SAVEINF=" + Quoted(inf))
                  .ExitCode,
              kExitInstalled);
    // The answer file stores the set by its name from the set file (Mine), not as typed on the
    // command line, and keeps Items as given.
    EXPECT_EQ(ReadFile(inf), "[Setup]\r\nDir=" + Host + "\r\nItems=templates\r\nSets=Mine\r\n");
    const struct {
        std::string Switches;
        bool Guide, Template;
        std::string Std, Mine;
    } cases[] = {
        {"/VERYSILENT", false, true, kStd, kMineDone},
        {"/SILENT", false, true, kStd, kMineDone},
        // The command line's switches win over the file's values.
        {"/VERYSILENT /ITEMS=manual /SETS=all", true, false, kStdDone, kMineDone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Switches);
        ResetHost();
        const TSetupProcessResult result = Run(c.Switches + " /LOADINF=" + Quoted(inf));
        EXPECT_EQ(result.ExitCode, kExitInstalled);
        EXPECT_TRUE(result.BoxTexts.empty());
        EXPECT_EQ(FileExists(Host + "\\German\\guide.txt"), c.Guide);
        EXPECT_EQ(FileExists(Host + "\\German\\T\\a.tpl"), c.Template);
        EXPECT_EQ(ReadFile(StdSet()), c.Std);
        EXPECT_EQ(ReadFile(MineSet()), c.Mine);
    }
    // Nothing chosen is recorded as nothing.
    ResetHost();
    // Loading and saving the same file in one run works. An empty /ITEMS is saved as an empty
    // Items value, and /SETS=none as Sets=none.
    ASSERT_EQ(Run("/SILENT /ITEMS= /SETS=none /LOADINF=" + Quoted(inf) + " /SAVEINF=" + Quoted(inf))
                  .ExitCode,
              kExitInstalled);
    EXPECT_EQ(ReadFile(inf), "[Setup]\r\nDir=" + Host + "\r\nItems=\r\nSets=none\r\n");
    EXPECT_EQ(ReadFile(StdSet()), kStd);
}

TEST_F(SetupExeTest, AnAnswerFileThatCannotBeUsedExitsWith4AndChangesNothing) {
    const std::string inf = Root + "answers.inf";
    const std::string named = "/LOADINF=" + Quoted(inf) + ": ";
    // Mode empty means the wizard starts. Such cases must fail before the folder page, and they
    // are skipped for the suppressed run because no log is asked for there.
    const struct {
        std::string Mode; // empty: the wizard
        std::string File; // empty: no file
        std::string Error;
    } cases[] = {
        {"/VERYSILENT", "",
         "/LOADINF: Cannot open file \"" + inf + "\". " + SysErrorMessage(ERROR_FILE_NOT_FOUND)},
        {"/VERYSILENT", "[Preferences]\r\nDir=C:\\\r\n",
         "/LOADINF: The answer file \"" + inf + "\" holds no [Setup] section."},
        {"/VERYSILENT", "[Setup]\r\nDir=C:\\a|b\r\n",
         named + "Dir=\"C:\\a|b\": this is no folder name."},
        {"/VERYSILENT", "[Setup]\r\nItems=manual,guide\r\n",
         named + "Items: \"guide\" is no item; the items are manual, templates, reports and "
                 "preferences."},
        {"/SILENT", "[Setup]\r\nItems=reports\r\n",
         named + "Items: the language pack does not offer \"reports\"."},
        {"/VERYSILENT", "[Setup]\r\nSets=Std;Nope\r\n",
         named + "Sets: no preference set is named \"Nope\"."},
        // In the wizard, before its first page shows.
        {"", "[Setup]\r\nItems=reports\r\n",
         named + "Items: the language pack does not offer \"reports\"."},
        {"", "[Setup]\r\nSets=Nope\r\n", named + "Sets: no preference set is named \"Nope\"."},
    };
    const std::string before = Snapshot(Root + "host y");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode + " " + c.File);
        // Removes the answer file left by the previous case; the first case needs it absent.
        RemoveTree(inf);
        if (!c.File.empty())
            WriteFile(inf, c.File);
        // A folder on the command line would win over the file's.
        const std::string dir =
            c.File.find("Dir=") == std::string::npos ? " /DIR=" + Quoted(Host) : "";
        // Every case must be refused with kExitBadCommandLine, the box must show the error
        // followed by kBadCommandLineEnd, and the host must stay as it was.
        TSetupProcessResult result = Run(c.Mode + dir + " /LOADINF=" + Quoted(inf));
        EXPECT_EQ(result.ExitCode, kExitBadCommandLine);
        EXPECT_EQ(result.BoxTexts, std::vector<std::string>{c.Error + kBadCommandLineEnd});
        EXPECT_FALSE(result.ShowedHostFolderPage);
        EXPECT_EQ(Snapshot(Root + "host y"), before);
        if (c.Mode.empty())
            continue;
        result = Run(c.Mode + " /SUPPRESSMSGBOXES" + dir + " /LOADINF=" + Quoted(inf) +
                     " /LOG=" + Quoted(Log));
        EXPECT_EQ(result.ExitCode, kExitBadCommandLine);
        EXPECT_TRUE(result.BoxTexts.empty());
        EXPECT_EQ(ReadFile(Log), LogBytes({c.Error, "", "Setup /? lists the switches."}));
        EXPECT_EQ(Snapshot(Root + "host y"), before);
    }
    // An answer file that cannot be written: nothing is installed.
    const std::string nowhere = Root + "no folder\\a.inf";
    // A /SAVEINF target in a folder that does not exist stops the run before anything is
    // installed. Its box has no kBadCommandLineEnd.
    const TSetupProcessResult result =
        Run("/VERYSILENT /DIR=" + Quoted(Host) + " /SAVEINF=" + Quoted(nowhere));
    EXPECT_EQ(result.ExitCode, kExitBadCommandLine);
    EXPECT_EQ(result.BoxTexts,
              std::vector<std::string>{"/SAVEINF: Cannot create file \"" + nowhere + "\". " +
                                       SysErrorMessage(ERROR_PATH_NOT_FOUND)});
    EXPECT_EQ(Snapshot(Root + "host y"), before);
}

TEST_F(SetupExeTest, AFinishedRunEntersItselfInTheListOfInstalledApps) {
    const std::string before = Snapshot(Root + "host y");
    // /SETS=all lets the later /UNDO restore both sets.
    ASSERT_EQ(Run("/VERYSILENT /DIR=" + Quoted(Host) + " /SETS=all").ExitCode, kExitInstalled);

    // In the user's list: the host folder lies in the user's own folders.
    EXPECT_TRUE(PackEntries(HKEY_LOCAL_MACHINE).empty());
    const auto entries = PackEntries(HKEY_CURRENT_USER);
    ASSERT_EQ(entries.size(), 1u);
    const std::string copy = Host + "\\SetupJournal\\Setup.exe";
    SYSTEMTIME today{};
    GetLocalTime(&today);
    char date[16];
    // InstallDate is the local date written as a four-digit year, then a two-digit month and a
    // two-digit day.
    sprintf(date, "%04u%02u%02u", today.wYear, today.wMonth, today.wDay);
    // EstimatedSize is in KiB, rounded up: for example, 1030 bytes give (1030 + 1023) / 1024 = 2.
    const std::size_t bytes = LanguageFileBytes().size() + 5 + 8; // German.lang, guide, template
    const TRegValues expected = {
        {"DisplayName", "Tessaly language pack - Deutsch"},
        {"Publisher", "Anna"},
        {"InstallLocation", Host},
        {"InstallDate", date},
        {"DisplayIcon", copy},
        {"EstimatedSize", std::to_string((bytes + 1023) / 1024)},
        {"NoModify", "1"},
        {"NoRepair", "1"},
        {"UninstallString", Quoted(copy) + " /UNDO " + Quoted("/DIR=" + Host)},
        {"QuietUninstallString",
         Quoted(copy) + " /UNDO " + Quoted("/DIR=" + Host) + " /VERYSILENT"},
    };
    EXPECT_EQ(entries.begin()->second, expected);
    // What /UNDO needs, in the record: the program and the pack's texts beside it.
    EXPECT_EQ(ReadFile(copy), ReadFile(SETUP_EXE_PATH));
    // The record's setup.ini keeps the pack's entries but has an empty DataDir, because the
    // language file lies beside it in SetupJournal.
    EXPECT_EQ(ReadFile(Host + "\\SetupJournal\\setup.ini"),
              "[Setup]\r\nDataDir=\r\nManual=guide.txt\r\nTemplates=T\r\n[Translations]\r\n"
              "DONE=Fertig \xE4\r\n");
    EXPECT_EQ(ReadFile(Host + "\\SetupJournal\\German.lang"), LanguageFileBytes());

    // The pack is gone; the registered command takes the run back all the same, and removes the
    // entry, the program's copy and the record.
    RemoveTree(Pack);
    const std::string command = entries.begin()->second.at("QuietUninstallString");
    // The command must start with the quoted copy path and a space. The rest of it, plus /LOG,
    // becomes the run's arguments.
    ASSERT_EQ(command.rfind(Quoted(copy) + " ", 0), 0u) << command;
    const TSetupProcessResult result = RunSetupProcess(
        copy, command.substr(Quoted(copy).size() + 1) + " /LOG=" + Quoted(Log), Root);
    EXPECT_EQ(result.ExitCode, kExitInstalled);
    EXPECT_TRUE(result.BoxTexts.empty());
    EXPECT_EQ(ReadFile(Log),
              LogBytes({RestoredLine(MineSet()), RestoredLine(StdSet()),
                        RemovedLine(Host + "\\German\\T\\a.tpl"),
                        RemovedLine(Host + "\\German\\guide.txt"),
                        RemovedLine(Host + "\\German.lang"), RemovedLine(Host + "\\German\\T"),
                        RemovedLine(Host + "\\German"), UndoneLine(0)}));
    EXPECT_TRUE(PackEntries(HKEY_CURRENT_USER).empty());
    // The copy that ran goes when it has ended, and its record's folder with it.
    EXPECT_TRUE(Eventually([&] {
        return GetFileAttributesA((Host + "\\SetupJournal").c_str()) == INVALID_FILE_ATTRIBUTES;
    }));
    EXPECT_EQ(Snapshot(Root + "host y"), before);
}

TEST_F(SetupExeTest, OneEntryPerHostFolderNamesTheLanguageItsRecordHolds) {
    ASSERT_EQ(Run("/VERYSILENT /DIR=" + Quoted(Host)).ExitCode, kExitInstalled);
    // A second pack, of another language, into the same host folder.
    const std::string french = Root + "french\\";
    MakeFolder(french);
    ASSERT_TRUE(CopyFileA(SETUP_EXE_PATH, (french + "Setup.exe").c_str(), FALSE));
    // The second pack's setup.ini has a Title, no Manual, no Templates and no Translations, so
    // only its language file is copied.
    WriteFile(french + "setup.ini", "[Setup]\r\nDataDir=data\r\nTitle=Pack\r\n");
    // The literal is split because a hex escape would otherwise take in the following letters: "a"
    // is a hex digit.
    const std::string frenchBytes = Scrambled(LanguageText({"Fran\xE7"
                                                            "ais",
                                                            "Jean"}));
    WriteFile(french + "data\\French.lang", frenchBytes);
    ASSERT_EQ(
        RunSetupProcess(french + "Setup.exe", "/VERYSILENT /DIR=" + Quoted(Host), Root).ExitCode,
        kExitInstalled);
    // Still a single entry for the host folder: the second run replaced the first one's values.
    // Title takes the place of the default name before " - ", and EstimatedSize counts only the
    // second language file.
    auto entries = PackEntries(HKEY_CURRENT_USER);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.begin()->second.at("DisplayName"), "Pack - Fran\xE7"
                                                         "ais");
    EXPECT_EQ(entries.begin()->second.at("Publisher"), "Jean");
    EXPECT_EQ(entries.begin()->second.at("EstimatedSize"),
              std::to_string((frenchBytes.size() + 1023) / 1024));
    // The record keeps only the language of the last run.
    EXPECT_EQ(ReadFile(Host + "\\SetupJournal\\French.lang"), frenchBytes);
    EXPECT_FALSE(FileExists(Host + "\\SetupJournal\\German.lang"));

    // A run that is taken back leaves no entry: the record that the entry's command needs is
    // gone with it.
    {
        const THeldFile held(StdSet(), true);
        ASSERT_EQ(Run("/VERYSILENT /SUPPRESSMSGBOXES /DIR=" + Quoted(Host)).ExitCode,
                  kExitSetNotSaved);
    }
    // The taken-back run removes the entry that the earlier finished run left, together with the
    // record that its command needed.
    EXPECT_TRUE(PackEntries(HKEY_CURRENT_USER).empty());
}

bool ThisProcessIsElevated() {
    HANDLE token = nullptr;
    // If the token cannot be opened, the process counts as not elevated.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
        elevation.TokenIsElevated != 0;
    CloseHandle(token);
    return elevated;
}

// A machine's entry runs its command with an administrator's rights, so only a host in the
// system's program folders, where no user may replace the record's program, gets one; a host
// elsewhere outside the user's profile, in a folder any user may write, gets the user's entry.
TEST_F(SetupExeTest, OnlyAHostInTheProgramFoldersEntersTheMachinesList) {
    // The current Program Files folder, for example on the system drive.
    char programs[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(
        SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programs)));
    const struct {
        std::string Host;
        // Inside Program Files a machine entry is expected only when the test itself runs
        // elevated. The second host lies at the root of the same drive, where substr(0, 3) keeps
        // the drive letter, colon and backslash, and it always gets the user's entry.
        bool Machine;
    } cases[] = {
        {std::string(programs) + "\\Tessaly setup exe test", ThisProcessIsElevated()},
        {std::string(programs).substr(0, 3) + "Tessaly setup exe test", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Host);
        RemoveTree(c.Host);
        // Gives each case's folder the fixture's two preference sets.
        CopyTree(Host, c.Host);
        EXPECT_EQ(Run("/VERYSILENT /DIR=" + Quoted(c.Host)).ExitCode, kExitInstalled);
        EXPECT_EQ(PackEntries(HKEY_LOCAL_MACHINE).size(), c.Machine ? 1u : 0u);
        EXPECT_EQ(PackEntries(HKEY_CURRENT_USER).size(), c.Machine ? 0u : 1u);
        // Cleans up within the loop, so the second case counts its own entries only.
        RemovePackEntries();
        RemoveTree(c.Host);
    }
}

TEST_F(SetupExeTest, ARunningHostStopsAnUnattendedRunUnlessItCloses) {
    const std::string host = Host + "\\Tessaly.exe";
    // The log lines that name the running program the run found and the one it could not close.
    const std::string runs = ProgramsRunningLine("Tessaly.exe");
    const std::string staysOpen = ProgramsNotClosedLine("Tessaly.exe");
    const struct {
        // The test host started with no argument, with /HOLD of the Std set, or with /REFUSE. Log
        // empty means the plain run's lines are expected. HostRunsAfter says whether the host must
        // still run when the case ends.
        std::string HostArguments; // the test host: holding a set open, or refusing to close
        std::string Switches;
        int ExitCode;
        std::vector<std::string> Log; // empty: the run's lines
        bool HostRunsAfter;
    } cases[] = {
        {"", "/VERYSILENT", kExitProgramsRunning, {runs}, true},
        {"/HOLD=" + StdSet(), "/SILENT", kExitProgramsRunning, {runs}, true},
        {"", "/VERYSILENT /CLOSEAPPLICATIONS", kExitInstalled, {}, false},
        {"/HOLD=" + StdSet(),
         "/VERYSILENT /CLOSEAPPLICATIONS /RESTARTAPPLICATIONS",
         kExitInstalled,
         {},
         true},
        {"/HOLD=" + StdSet(),
         "/SILENT /CLOSEAPPLICATIONS /RESTARTAPPLICATIONS",
         kExitInstalled,
         {},
         true},
        {"/REFUSE",
         "/VERYSILENT /CLOSEAPPLICATIONS /RESTARTAPPLICATIONS",
         kExitProgramsRunning,
         {staysOpen},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.HostArguments + " " + c.Switches);
        ResetHost();
        // TEST_HOST_PATH is copied into the host folder under the program name that the log lines
        // mention, so Setup sees it running from that folder.
        ASSERT_TRUE(CopyFileA(TEST_HOST_PATH, host.c_str(), FALSE));
        const std::string before = Snapshot(Root + "host y");
        StartHost(host, c.HostArguments);
        ASSERT_EQ(ProcessesOf(host).size(), 1u);
        // Its process ids, used to tell whether the host was closed and started anew or left
        // alone.
        const std::vector<DWORD> hostProcess = ProcessesOf(host);

        const TSetupProcessResult result =
            Run(c.Switches + " /DIR=" + Quoted(Host) + " /LOG=" + Quoted(Log));
        EXPECT_EQ(result.ExitCode, c.ExitCode);
        EXPECT_TRUE(result.BoxTexts.empty());
        EXPECT_EQ(ReadFile(Log), LogBytes(c.Log.empty() ? InstalledLines() : c.Log));
        // A successful run closed the host: its process list changes, either to none or to a new
        // process under /RESTARTAPPLICATIONS.
        if (c.ExitCode == kExitInstalled) // closed for the run; with /RESTARTAPPLICATIONS anew
            EXPECT_TRUE(Eventually([&] { return ProcessesOf(host) != hostProcess; }));
        else
            EXPECT_EQ(ProcessesOf(host), hostProcess); // left as it was
        // Waits up to 30 seconds until the host's running state matches HostRunsAfter.
        EXPECT_TRUE(Eventually([&] { return ProcessesOf(host).empty() != c.HostRunsAfter; }));
        // A host started with /HOLD keeps the Std set open, so it is ended before the set is read.
        EndProcessesOf(host); // so that its set can be read
        if (c.ExitCode == kExitInstalled)
            EXPECT_EQ(ReadFile(StdSet()), kStdDone);
        else
            EXPECT_EQ(Snapshot(Root + "host y"), before);
    }
}

TEST_F(SetupExeTest, ClosingTheWizardBeforeFinishExitsWith5) {
    const std::string before = Snapshot(Root + "host y");
    // Once without /LOG and once with it. Closing the wizard on its folder page must leave the log
    // file with no bytes.
    for (const std::string& switches : {std::string(), "/LOG=" + Quoted(Log)}) {
        SCOPED_TRACE(switches);
        const TSetupProcessResult result = Run(switches, TWindowAction::CloseWindow);
        EXPECT_EQ(result.ExitCode, kExitCancelled);
        EXPECT_TRUE(result.ShowedWindow);
        EXPECT_TRUE(result.ShowedHostFolderPage);
        EXPECT_FALSE(result.ShowedProgressPage);
        EXPECT_TRUE(result.BoxTexts.empty());
    }
    EXPECT_EQ(ReadFile(Log), "");
    EXPECT_EQ(Snapshot(Root + "host y"), before);
}

TEST_F(SetupExeTest, HelpListsTheSwitches) {
    // /? shows the help in a box, writes nothing to standard output and exits with kExitInstalled.
    TSetupProcessResult result = Run("/?");
    EXPECT_EQ(result.ExitCode, kExitInstalled);
    EXPECT_EQ(result.BoxTexts, std::vector<std::string>{SetupHelpText()});
    EXPECT_EQ(result.Out, "");

    // Under /VERYSILENT the help goes to standard output with a final CR LF instead of a box, and
    // nothing is installed.
    result = Run("/VERYSILENT -Help");
    EXPECT_EQ(result.ExitCode, kExitInstalled);
    EXPECT_TRUE(result.BoxTexts.empty());
    EXPECT_EQ(result.Out, SetupHelpText() + "\r\n");
    EXPECT_FALSE(FileExists(Host + "\\German.lang"));
}
} // namespace
