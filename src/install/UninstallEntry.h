#pragma once
// The pack's entry in the system's list of installed programs (Apps & features), and what its
// command needs: a copy of Setup.exe with the pack's texts inside the run's record, so that
// /UNDO works, and speaks the pack's language, after the pack itself is gone.
//
// One entry per host folder, named after it, under the key
// Software\Microsoft\Windows\CurrentVersion\Uninstall of HKEY_LOCAL_MACHINE when the run is
// elevated and the host folder is shared by all users and protected from them (it lies in the
// system's program folders), else of HKEY_CURRENT_USER.

#include "pack/Pack.h"

#include <cstdint>
#include <string>

// The name of the host folder's key below the Uninstall key.
std::string UninstallKeyName(const std::string& HostDir);

// The command line that takes the last run into HostDir back through the record's program:
// Program /UNDO "/DIR=HostDir", with /VERYSILENT added when Quiet.
std::string UninstallCommand(const std::string& Program, const std::string& HostDir, bool Quiet);

// The program that a finished run keeps in its record.
struct TKeptProgram {
    std::string Path;        // the running Setup.exe; empty: none is kept
    std::uint64_t Bytes = 0; // its first bytes, the image without a bundle's pack; 0: all
    // Where the image's entry of the certificate table lies (0: none): a signature covered the
    // pack that the copy lacks, so the entry is cleared.
    std::uint64_t CertificateEntry = 0;
};

// Copies into the record of HostDir what /UNDO needs: the program as Setup.exe, the pack's
// setup.ini (its DataDir entries emptied) and its language file beside it. Gives the path of
// the program's copy. Throws ESetupError naming the file and the system's reason.
std::string KeepUndoProgram(const TPack& Pack, const TKeptProgram& Program,
                            const std::string& HostDir);

// True when Program is the copy that KeepUndoProgram keeps in the record of HostDir.
bool IsUndoProgramOf(const std::string& Program, const std::string& HostDir);

// What the entry says.
struct TUninstallEntry {
    std::string HostDir;
    std::string DisplayName; // the wizard's caption: title and language
    std::string Publisher;   // the author panel's text
    std::string Program;     // the record's copy of Setup.exe
    std::uint64_t Bytes = 0; // what the run put into the host folder
};

// Writes the host folder's entry, replacing one there was. Throws ESetupError naming the key and
// the system's reason.
void RegisterUninstallEntry(const TUninstallEntry& Entry);

// Removes the entry of HostDir from both lists where it is; an entry that cannot be removed
// stays.
void RemoveUninstallEntry(const std::string& HostDir);
