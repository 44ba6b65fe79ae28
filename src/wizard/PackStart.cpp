#include "wizard/PackStart.h"

#include "common/Paths.h"
#include "install/AppPaths.h"
#include "pack/SetupKeys.h"
#include "ui/Application.h"

#include <exception>

bool LoadPack(TPack& Pack, std::string& LanguageFileName) {
    Pack.Folder = AppDir();
    try {
        Pack.SetupIni.LoadFromFile(Pack.Folder + "setup.ini");
    } catch (const std::exception& E) {
        Application.ShowException(E);
        return false;
    }
    Pack.DataDir = AddBackslash(GetSetupValue(Pack, kKeyDataDir, ""));
    LanguageFileName = FindLanguageFile(Pack);
    if (LanguageFileName.empty()) {
        Application.ShowMessage("Language file not found!", MB_OK);
        return false;
    }
    Pack.LanguageFile.LoadFromFile(LanguageFileName); // an unreadable file leaves it empty
    return true;
}
