#include "wizard/RecordRemover.h"

#include "common/FileHandle.h"
#include "common/Paths.h"
#include "common/Text.h"
#include "install/AppPaths.h"
#include "options/CommandLine.h"
#include "packfolder/TempPackFolder.h"

#include <windows.h>

#include <cstdint>
#include <exception>
#include <string_view>

namespace {
// The record's folder name followed by the program's: the one file the remover removes.
const char kRecordProgram[] = "\\SETUPJOURNAL\\SETUP.EXE";
} // namespace

void RemoveRecordAfterExit(const std::string& Program) {
    try {
        // Its folder stays for the remover, which runs from it; the next start of any
        // Setup.exe removes it once the remover has ended (it holds the folder's lock file).
        TTempPackFolder folder;
        const std::string remover = folder.PackDir() + "Setup.exe";
        if (!CopyFileA(Program.c_str(), remover.c_str(), FALSE))
            return;
        HANDLE self = nullptr;
        if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                             SYNCHRONIZE, TRUE, 0))
            return;
        const THandle owned(self);
        std::string commandLine = QuoteArgument(remover) + " " + kRemoverSwitch +
                                  std::to_string(reinterpret_cast<std::uintptr_t>(self)) + " " +
                                  QuoteArgument(Program);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessA(remover.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                           CREATE_NO_WINDOW, nullptr, folder.PackDir().c_str(), &startup,
                           &process)) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            folder.Keep();
        }
    } catch (const std::exception&) {
        // No temporary folder: the record's folder keeps the program's file.
    }
}

int RunRecordRemover(const std::vector<std::string>& Args) {
    if (Args.size() != 2 || !StartsWith(Args[0], kRemoverSwitch))
        return 1;
    // Only the program that a record keeps, never any other file someone names.
    const std::string& program = Args[1];
    if (program.size() <= sizeof kRecordProgram ||
        !EqualsUpperAscii(
            std::string_view(program).substr(program.size() + 1 - sizeof kRecordProgram),
            kRecordProgram))
        return 1;
    // Held from the start: a Setup.exe started meanwhile leaves this folder alone.
    const std::string ownFolder = ExtractFilePath(RemoveBackslash(AppDir()));
    const THandle lock(CreateFileA((ownFolder + kPackFolderLock).c_str(), GENERIC_WRITE, 0, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::uintptr_t handle = 0;
    for (const char c :
         std::string_view(Args[0]).substr(std::char_traits<char>::length(kRemoverSwitch))) {
        if (c < '0' || c > '9') {
            handle = 0; // no handle of the program that started it: nothing to wait for
            break;
        }
        handle = handle * 10 + static_cast<std::uintptr_t>(c - '0');
    }
    if (handle != 0) {
        WaitForSingleObject(reinterpret_cast<HANDLE>(handle), INFINITE);
        CloseHandle(reinterpret_cast<HANDLE>(handle));
    }
    // The system lets go of a program's file a moment after the program has ended.
    bool removed = false;
    for (int attempt = 0; attempt < 50 && !removed; ++attempt) {
        removed = DeleteFileA(program.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
        if (!removed)
            Sleep(100);
    }
    RemoveDirectoryA(RemoveBackslash(ExtractFilePath(program)).c_str());
    // This program's own folder goes at the next start of a Setup.exe, which removes folders
    // whose lock file no running program holds.
    return removed ? 0 : 1;
}
