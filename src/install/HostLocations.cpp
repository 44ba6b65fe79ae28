/*
 * Finds per-user folders and preference files. UserName, AppDataDir and TempDir ask the system,
 * and UserDataDir builds the program's data folder from them, falling back to the temporary
 * folder. FindPreferenceSets lists the *.ini files of a Default folder and a per-user Preferences
 * folder. Each folder is taken from the user data folder when it exists there, else from the host
 * folder.
 */
#include "install/HostLocations.h"

#include "common/Paths.h"
#include "inistore/INIStringList.h"
#include "install/FileSearch.h"
#include "pack/EnvReferences.h"

#include <windows.h>

#include <shlobj.h>

std::string UserName() {
    char buffer[256] = {};
    // size is the buffer's capacity including the terminating zero; a longer name makes the call
    // fail and gives empty text.
    DWORD size = sizeof(buffer);
    if (!GetUserNameA(buffer, &size))
        return {};
    return buffer;
}

std::string ExpandEnvVars(const std::string& Text) {
    return ExpandReferences(Text, [](const std::string& Name) -> std::string {
        if (Name.empty())
            return {};
        // The first call, with no buffer, returns the size needed including the terminating zero.
        const DWORD size = GetEnvironmentVariableA(Name.c_str(), nullptr, 0);
        if (size == 0)
            return {};
        std::string value(size, '\0');
        const DWORD length = GetEnvironmentVariableA(Name.c_str(), value.data(), size);
        // The second call returns the length without the zero, so a length below size means the
        // value fit. For "abc", size is 4, length 3, and the string is cut to 3 bytes. If the
        // value grew between the calls, the length is not below size and the result is empty.
        value.resize(length < size ? length : 0);
        return value;
    });
}

std::string AppDataDir() {
    char buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer)))
        return {};
    return buffer;
}

std::string TempDir() {
    char buffer[144] = {};
    const DWORD length = GetTempPathA(sizeof(buffer), buffer);
    // A length of 0, or one at or above the buffer size, gives empty text, and the fixed folders
    // below are tried.
    const std::string system =
        length > 0 && length < sizeof(buffer) ? AddBackslash(buffer) : std::string();
    if (!system.empty() && DirectoryExists(system))
        return system;
    // The folders are tried in order, and "c:\" is returned without checking that it exists.
    for (const char* fallback : {"c:\\Windows\\Temp\\", "c:\\Temp\\", "c:\\tmp\\"})
        if (DirectoryExists(fallback))
            return fallback;
    return "c:\\";
}

std::string UserDataDir() {
    std::string result;
    try {
        const std::string appData = ExpandEnvVars(AppDataDir());
        if (!appData.empty() && DirectoryExists(appData)) {
            result = AddBackslash(appData) + "Tessaly";
            if (!DirectoryExists(result))
                CreateDirectoryA(result.c_str(), nullptr); // a failure leaves the name as it is
        } else {
            // A non-empty path that is not an existing folder is kept, so the temporary-folder
            // fallback covers only empty text.
            result = appData;
        }
    } catch (...) {
        // Whatever was found so far stands; the fallback below covers an empty result.
    }
    if (result.empty())
        result = TempDir();
    // Whichever branch chose the folder, the result ends in a backslash.
    return AddBackslash(result);
}

void ListIniFiles(const std::string& Folder, std::vector<std::string>& List) {
    const std::string folder = AddBackslash(Folder);
    for (TFileSearch search(folder + "*.ini"); search.Found(); search.Next())
        if (!search.IsFolder() && !search.IsHiddenOrSystem())
            List.push_back(folder + search.Name());
}

namespace {
std::string PreferenceFolder(const std::string& HostDir, const std::string& Name) {
    const std::string own = AddBackslash(UserDataDir()) + "Preferences\\" + Name;
    // The user data folder's copy is used only when that folder exists; otherwise the host
    // folder's path is returned without a check.
    return DirectoryExists(own) ? own : AddBackslash(HostDir) + "Preferences\\" + Name;
}
} // namespace

TPreferenceSets FindPreferenceSets(const std::string& HostDir) {
    TPreferenceSets sets;
    ListIniFiles(PreferenceFolder(HostDir, "Default"), sets.Default);
    ListIniFiles(PreferenceFolder(HostDir, UserName()), sets.User);
    return sets;
}

std::string PreferenceSetName(const std::string& FileName) {
    TINIStringList ini;
    // LoadFromFile throws ESetupError once its attempts fail, and this function lets that error
    // pass to its caller.
    ini.LoadFromFile(FileName);
    // A file without a Name entry in [General] gives "?". A value with the UTF-8 mark comes back
    // as wide text, which VarToAnsi converts to the ANSI code page.
    return VarToAnsi(ini.ReadValue("General", "Name", TVariant(std::string("?"))));
}
