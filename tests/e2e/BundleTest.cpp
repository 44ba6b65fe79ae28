// A pack as one program: the real Setup.exe with the pack after it, started from a folder of
// its own, against the same pack as a folder; damaged bundles, killed runs and a Setup.exe
// taken alone out of its pack.

#include "EndToEndFixture.h"
#include "bundle/BundleWriter.h"
#include "common/Paths.h"
#include "options/SetupOptions.h"
#include "packfolder/TempPackFolder.h"

#include "support/WinTestFiles.h"

#include <aclapi.h>
#include <sddl.h>

#include <functional>

namespace {
std::string Lines(const std::vector<std::string>& Lines) {
    std::string text;
    for (const std::string& line : Lines)
        text += line + "\r\n";
    return text;
}

const std::string kHostExe = "MZ host";
const std::string kStandardSet =
    Lines({"[General]", "Name=Standard", "[Preferences]", "Language=English.lang", "TabWidth=2"});
const std::string kCaption = "Tessaly Sprachpaket - Deutsch";

std::string TempFolder() {
    char path[MAX_PATH + 1] = "";
    return std::string(path, GetTempPathA(sizeof path, path));
}

// The pack folders in the temporary folder, by name.
std::set<std::string> PackFolders() {
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((TempFolder() + kPackFolderPrefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// The SIDs that Folder's access control list gives any access to, each "allow SID" or, for an
// entry of another type, "other SID".
std::set<std::string> AccessOf(const std::string& Folder) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoA(Folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return {"<unreadable>"};
    std::set<std::string> entries;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        GetAce(dacl, i, &ace);
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        char* sid = nullptr;
        ConvertSidToStringSidA(const_cast<DWORD*>(&allowed->SidStart), &sid);
        entries.insert((allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE ? "allow " : "other ") +
                       std::string(sid ? sid : "?"));
        LocalFree(sid);
    }
    LocalFree(descriptor);
    return entries;
}

std::string UserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    char buffer[256];
    DWORD size = sizeof buffer;
    GetTokenInformation(token, TokenUser, buffer, size, &size);
    CloseHandle(token);
    char* sid = nullptr;
    ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid);
    const std::string text = sid ? sid : "?";
    LocalFree(sid);
    return text;
}

// Runs Program (a full path) with Arguments from its folder to its end; its exit code, or
// STILL_ACTIVE when it has not ended after a minute.
DWORD RunToEnd(const std::string& Program, const std::string& Arguments) {
    std::string line = "\"" + Program + "\" " + Arguments;
    const std::string folder = Program.substr(0, Program.rfind('\\') + 1);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(Program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &info))
        return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &code);
    else
        TerminateProcess(info.hProcess, 99);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code;
}

class TBundleTest : public TEndToEndTest {
  protected:
    // A pack with every kind of item, and a host with two preference sets.
    void WriteGermanPack() {
        WritePack(
            Lines({"[Setup]", "DataDir=data", "Title=Tessaly Sprachpaket", "Manual=Handbuch.txt",
                   "Templates=Vorlagen", "Reports=Berichte", "Preferences=prefs.ini",
                   "Files=readme.txt", "[Translations]", "DONE=Fertig"}),
            {{"data\\German.lang", Scrambled(LanguageText(GermanHeader()))},
             {"data\\Handbuch.txt", "Handbuch\r\n"},
             {"data\\Vorlagen\\Brief.tpl", "Brief"},
             {"data\\Vorlagen\\leer\\", ""},
             {"data\\Berichte\\Kunden.rep", "Kunden"},
             {"data\\prefs.ini", Lines({"[Preferences]", "AutoSave=1"})},
             {"data\\readme.txt", "readme"}});
        WriteHost(kHost);
    }

    // The pack folder as one bundle: "Setup.exe" alone in the folder "download", from which
    // Start then starts it; the pack folder itself goes. Change edits the bundle's bytes.
    std::string BundleThePack(const std::function<void(std::string&)>& Change = nullptr) {
        TTree tree = ReadTree(RemoveBackslash(Pack));
        const std::string setup = tree["Setup.exe"];
        tree.erase("Setup.exe");
        std::vector<TBundleFile> files;
        for (const auto& [path, bytes] : tree)
            files.push_back({path, bytes});
        std::string bundle = BundleImage(setup, "Setup.exe", files);
        if (Change)
            Change(bundle);
        RemoveTree(RemoveBackslash(Pack));
        Pack = Root + "download\\";
        WriteFile(Pack + "Setup.exe", bundle);
        return bundle;
    }

    // The wizard through its pages with what they propose; gives the progress log.
    std::string InstallThroughTheWizard() {
        Start();
        const HWND window = Setup->WaitForWindow(kCaption);
        EXPECT_NE(window, nullptr);
        TWizardWindow wizard(window, *Setup);
        EXPECT_TRUE(WaitFor([&] { return wizard.Page() == 1; }));
        if (OnFirstPage)
            OnFirstPage();
        for (const auto& [button, page] :
             {std::pair<const char*, int>{"Next", 2}, {"Next", 3}, {"Finish", 4}}) {
            wizard.Press(button);
            EXPECT_TRUE(WaitFor([&] { return wizard.Page() == page; })) << button;
        }
        EXPECT_TRUE(WaitFor([&] {
            const HWND close = wizard.Button("Close");
            return close && IsEnabled(close);
        }));
        const std::string log = wizard.Log();
        wizard.Press("Close");
        EXPECT_EQ(Setup->WaitForExit(), std::optional<DWORD>(kExitInstalled));
        return log;
    }

    // Starts Setup.exe and waits for its wizard window.
    void StartWizard() {
        Start();
        ASSERT_NE(Setup->WaitForWindow(kCaption), nullptr);
    }

    const TTree kHost = {{"Tessaly.exe", kHostExe},
                         {"Preferences\\", ""},
                         {"Preferences\\Default\\", ""},
                         {"Preferences\\Default\\Standard.ini", kStandardSet}};
    std::function<void()> OnFirstPage;
};

TEST_F(TBundleTest, ABundleInstallsAsItsPackFolderDoes) {
    WriteGermanPack();
    const TTree pack = ReadTree(RemoveBackslash(Pack));
    const std::string folderLog = InstallThroughTheWizard();
    const TTree folderHost = ReadTreeAfterRun(Host);
    const std::set<std::string> folderChanges = DriveChanges();
    Setup.reset();
    EXPECT_NE(folderHost, kHost); // the run installed something

    RemoveTree(Host);
    RemoveTree(UserData);
    WriteHost(kHost);
    BundleThePack();
    // While the wizard shows, the pack lies in a folder of its own that only this user, SYSTEM
    // and the Administrators may use.
    OnFirstPage = [&] {
        const std::set<std::string> folders = PackFolders();
        ASSERT_EQ(folders.size(), 1u);
        const std::string folder = TempFolder() + *folders.begin();
        TTree extracted = pack;
        extracted.erase("Setup.exe");
        EXPECT_EQ(ReadTree(folder + "\\pack"), extracted);
        EXPECT_EQ(ReadFile(folder + "\\" + kPackFolderLock), "<missing>"); // held, unreadable
        // Windows lists the three; Wine keeps the folder's rights as Unix permissions, which
        // hold the user and SYSTEM.
        const std::set<std::string> allowed = {"allow " + UserSid(), "allow S-1-5-18",
                                               "allow S-1-5-32-544"};
        const std::set<std::string> access = AccessOf(folder);
        EXPECT_EQ(access.count("allow " + UserSid()), 1u);
        for (const std::string& entry : access)
            EXPECT_EQ(allowed.count(entry), 1u) << entry;
    };
    EXPECT_EQ(InstallThroughTheWizard(), folderLog);
    EXPECT_EQ(ReadTreeAfterRun(Host), folderHost);
    EXPECT_EQ(DriveChanges(), folderChanges); // the pack's folder is gone
    EXPECT_EQ(PackFolders(), std::set<std::string>());
}

TEST_F(TBundleTest, UnattendedABundleInstallsAndLogsAsItsPackFolderDoes) {
    WriteGermanPack();
    const std::string switches = "/VERYSILENT /SUPPRESSMSGBOXES /SETS=all /LOG=\"" + Root;
    ASSERT_EQ(RunToEnd(Pack + "Setup.exe", switches + "folder.log\""), kExitInstalled);
    const TTree folderHost = ReadTreeAfterRun(Host);
    EXPECT_NE(folderHost, kHost);
    EXPECT_NE(ReadFile(Root + "folder.log").find("\r\nFertig\r\n"), std::string::npos);

    RemoveTree(Host);
    RemoveTree(UserData);
    WriteHost(kHost);
    const std::string bundle = BundleThePack();
    EXPECT_EQ(RunToEnd(Pack + "Setup.exe", switches + "bundle.log\""), kExitInstalled);
    EXPECT_EQ(ReadFile(Root + "bundle.log"), ReadFile(Root + "folder.log"));
    EXPECT_EQ(ReadTreeAfterRun(Host), folderHost);
    EXPECT_EQ(PackFolders(), std::set<std::string>());

    // Damaged, the message goes to the log, and nothing is installed.
    RemoveTree(Host);
    WriteHost(kHost);
    std::string damaged = bundle;
    damaged[damaged.rfind("setup.ini") + 1] ^= 1; // in the table
    WriteFile(Pack + "Setup.exe", damaged);
    EXPECT_EQ(RunToEnd(Pack + "Setup.exe", switches + "damaged.log\""), kExitStartUpFailed);
    EXPECT_EQ(ReadFile(Root + "damaged.log"), "The pack inside \"" + Pack +
                                                  "Setup.exe\" is damaged: its table has "
                                                  "changed. Download it again.\r\n");
    EXPECT_EQ(ReadTree(Host), kHost);
    EXPECT_EQ(PackFolders(), std::set<std::string>());
}

TEST_F(TBundleTest, ADamagedBundleIsRefusedAndNothingIsExtracted) {
    WriteGermanPack();
    const std::string language = Scrambled(LanguageText(GermanHeader()));
    const std::string packFolder = Pack;
    const struct {
        const char* What;
        std::function<void(std::string&)> Change;
        std::string Reason;
    } cases[] = {
        {"a byte of the language file",
         [&](std::string& Bundle) { Bundle[Bundle.find(language) + 1] ^= 1; },
         "the file \"data\\German.lang\" has changed"},
        {"a byte of the table",
         [](std::string& Bundle) { Bundle[Bundle.rfind("data\\readme.txt") + 5] = '_'; },
         "its table has changed"},
        {"cut short", [](std::string& Bundle) { Bundle.resize(Bundle.size() - 10); },
         "it is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        RemoveTree(RemoveBackslash(Root));
        Pack = packFolder;
        WriteGermanPack();
        BundleThePack(c.Change);
        Start();
        const HWND box = Setup->WaitForMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(AnswerMessageBox(box), "The pack inside \"" + Pack + "Setup.exe\" is damaged: " +
                                             c.Reason + ". Download it again.");
        EXPECT_EQ(Setup->WaitForExit(), std::optional<DWORD>(kExitStartUpFailed));
        EXPECT_EQ(ReadTree(Host), kHost);
        EXPECT_EQ(DriveChanges(), std::set<std::string>());
        Setup.reset();
    }
}

TEST_F(TBundleTest, AKilledRunsFolderGoesAtTheNextStartButARunningOnesStays) {
    WriteGermanPack();
    BundleThePack();
    const std::set<std::string> before = PackFolders();
    ASSERT_EQ(before, std::set<std::string>());

    StartWizard();
    const std::set<std::string> first = PackFolders();
    ASSERT_EQ(first.size(), 1u);
    // The second start finds the first still running; the first is killed once it has shown.
    StartWizard();
    std::set<std::string> both = PackFolders();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both.count(*first.begin()), 1u);
    both.erase(*first.begin());
    const std::string second = *both.begin();
    // The third start removes the folder of the first, killed, run; the second still runs.
    StartWizard();
    std::set<std::string> now = PackFolders();
    EXPECT_EQ(now.count(*first.begin()), 0u);
    EXPECT_EQ(now.count(second), 1u);
    EXPECT_EQ(now.size(), 2u);
    // Closed before Finish: its own folder goes with it; the second's goes at the next start.
    PostMessageA(Setup->Windows().front(), WM_CLOSE, 0, 0);
    EXPECT_EQ(Setup->WaitForExit(), std::optional<DWORD>(kExitCancelled));
    EXPECT_EQ(PackFolders(), std::set<std::string>{second});
    StartWizard();
    PostMessageA(Setup->Windows().front(), WM_CLOSE, 0, 0);
    EXPECT_EQ(Setup->WaitForExit(), std::optional<DWORD>(kExitCancelled));
    EXPECT_EQ(PackFolders(), std::set<std::string>());
    EXPECT_EQ(ReadTree(Host), kHost);
}

TEST_F(TBundleTest, SetupExeAloneSaysToExtractThePack) {
    const struct {
        const char* What;
        TTree Beside;
        std::string Message;
    } cases[] = {
        {"alone",
         {},
         "Setup.exe must be started from the pack's folder: extract all files of the "
         "pack first."},
        {"beside a file but no setup.ini", {{"readme.txt", "x"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        RemoveTree(RemoveBackslash(Root));
        WritePack("", {});
        RemoveTree(Pack + "setup.ini");
        WriteTree(RemoveBackslash(Pack), c.Beside);
        WriteHost(kHost);
        Start();
        const HWND box = Setup->WaitForMessageBox();
        ASSERT_NE(box, nullptr);
        const std::string text = AnswerMessageBox(box);
        if (c.Message.empty())
            EXPECT_NE(text.find(Pack + "setup.ini"), std::string::npos) << text;
        else
            EXPECT_EQ(text, c.Message);
        EXPECT_EQ(Setup->WaitForExit(), std::optional<DWORD>(kExitStartUpFailed));
        EXPECT_EQ(ReadTree(Host), kHost);
        EXPECT_EQ(DriveChanges(), std::set<std::string>());
        Setup.reset();
    }
}
} // namespace
