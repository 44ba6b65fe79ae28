#pragma once
// Where a run finds its pack: the program's own folder, or, for a bundle, the temporary folder
// that the pack inside the program is extracted into.

#include "packfolder/TempPackFolder.h"

#include <memory>
#include <string>

struct TPackLocation {
    std::string Folder;                         // ending in a backslash
    std::unique_ptr<TTempPackFolder> Extracted; // the extracted pack goes with it
};

// First removes the pack folders of killed runs. When the program file Program carries a pack,
// extracts it into a new temporary folder, each path and digest checked; else takes the
// program's folder, unless that holds nothing but the program (Setup.exe taken alone out of a
// zip file). False after showing why there is no pack: a damaged pack, one that cannot be
// written, or a program alone; nothing extracted is left then.
bool FindPack(const std::string& Program, TPackLocation& Location);
