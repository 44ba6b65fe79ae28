/*
 * Finds the folder a run reads its pack from. FindPack first clears leftover pack folders, then
 * looks inside the program file for a bundled payload. If one is present, it extracts the payload
 * into a new temporary folder, whose owner moves into Location so the folder lasts as long as
 * Location does. Otherwise it uses the program's own folder, and HoldsOnly refuses that folder
 * when the program is alone in it.
 */
#include "wizard/PackLocation.h"

#include "bundle/BundleTable.h"
#include "common/Paths.h"
#include "common/Text.h"
#include "pack/WizardTexts.h"
#include "packfolder/ExtractPack.h"
#include "ui/Application.h"

#include <windows.h>

#include <exception>

namespace {
// True when Folder (ending in a backslash) holds one entry: the file Name.
bool HoldsOnly(const std::string& Folder, const std::string& Name) {
    WIN32_FIND_DATAA found;
    // Folder + "*" lists every entry; a folder that cannot be searched does not count as holding
    // only the program, so FindPack goes on with it.
    const HANDLE search = FindFirstFileA((Folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    int others = 0;
    bool self = false;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        // Both names are upper-cased, so SETUP.EXE matches Setup.exe.
        if (UpperAscii(name) == UpperAscii(Name))
            self = true;
        else
            ++others;
    } while (others == 0 && FindNextFileA(search, &found));
    FindClose(search);
    return self && others == 0;
}
} // namespace

bool FindPack(const std::string& Program, TPackLocation& Location) {
    RemoveLeftoverPackFolders();
    try {
        const TFileSource source(Program);
        const TBundlePayload payload = ReadBundlePayload(source);
        if (payload.Present) {
            auto extracted = std::make_unique<TTempPackFolder>();
            ExtractPack(source, payload, extracted->PackDir());
            Location.Folder = extracted->PackDir();
            Location.Extracted = std::move(extracted);
            return true;
        }
    } catch (const std::exception& E) {
        // A damaged or unwritable pack is reported here, and the program's folder is not tried
        // instead.
        Application.ShowMessage(E.what(), MB_OK | MB_ICONERROR);
        return false;
    }
    Location.Folder = ExtractFilePath(Program);
    if (HoldsOnly(Location.Folder, ExtractFileName(Program))) {
        // No pack to translate the text: the built-in English.
        Application.ShowMessage(TranslateRow(TPack(), kRowExtractPack), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}
