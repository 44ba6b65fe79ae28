#include "EndToEndFixture.h"

#include "common/Paths.h"
#include "install/HostLocations.h"
#include "install/RunJournal.h"

#include "support/WinTestFiles.h"

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>

namespace {
// The folder of the running test executable, with its final backslash kept: for C:\t\tests.exe the
// result is C:\t\.
std::string ModuleFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string text = path;
    return text.substr(0, text.rfind('\\') + 1);
}

// Setup.exe as the build left it, named by its path on the build machine.
std::string BuiltSetupExe() {
    // The adjacent literals join at compile time; for a SETUP_EXE of /b/Setup.exe the result is
    // Z:\b\Setup.exe once the slashes are turned.
    std::string path = "Z:" SETUP_EXE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Calls Visit with each entry of Folder (a path ending in a backslash) but "." and "..".
template <typename TVisit> void ForEachEntry(const std::string& Folder, TVisit Visit) {
    WIN32_FIND_DATAA found{};
    // The pattern is appended directly, so Folder must already end in a backslash; a folder that
    // cannot be searched yields no calls at all.
    const HANDLE search = FindFirstFileA((Folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            Visit(name, found);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

void ReadTreeInto(const std::string& Folder, const std::string& Relative, TTree& Tree) {
    ForEachEntry(Folder + Relative, [&](const std::string& Name, const WIN32_FIND_DATAA& Found) {
        if (Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            Tree[Relative + Name + "\\"] = "";
            ReadTreeInto(Folder, Relative + Name + "\\", Tree);
        } else {
            Tree[Relative + Name] = ReadFile(Folder + Relative + Name);
        }
    });
}

// Entries are full paths: folders end in a backslash and files carry their size after a space, so
// a file whose size changes shows up as a different entry.
void ListInto(const std::string& Folder, std::set<std::string>& Listing) {
    ForEachEntry(Folder, [&](const std::string& Name, const WIN32_FIND_DATAA& Found) {
        const std::string path = Folder + Name;
        if (Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            Listing.insert(path + "\\");
            // A directory that is a reparse point is listed but not entered, so links are not
            // walked.
            if (!(Found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                ListInto(path + "\\", Listing);
        } else {
            // The two 32-bit halves join into one size: a high part of 1 and a low part of 5 give
            // 4294967301.
            const unsigned long long size =
                (static_cast<unsigned long long>(Found.nFileSizeHigh) << 32) | Found.nFileSizeLow;
            Listing.insert(path + " " + std::to_string(size));
        }
    });
}

std::set<std::string> DriveListing() {
    std::set<std::string> listing;
    ListInto("C:\\", listing);
    return listing;
}
} // namespace

// Adds the backslash that ReadTreeInto expects; Folder is given without one.
TTree ReadTree(const std::string& Folder) {
    TTree tree;
    ReadTreeInto(Folder + "\\", "", tree);
    return tree;
}

TTree ReadTreeAfterRun(const std::string& Host) {
    TJournalRecord record;
    // Setup.exe ran as this user, with this per-user data folder.
    EXPECT_EQ(ReadJournal({Host, UserDataDir()}, record).State, TJournalRead::Valid) << Host;
    // The checks use EXPECT, so a failure is recorded and the tree is still read and returned for
    // comparison.
    EXPECT_TRUE(record.Finished) << Host;
    // The journal folder's own name plus a backslash, which is the key ReadTree gives that folder
    // at the top of Host; it must occur exactly once.
    const std::string journal = ExtractFileName(RemoveBackslash(JournalFolder(Host))) + "\\";
    TTree tree = ReadTree(Host);
    EXPECT_EQ(tree.count(journal), 1u) << Host;
    // Drops the journal folder and everything under it; erase returns the following entry, so the
    // loop steps on by itself only when nothing was erased.
    for (auto entry = tree.begin(); entry != tree.end();)
        entry = entry->first.compare(0, journal.size(), journal) == 0 ? tree.erase(entry)
                                                                      : std::next(entry);
    return tree;
}

void WriteTree(const std::string& Folder, const TTree& Files) {
    // A key ending in a backslash makes a folder, with that backslash dropped; every other key
    // makes a file with its text. Folder comes without a backslash, which is added here.
    for (const auto& [path, bytes] : Files) {
        if (!path.empty() && path.back() == '\\')
            MakeFolder(Folder + "\\" + path.substr(0, path.size() - 1));
        else
            WriteFile(Folder + "\\" + path, bytes);
    }
}

// Each scenario starts from its own emptied Root, an emptied per-user folder and a fresh
// registration of the host command.
void TEndToEndTest::SetUp() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); // for the accessibility objects
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Named after the test, so each scenario has its own folder; Pack keeps its final backslash
    // and Host does not, matching how each is joined with paths below.
    Root = ModuleFolder() + "e2e\\" + test->name() + "\\";
    Pack = Root + "pack\\";
    Host = Root + "host";
    char user[256] = {};
    // GetUserNameA takes the buffer size and updates it; User names the per-user preference folder
    // below Preferences in the scenarios.
    DWORD size = sizeof(user);
    GetUserNameA(user, &size);
    User = user;
    char appData[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData);
    UserData = std::string(appData) + "\\Tessaly";
    RemoveTree(Root);
    RemoveTree(UserData);
    // Any registration left from an earlier run is removed before the new command is written.
    UnregisterHost();
    // As the host's own installation registers it: the program in quotes, then its argument.
    const std::string command = "\"" + Host + "\\Tessaly.exe\" \"%1\"";
    // The data passed includes the terminating null character, as a REG_SZ value holds it.
    RegisterHostCommand(REG_SZ, std::string(command.c_str(), command.size() + 1));
}

void TEndToEndTest::TearDown() {
    // Setup is released before the registration and the folders are cleaned up.
    Setup.reset();
    UnregisterHost();
    RemoveTree(UserData);
    // After a failure Root stays on disk to be looked at; the next SetUp of the same test removes
    // it.
    if (!HasFailure())
        RemoveTree(Root);
    CoUninitialize();
}

void TEndToEndTest::WritePack(const std::string& SetupIni, const TTree& Files) {
    WriteFile(Pack + "setup.ini", SetupIni);
    // WriteTree wants the folder without its final backslash, so Pack's is cut off.
    WriteTree(Pack.substr(0, Pack.size() - 1), Files);
    // FALSE lets CopyFileA overwrite an existing Setup.exe; on failure ASSERT leaves the method
    // and the message shows the source path.
    ASSERT_TRUE(CopyFileA(BuiltSetupExe().c_str(), (Pack + "Setup.exe").c_str(), FALSE))
        << BuiltSetupExe();
}

void TEndToEndTest::WriteHost(const TTree& Files) {
    WriteTree(Host, Files);
}

TSetupProcess& TEndToEndTest::Start(const std::string& Arguments) {
    // The listing is taken right before the process is made, so DriveChanges reports only what
    // happened from here on.
    FDriveBefore = DriveListing();
    Setup = std::make_unique<TSetupProcess>(Pack + "Setup.exe", Arguments);
    return *Setup;
}

// Entries only in the new listing become + lines and entries only in the old one become - lines; a
// file whose size went from 10 to 12 bytes gives one of each.
std::set<std::string> TEndToEndTest::DriveChanges() const {
    const std::set<std::string> after = DriveListing();
    std::set<std::string> changes;
    for (const std::string& entry : after)
        if (!FDriveBefore.count(entry))
            changes.insert("+ " + entry);
    for (const std::string& entry : FDriveBefore)
        if (!after.count(entry))
            changes.insert("- " + entry);
    return changes;
}

// The checks run from the last page backwards: the log label marks page 4, the list view page 3,
// the folder edit page 1, and check boxes alone page 2; none of them visible gives 0.
int TWizardWindow::Page() const {
    if (!VisibleControls(FWindow, "SetupLogLabel").empty())
        return 4;
    if (!VisibleControls(FWindow, "SysListView32").empty())
        return 3;
    if (!VisibleControls(FWindow, "Edit").empty())
        return 1;
    if (!Items().empty())
        return 2;
    return 0;
}

HWND TWizardWindow::Button(const std::string& Text) const {
    return FindControl(FWindow, "", Text);
}

void TWizardWindow::Press(const std::string& ButtonText) const {
    const HWND button = Button(ButtonText);
    // ASSERT in a void method returns from it, so a missing button is never pressed; the global
    // Press is named with :: because this member hides it.
    ASSERT_NE(button, nullptr) << "no single visible button \"" << ButtonText << "\"";
    ::Press(button);
}

HWND TWizardWindow::Edit() const {
    return FindControl(FWindow, "Edit");
}

HWND TWizardWindow::CheckBox(const std::string& Text) const {
    return FindControl(FWindow, "Button", Text);
}

std::unique_ptr<TRemoteListView> TWizardWindow::SetList() const {
    const HWND list = FindControl(FWindow, "SysListView32");
    if (!list)
        return nullptr;
    // The list view belongs to the Setup process, so that process's handle goes along with the
    // window; null is returned when no list view is found.
    return std::make_unique<TRemoteListView>(list, FProcess.Handle());
}

std::string TWizardWindow::Log() const {
    const HWND log = FindControl(FWindow, "SetupLogLabel");
    // A missing label gives a fixed text, so a comparison fails with a readable value.
    return log ? WindowText(log) : "<no log>";
}

std::vector<std::string> TWizardWindow::Items() const {
    std::vector<std::string> items;
    for (HWND box : VisibleControls(FWindow, "Button")) {
        // BS_TYPEMASK leaves only the button type, so push buttons and radio buttons are skipped.
        const LONG type = GetWindowLongA(box, GWL_STYLE) & BS_TYPEMASK;
        if (type != BS_AUTOCHECKBOX && type != BS_CHECKBOX)
            continue;
        // A disabled box reads [-] whatever its check state; only enabled boxes show [x] or [ ].
        const char* mark = !IsEnabled(box) ? "[-] " : IsChecked(box) ? "[x] " : "[ ] ";
        items.push_back(mark + WindowText(box));
    }
    return items;
}
