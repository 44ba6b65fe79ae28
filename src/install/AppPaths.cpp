/*
 * Start-up lookups whose only state is two cached strings. ProgramFile asks the system for the
 * module path once and AppDir takes its folder. FindLanguageFile scans the pack's data folder, and
 * HostExeFromRegistry reads the host's registered open command, which ProposedHostFolder turns
 * into a folder.
 */
#include "install/AppPaths.h"

#include "common/Paths.h"
#include "common/SetupError.h"
#include "install/FileSearch.h"
#include "pack/HostCommand.h"

#include <windows.h>

#include <vector>

const std::string& ProgramFile() {
    // The lambda runs on the first call only; every later call returns the same string.
    static const std::string file = [] {
        std::vector<char> buffer(MAX_PATH);
        while (true) {
            const DWORD length =
                GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
            // GetModuleFileNameA returns the buffer size when it truncates, so a smaller length
            // means the whole path fit. Otherwise the buffer doubles (260, 520, ...) and the call
            // is repeated.
            if (length < buffer.size())
                return std::string(buffer.data(), length);
            buffer.resize(buffer.size() * 2);
        }
    }();
    return file;
}

const std::string& AppDir() {
    static const std::string dir = ExtractFilePath(ProgramFile());
    return dir;
}

std::string FindLanguageFile(const TPack& Pack) {
    const std::string folder = Pack.Folder + AddBackslash(Pack.DataDir);
    // Entries come in the order the file system lists them, and the first one that passes the
    // filter is taken.
    for (TFileSearch search(folder + "*.lang"); search.Found(); search.Next()) {
        // A folder named like a language file cannot be loaded as one.
        if (!search.IsHiddenOrSystem() && !search.IsFolder())
            return folder + search.Name();
    }
    return {};
}

namespace {
// Holds a key opened for reading and closes it when the scope ends, including on the throw below.
// A failed open leaves a null handle, which the caller tests.
class TRegKey {
  public:
    TRegKey(HKEY Root, const std::string& Path) {
        if (RegOpenKeyExA(Root, Path.c_str(), 0, KEY_READ, &FKey) != ERROR_SUCCESS)
            FKey = nullptr;
    }
    ~TRegKey() {
        if (FKey != nullptr)
            RegCloseKey(FKey);
    }
    TRegKey(const TRegKey&) = delete;
    TRegKey& operator=(const TRegKey&) = delete;
    HKEY Handle() const { return FKey; }

  private:
    HKEY FKey = nullptr;
};
} // namespace

std::string HostExeFromRegistry(const std::string& ProductName) {
    const std::string path = ProductName + "\\Shell\\Open\\Command";
    TRegKey key(HKEY_CLASSES_ROOT, path);
    if (key.Handle() == nullptr)
        return {};
    DWORD type = 0;
    DWORD size = 0;
    // This first query passes no buffer; it only learns the value's type and its size in bytes.
    if (RegQueryValueExA(key.Handle(), nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ESetupError("Invalid data type for the default value of \"HKEY_CLASSES_ROOT\\" +
                          path + "\": it is not text.");
    // The extra byte stays zero because the second query is told the buffer holds size bytes, not
    // size + 1.
    std::vector<char> data(size + 1, '\0');
    if (RegQueryValueExA(key.Handle(), nullptr, nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return {};
    // The stored text need not end in a zero; it ends at the first one.
    return UnquoteCommand(std::string(data.data()));
}

std::string ProposedHostFolder() {
    return HostFolderOfCommand(HostExeFromRegistry("Tessaly"));
}
