#pragma once
// The language pack of a run: setup.ini, the pack's folders and its language file. Start-up
// builds it once and hands it to the installation engine, the item copier and the text
// functions; none of them looks anywhere else for it.

#include "inistore/INIStringList.h"
#include "translations/Translations.h"

#include <string>

struct TPack {
    std::string Folder;              // the program's folder, which holds setup.ini; ends in "\"
    std::string DataDir;             // the data folder relative to Folder: ends in "\", or empty
    mutable TINIStringList SetupIni; // never written; a read moves only its cursor
    TLanguageFile LanguageFile;      // its FileName is the language file of the run

    // Every data file of the pack is read from here: Folder followed by DataDir.
    std::string DataFolder() const { return Folder + DataDir; }
};
