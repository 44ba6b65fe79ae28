#include "packfolder/TempPackFolder.h"

#include "common/Paths.h"
#include "common/SetupError.h"
#include "common/Sha256.h"

#include <windows.h>

#include <sddl.h>

#include <vector>

namespace {
[[noreturn]] void CannotCreate(const std::string& Path, DWORD Code) {
    throw ESetupError("Cannot create folder \"" + Path + "\". " + SysErrorMessage(Code));
}

std::string TempFolder() {
    char path[MAX_PATH + 1] = "";
    const DWORD length = GetTempPathA(sizeof path, path);
    if (length == 0 || length > MAX_PATH)
        CannotCreate("%TEMP%", length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE);
    return AddBackslash(std::string(path, length));
}

// 8 hexadecimal digits from the clock, the process and the attempt; short, so that the pack's
// paths keep the room that langpack check leaves for the pack folder (64 characters).
// The name need not be secret: CreateDirectory fails for a name that anyone took first.
std::string RandomName(int Attempt) {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    struct {
        LONGLONG Counter;
        DWORD Process, Ticks;
        int Attempt;
        FILETIME Time;
    } seed{counter.QuadPart, GetCurrentProcessId(), GetTickCount(), Attempt, {}};
    GetSystemTimeAsFileTime(&seed.Time);
    return DigestHex(Sha256({reinterpret_cast<const char*>(&seed), sizeof seed})).substr(0, 8);
}

// The user's SID as text ("S-1-5-21-..."). Throws ESetupError.
std::string UserSid(const std::string& Folder) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        CannotCreate(Folder, GetLastError());
    const THandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size == 0 ? 1 : size);
    char* sid = nullptr;
    if (!GetTokenInformation(token, TokenUser, user.data(), size, &size) ||
        !ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid))
        CannotCreate(Folder, GetLastError());
    const std::string text = sid;
    LocalFree(sid);
    return text;
}

class TSecurity {
  public:
    // Full access for the user, SYSTEM and the Administrators, inherited by everything inside,
    // and nothing inherited from the temporary folder.
    explicit TSecurity(const std::string& Folder) {
        const std::string sddl =
            "D:P(A;OICI;FA;;;" + UserSid(Folder) + ")(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1,
                                                                  &FDescriptor, nullptr))
            CannotCreate(Folder, GetLastError());
        FAttributes.lpSecurityDescriptor = FDescriptor;
    }
    ~TSecurity() { LocalFree(FDescriptor); }
    TSecurity(const TSecurity&) = delete;
    TSecurity& operator=(const TSecurity&) = delete;
    SECURITY_ATTRIBUTES* Attributes() { return &FAttributes; }

  private:
    PSECURITY_DESCRIPTOR FDescriptor = nullptr;
    SECURITY_ATTRIBUTES FAttributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};
} // namespace

TTempPackFolder::TTempPackFolder() {
    const std::string temp = TempFolder();
    TSecurity security(temp + kPackFolderPrefix);
    for (int attempt = 0; FFolder.empty(); ++attempt) {
        const std::string folder = temp + kPackFolderPrefix + RandomName(attempt);
        if (CreateDirectoryA(folder.c_str(), security.Attributes()))
            FFolder = folder + "\\";
        else if (GetLastError() != ERROR_ALREADY_EXISTS || attempt == 99)
            CannotCreate(folder, GetLastError());
    }
    try {
        const std::string lock = FFolder + kPackFolderLock;
        FLock = std::make_unique<THandle>(CreateFileA(lock.c_str(), GENERIC_WRITE, 0, nullptr,
                                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!FLock->Valid())
            throw ESetupError("Cannot create file \"" + lock + "\". " +
                              SysErrorMessage(GetLastError()));
        if (!CreateDirectoryA(RemoveBackslash(PackDir()).c_str(), nullptr))
            CannotCreate(PackDir(), GetLastError());
    } catch (...) {
        FLock.reset();
        RemoveFolderTree(RemoveBackslash(FFolder));
        throw;
    }
}

TTempPackFolder::~TTempPackFolder() {
    if (FFolder.empty())
        return; // kept

    // The pack first, the lock file last: a run killed on the way leaves a folder that the
    // next start recognises and removes.
    RemoveFolderTree(RemoveBackslash(PackDir()));
    FLock.reset();
    RemoveFolderTree(RemoveBackslash(FFolder));
}

bool RemoveFolderTree(const std::string& Path) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((Path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            const std::string path = Path + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesA(path.c_str(),
                                   found.dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
            // A link or junction goes itself; what it points at stays.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveFolderTree(path);
            else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryA(path.c_str());
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return RemoveDirectoryA(Path.c_str()) != 0;
}

void RemoveLeftoverPackFolders() {
    std::string temp;
    try {
        temp = TempFolder();
    } catch (const ESetupError&) {
        return;
    }
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((temp + kPackFolderPrefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const std::string folder = temp + found.cFileName;
        // A running Setup.exe holds its lock file open without sharing: it cannot be deleted.
        if (DeleteFileA((folder + "\\" + kPackFolderLock).c_str()))
            RemoveFolderTree(folder);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}
