#include "shellbrowser/BrowseOptions.h"

namespace {

// The shell's CSIDL values, by TShellDomain ordinal; 0 marks the desktop's "no root".
constexpr int kSpecialFolders[] = {
    0,  // sdDesktop
    2,  // sdPrograms: CSIDL_PROGRAMS
    3,  // sdControlPanel: CSIDL_CONTROLS
    4,  // sdPrinters: CSIDL_PRINTERS
    5,  // sdMyDocuments: CSIDL_PERSONAL
    6,  // sdFavorites: CSIDL_FAVORITES
    7,  // sdStartup: CSIDL_STARTUP
    8,  // sdRecent: CSIDL_RECENT
    9,  // sdSendTo: CSIDL_SENDTO
    10, // sdRecycleBin: CSIDL_BITBUCKET
    11, // sdStartMenu: CSIDL_STARTMENU
    17, // sdDrives: CSIDL_DRIVES
    18, // sdNetwork: CSIDL_NETWORK
    19, // sdNetHood: CSIDL_NETHOOD
    20, // sdFonts: CSIDL_FONTS
};

// The shell's BIF_ values, by TBrowseOptions ordinal.
constexpr std::uint32_t kFlags[] = {
    0x0001, // FileSystemDirsOnly: BIF_RETURNONLYFSDIRS
    0x0002, // DontGoBelowDomain: BIF_DONTGOBELOWDOMAIN
    0x0004, // IncludeStatusText: BIF_STATUSTEXT
    0x0008, // ReturnSFAncestors: BIF_RETURNFSANCESTORS
    0x1000, // BrowseComputers: BIF_BROWSEFORCOMPUTER
    0x2000, // BrowsePrinters: BIF_BROWSEFORPRINTER
    0x4000, // BrowseFiles: BIF_BROWSEINCLUDEFILES
};

} // namespace

std::optional<int> SpecialFolderOf(TShellDomain Domain) {
    if (Domain == TShellDomain::sdDesktop)
        return std::nullopt;
    return kSpecialFolders[static_cast<unsigned>(Domain)];
}

std::uint32_t BrowseFlags(TBrowseOptionSet Options) {
    std::uint32_t result = 0;
    for (unsigned i = 0; i < sizeof kFlags / sizeof kFlags[0]; ++i)
        if (Options.Contains(static_cast<TBrowseOptions>(i)))
            result |= kFlags[i];
    return result;
}
