// Times the installation of a generated pack (5,000 files in 200 folders, as Templates) against
// "xcopy /E /I" of the same tree, both inside the same Wine session, and prints the ratio.
// Usage: install_bench [files] [folders] [rounds]

#include "BenchFiles.h"
#include "common/Paths.h"
#include "inistore/INIStringList.h"
#include "install/AppPaths.h"
#include "install/InstallRun.h"
#include "install/ItemCopier.h"
#include "pack/Pack.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
// Keeps the text of every ShowInfo call, ignoring the flag, so each round can print how many
// progress lines the installation sent.
class TCountingSink : public TProgressSink {
  public:
    void ShowInfo(const std::string& Text, bool) override { Lines.push_back(Text); }
    std::vector<std::string> Lines;
};

double RunXcopy(const std::string& Source, const std::string& Target) {
    // /E copies subfolders, even empty ones. /I treats the missing target as a folder. /Q stops
    // the per-file names.
    std::string command = "xcopy /E /I /Q \"" + Source + "\" \"" + Target + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    const HANDLE nul =
        CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // Both output streams of xcopy are pointed at the NUL device through the inherited standard
    // handles.
    startup.hStdOutput = startup.hStdError = nul;
    PROCESS_INFORMATION process{};
    // The clock starts before CreateProcessA, so starting xcopy counts as part of its time.
    const double start = Seconds();
    // CreateProcessA needs a writable command line, hence command.data().
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start xcopy\n");
        std::exit(1);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    const double elapsed = Seconds() - start;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(nul);
    return elapsed;
}

// Counts only files, recursing into every subfolder. A missing folder counts as 0.
int CountFiles(const std::string& Folder) {
    int count = 0;
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA((Folder + "\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            count += CountFiles(Folder + "\\" + name);
        else
            ++count;
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return count;
}
} // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int folders = argc > 2 ? std::atoi(argv[2]) : 200;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;

    const std::string root = AppDir() + "install-bench";
    // Clears anything an earlier run left behind before the pack is generated again.
    RemoveTree(root);
    TPack pack;
    pack.Folder = AppDir();
    pack.DataDir = "install-bench\\data\\";
    const std::string data = pack.DataFolder();
    GeneratePack(data + "Pack", files, folders);
    // A one-byte language file is enough for the installation to have a language file to name.
    std::ofstream(data + "German.lang", std::ios::binary) << "L";

    // The setup text names the generated Pack folder as the templates.
    pack.SetupIni.SetText("Templates=Pack\r\n");
    pack.LanguageFile.FileName = data + "German.lang";

    // Both start at 1e9 seconds, so the first round always replaces them. The report uses the best
    // round, not a median.
    double engineBest = 1e9, xcopyBest = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const std::string host = root + "\\host";
        // Each round installs into an empty host folder.
        RemoveTree(host);
        ForceDirectories(host);
        TInstallChoices choices;
        choices.HostDir = host;
        choices.Templates = true;
        TCountingSink sink;
        const double start = Seconds();
        RunInstallation(pack, choices, sink);
        const double engine = Seconds() - start;
        // Counts what the installation put under host\German\Pack, for comparison with files in
        // the printout.
        const int copied = CountFiles(host + "\\German\\Pack");

        const std::string target = root + "\\xcopy";
        // The target is removed first, so xcopy creates it anew each round.
        RemoveTree(target);
        const double xcopy = RunXcopy(data + "Pack", target);
        const int xcopied = CountFiles(target);
        std::printf("round %d: engine %.3f s (%d files, %zu lines), xcopy %.3f s (%d files)\n",
                    round + 1, engine, copied, sink.Lines.size(), xcopy, xcopied);
        engineBest = std::min(engineBest, engine);
        xcopyBest = std::min(xcopyBest, xcopy);
    }
    // Microseconds per file come from engineBest * 1e6 / files: 0.5 s over 5000 files gives 100.0
    // us/file.
    std::printf("files %d, folders %d: engine %.3f s (%.1f us/file), xcopy %.3f s, "
                "ratio engine/xcopy %.2f\n",
                files, folders, engineBest, engineBest * 1e6 / files, xcopyBest,
                engineBest / xcopyBest);
    // Removes the generated pack and both copies.
    RemoveTree(root);
    return 0;
}
