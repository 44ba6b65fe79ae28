/*
 * Keeps the host folder's entry in the system's Uninstall registry key, and the copy of the
 * program that the entry's command runs. The key name is a digest of the upper-cased full folder
 * path, so every spelling of one folder maps to one key. The root is HKEY_LOCAL_MACHINE only for
 * an elevated run into a system program folder. RegisterUninstallEntry first removes any earlier
 * entry from both roots, then creates the key and writes its values, throwing ESetupError on the
 * first write that fails. KeepUndoProgram fills the journal folder with the program, its setup.ini
 * and its language file.
 */
#include "install/UninstallEntry.h"

#include "common/FileHandle.h"
#include "common/Paths.h"
#include "common/SetupError.h"
#include "common/Sha256.h"
#include "common/Text.h"
#include "inistore/FileAccess.h"
#include "install/RunJournal.h"
#include "options/CommandLine.h"

#include <windows.h>

#include <shlobj.h>

namespace {
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char kProgramName[] = "Setup.exe";

// The folder as the system names it: full, without a final backslash.
std::string FullFolder(const std::string& Folder) {
    char buffer[MAX_PATH] = {};
    // GetFullPathNameA returns 0 on failure and a length of MAX_PATH or more when the buffer is
    // too small; in both cases the folder as given is used instead.
    const DWORD length = GetFullPathNameA(Folder.c_str(), MAX_PATH, buffer, nullptr);
    return RemoveBackslash(length > 0 && length < MAX_PATH ? std::string(buffer, length) : Folder);
}

// Owns one registry handle and closes it when it goes out of scope; copying is deleted so that no
// handle is closed twice.
class TRegKey {
  public:
    TRegKey() = default;
    TRegKey(const TRegKey&) = delete;
    TRegKey& operator=(const TRegKey&) = delete;
    ~TRegKey() {
        if (FKey)
            RegCloseKey(FKey);
    }
    // Hands the handle's address to a call such as RegCreateKeyExA, which stores the opened key in
    // it.
    HKEY* Out() { return &FKey; }
    HKEY Get() const { return FKey; }

  private:
    HKEY FKey = nullptr;
};

// Any failure to open or query the token counts as not elevated, which leads to the per-user list.
bool IsElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    const THandle owned(token);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated != 0;
}

bool InsideFolder(const std::string& Path, const std::string& Folder) {
    // Both sides end in a backslash, so only whole folder names match: "C:\Program FilesX\a" does
    // not lie inside "C:\Program Files". A path equal to the folder counts as inside, and a folder
    // of one character or less matches nothing.
    const std::string folder = AddBackslash(Folder);
    const std::string path = AddBackslash(Path);
    return folder.size() > 1 && path.size() >= folder.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path.c_str(),
                          static_cast<int>(folder.size()), folder.c_str(),
                          static_cast<int>(folder.size())) == CSTR_EQUAL;
}

// Per machine only where the host is installed for every user and only administrators can
// change it: in the system's program folders. An entry of the machine's list runs its command
// with an administrator's rights, so its program must not lie where any user may replace it, as
// in a folder such as C:\Tessaly that a user made, or in that user's profile.
HKEY EntryRoot(const std::string& HostDir) {
    bool shared = false;
    // Both program folders are tried; one whose path cannot be got is skipped.
    for (const int folder : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86}) {
        char path[MAX_PATH] = {};
        if (SUCCEEDED(SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path)) &&
            InsideFolder(HostDir, path))
            shared = true;
    }
    // Elevation alone is not enough; the folder must also lie in one of the system's program
    // folders.
    return shared && IsElevated() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

[[noreturn]] void Fail(const std::string& Key, LONG Code) {
    throw ESetupError("Cannot write the registry key \"" + Key + "\". " + SysErrorMessage(Code));
}

void SetText(HKEY Key, const std::string& Path, const char* Name, const std::string& Value) {
    // The size passed includes the terminating null, which a REG_SZ value stores.
    const LONG result =
        RegSetValueExA(Key, Name, 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                       static_cast<DWORD>(Value.size() + 1));
    if (result != ERROR_SUCCESS)
        Fail(Path, result);
}

void SetNumber(HKEY Key, const std::string& Path, const char* Name, DWORD Value) {
    const LONG result = RegSetValueExA(Key, Name, 0, REG_DWORD,
                                       reinterpret_cast<const BYTE*>(&Value), sizeof Value);
    if (result != ERROR_SUCCESS)
        Fail(Path, result);
}

void CopyProgram(const TKeptProgram& Program, const std::string& Target) {
    // Bytes 0 copies the whole file, overwriting any earlier copy.
    if (Program.Bytes == 0) {
        if (!CopyFileA(Program.Path.c_str(), Target.c_str(), FALSE))
            throw ESetupError("Cannot copy file \"" + Program.Path + "\". " +
                              SysErrorMessage(GetLastError()));
        return;
    }
    std::string bytes = ReadWholeFile(Program.Path);
    // The file must be at least Bytes long and the 8-byte entry must end within the image: with
    // Bytes 1000, an entry at 992 passes and one at 993 is refused.
    if (bytes.size() < Program.Bytes || Program.CertificateEntry + 8 > Program.Bytes)
        throw ESetupError("Cannot copy file \"" + Program.Path + "\". It is no program image.");
    bytes.resize(static_cast<std::size_t>(Program.Bytes));
    if (Program.CertificateEntry != 0)
        bytes.replace(static_cast<std::size_t>(Program.CertificateEntry), 8, 8, '\0');
    ReplaceWholeFile(Target, bytes);
}
} // namespace

std::string UninstallKeyName(const std::string& HostDir) {
    // The folder's name may be longer than a key's and hold backslashes: a digest of it, in
    // capitals as Windows compares names.
    std::string folder = FullFolder(HostDir);
    // Upper-casing in place, after FullFolder, makes "c:\app" and "C:\APP\" give the same digest;
    // 16 hex digits keep 64 bits of it.
    CharUpperBuffA(folder.data(), static_cast<DWORD>(folder.size()));
    return "TessalyLanguagePack-" + DigestHex(Sha256(folder)).substr(0, 16);
}

std::string UninstallCommand(const std::string& Program, const std::string& HostDir, bool Quiet) {
    // The whole "/DIR=folder" is quoted as one argument, so SplitCommandLine gives back the switch
    // with a folder that may hold blanks.
    return QuoteArgument(Program) + " /UNDO " + QuoteArgument("/DIR=" + FullFolder(HostDir)) +
           (Quiet ? " /VERYSILENT" : "");
}

std::string KeepUndoProgram(const TPack& Pack, const TKeptProgram& Program,
                            const std::string& HostDir) {
    const std::string folder = JournalFolder(HostDir);
    const std::string copy = folder + kProgramName;
    CopyProgram(Program, copy);
    // The texts beside the copy: setup.ini without its data folder, so that the copy finds
    // the language file next to itself.
    TINIStringList ini;
    // Every line is copied as it is except a DataDir entry, matched by its trimmed key in any
    // case, which becomes an empty "DataDir="; a line starting with "=" is kept.
    for (int i = 0; i < Pack.SetupIni.Count(); ++i) {
        const std::string& line = Pack.SetupIni[i];
        const std::size_t equals = line.find('=');
        const bool dataDir = equals != std::string::npos && equals > 0 &&
                             EqualsLowerAscii(Trim(line.substr(0, equals)), "datadir");
        ini.Add(dataDir ? "DataDir=" : line);
    }
    ini.SaveToFile(folder + "setup.ini");
    const std::string language = Pack.LanguageFile.FileName;
    // The language file keeps its name in the journal folder; a failure here leaves the program
    // and setup.ini already copied.
    if (!CopyFileA(language.c_str(), (folder + ExtractFileName(language)).c_str(), FALSE))
        throw ESetupError("Cannot copy file \"" + language + "\". " +
                          SysErrorMessage(GetLastError()));
    return copy;
}

bool IsUndoProgramOf(const std::string& Program, const std::string& HostDir) {
    // The whole path is compared without regard to case, so Program must be given as a full path
    // to match.
    const std::string copy = JournalFolder(FullFolder(HostDir)) + kProgramName;
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, Program.c_str(), -1, copy.c_str(),
                          -1) == CSTR_EQUAL;
}

void RegisterUninstallEntry(const TUninstallEntry& Entry) {
    const std::string host = FullFolder(Entry.HostDir);
    const std::string path = kUninstallKey + UninstallKeyName(host);
    const HKEY root = EntryRoot(host);
    // Removing first deletes the values of an earlier entry from both roots, including one under
    // the other root.
    RemoveUninstallEntry(host); // no value of an earlier entry stays
    TRegKey key;
    const LONG created = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_SET_VALUE, nullptr, key.Out(), nullptr);
    if (created != ERROR_SUCCESS)
        Fail(path, created);
    SYSTEMTIME today{};
    GetLocalTime(&today);
    char date[16] = {};
    // The date is written as eight digits, year then month then day.
    wsprintfA(date, "%04u%02u%02u", today.wYear, today.wMonth, today.wDay);
    SetText(key.Get(), path, "DisplayName", Entry.DisplayName);
    if (!Entry.Publisher.empty())
        SetText(key.Get(), path, "Publisher", Entry.Publisher);
    SetText(key.Get(), path, "InstallLocation", host);
    SetText(key.Get(), path, "InstallDate", date);
    SetText(key.Get(), path, "DisplayIcon", Entry.Program);
    SetText(key.Get(), path, "UninstallString", UninstallCommand(Entry.Program, host, false));
    SetText(key.Get(), path, "QuietUninstallString", UninstallCommand(Entry.Program, host, true));
    // Bytes rounded up to whole kilobytes: 1025 bytes give 2.
    SetNumber(key.Get(), path, "EstimatedSize", static_cast<DWORD>((Entry.Bytes + 1023) / 1024));
    SetNumber(key.Get(), path, "NoModify", 1);
    SetNumber(key.Get(), path, "NoRepair", 1);
}

void RemoveUninstallEntry(const std::string& HostDir) {
    const std::string path = kUninstallKey + UninstallKeyName(HostDir);
    // Both roots are tried and each result is ignored, so a key missing from one root does not
    // stop the other.
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        RegDeleteKeyA(root, path.c_str());
}
