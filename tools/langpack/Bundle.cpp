/*
 * Builds the langpack bundle: check runs first, then Setup.exe's bytes and every collected pack
 * file go to BundleImage, and the result is written through WriteFileAtomically. Collect walks the
 * pack recursively; a read, bundle or write failure goes through Fail, which prints on standard
 * error and gives exit code 2.
 */
#include "Bundle.h"

#include "AtomicFile.h"
#include "Check.h"
#include "PackFiles.h"
#include "SameFile.h"

#include "bundle/BundleWriter.h"
#include "common/FileBytes.h"
#include "common/Paths.h"
#include "common/SetupError.h"
#include "common/Text.h"

#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {
int Fail(const std::string& Message) {
    std::fputs(("langpack: " + Message + '\n').c_str(), stderr);
    return 2;
}

// Every file and folder below Folder, folders before what they hold, in name order (letter
// case ignored), so that the same pack gives the same bundle on any system.
bool Collect(const std::string& Folder, const std::string& Prefix, const std::string& Out,
             std::vector<TBundleFile>& Files, std::string& Error) {
    for (const TPackEntry& entry : FolderEntries(Folder)) {
        const std::string path = Prefix + entry.Name;
        // Prefix is empty only at the top level, so a Setup.exe in a subfolder is bundled;
        // upper-casing matches any letter case.
        if (Prefix.empty() && UpperAscii(entry.Name) == "SETUP.EXE")
            continue; // the bundle is that program
        // Out may lie inside the pack folder; skipping it keeps an earlier output out of the new
        // bundle.
        if (SameFile(entry.Path, Out))
            continue;
        if (entry.Kind == TEntryKind::Folder) {
            // A folder is its path with a trailing backslash and no bytes, pushed before its
            // content, e.g. "docs\" then "docs\guide.txt".
            Files.push_back({path + '\\', {}});
            if (!Collect(entry.Path, path + '\\', Out, Files, Error))
                return false;
            continue;
        }
        TBundleFile file{path, {}};
        unsigned long code = 0;
        if (!ReadFileBytes(entry.Path, file.Bytes, code)) {
            Error = "cannot read \"" + entry.Path + "\": " + SysErrorMessage(code);
            return false;
        }
        Files.push_back(std::move(file));
    }
    return true;
}
} // namespace

std::string SetupBesideLangpack() {
#ifdef _WIN32
    char name[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, name, MAX_PATH);
    // A name that fills the whole buffer may be cut, so it is replaced by an empty one.
    return ExtractFilePath(std::string(name, length < MAX_PATH ? length : 0)) + "Setup.exe";
#else
    char name[4096] = "";
    const ssize_t length = ::readlink("/proc/self/exe", name, sizeof name);
    const std::string self(name, length > 0 ? static_cast<std::size_t>(length) : 0);
    // readlink adds no NUL, so its length builds the string; on failure self is empty, rfind gives
    // npos, npos + 1 wraps to 0, and the result is plain "Setup.exe".
    return self.substr(0, self.rfind('/') + 1) + "Setup.exe";
#endif
}

int BundlePack(const std::string& PackFolder, const std::string& Out, const std::string& Setup) {
    const TCheckReport report = CheckPack(PackFolder);
    const std::string findings = ReportText(report);
    std::fwrite(findings.data(), 1, findings.size(), stdout);
    std::fflush(stdout);
    // Only findings of severity Error stop the bundle; others are printed and it goes on.
    if (report.Count(TSeverity::Error) > 0) {
        std::fputs("langpack: the pack has errors: nothing bundled\n", stderr);
        return 1;
    }
    std::string program, error;
    unsigned long code = 0;
    if (!ReadFileBytes(Setup, program, code))
        return Fail("cannot read \"" + Setup + "\": " + SysErrorMessage(code));
    std::vector<TBundleFile> files;
    if (!Collect(PackFolder, "", Out, files, error))
        return Fail(error);
    std::string bundle;
    try {
        bundle = BundleImage(program, Setup, files);
    } catch (const ESetupError& E) {
        return Fail(E.what());
    }
    if (!WriteFileAtomically(Out, bundle, error))
        return Fail(error);
    return 0;
}
