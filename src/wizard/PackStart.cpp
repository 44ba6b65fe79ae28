#include "wizard/PackStart.h"

#include "common/Paths.h"
#include "common/Text.h"
#include "install/AppPaths.h"
#include "install/FileSearch.h"
#include "pack/ProgressTexts.h"
#include "pack/SetupKeys.h"
#include "pack/WizardTexts.h"
#include "ui/Application.h"

#include <exception>

namespace {
// A text that begins with a UTF-16 byte-order mark: its lines hold no entry the wizard reads.
bool IsUtf16(const TINIStringList& Ini) {
    return Ini.Count() > 0 && (StartsWith(Ini[0], "\xFF\xFE") || StartsWith(Ini[0], "\xFE\xFF"));
}
} // namespace

bool LoadPack(TPack& Pack, const std::string& Folder, std::string& LanguageFileName,
              const std::function<void(const std::string&)>& Log) {
    Pack.Folder = Folder;
    const std::string setupIni = Pack.Folder + "setup.ini";
    try {
        Pack.SetupIni.LoadFromFile(setupIni);
    } catch (const std::exception& E) {
        Application.ShowException(E);
        return false;
    }
    Pack.DataDir = AddBackslash(GetSetupValue(Pack, kKeyDataDir, ""));
    LanguageFileName = FindLanguageFile(Pack);
    if (LanguageFileName.empty()) {
        Application.ShowMessage("Language file not found!", MB_OK);
        const std::string folder = Pack.Folder + AddBackslash(Pack.DataDir);
        Log(SetupIniReadLine(setupIni, Pack.SetupIni.Count(), RemoveBackslash(Pack.DataDir),
                             IsUtf16(Pack.SetupIni)));
        Log(LanguageFileSearchLine(folder + "*.lang", DirectoryExists(RemoveBackslash(folder))));
        return false;
    }
    // A file that gives nothing (unreadable, empty, garbage, cut short) would install a
    // language the host cannot show.
    const bool read = Pack.LanguageFile.LoadFromFile(LanguageFileName);
    if (!read || (Pack.LanguageFile.LanguageName.empty() && Pack.LanguageFile.Count() == 0)) {
        Application.ShowMessage(TranslateRow(Pack, kRowLanguageFileDamaged), MB_OK | MB_ICONERROR);
        Log(read ? LanguageFileEmptyLine(LanguageFileName)
                 : LanguageFileUnreadLine(LanguageFileName));
        return false;
    }
    // The texts it has are usable, so the wizard goes on; the log says why some are English.
    if (Pack.LanguageFile.CutShort)
        Log(LanguageFileCutShortLine(LanguageFileName));
    return true;
}
