/*
 * Looks up a setup.ini entry by key and returns it as ANSI text.
 */
#include "pack/SetupKeys.h"

std::string GetSetupValue(const TPack& Pack, const std::string& Key, const std::string& Default) {
    return VarToAnsi(Pack.SetupIni.ReadEntry(Key, TVariant(Default)));
}
