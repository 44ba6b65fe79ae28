/*
 * Turns ReplaceWholeFile's ESetupError into false and a message naming the file.
 */
#include "AtomicFile.h"

#include "common/SetupError.h"
#include "inistore/FileAccess.h"

bool WriteFileAtomically(const std::string& Name, std::string_view Bytes, std::string& Error) {
    try {
        ReplaceWholeFile(Name, Bytes);
        return true;
    } catch (const ESetupError& E) {
        Error = "cannot write \"" + Name + "\": " + E.what();
        return false;
    }
}
