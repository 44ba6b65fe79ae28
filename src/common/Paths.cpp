/*
 * Splits and joins backslash-separated paths by string search alone, without touching the file
 * system.
 */
#include "common/Paths.h"

std::string AddBackslash(const std::string& Path) {
    if (Path.empty() || Path.back() == '\\')
        return Path;
    return Path + '\\';
}

std::string RemoveBackslash(const std::string& Path) {
    if (!Path.empty() && Path.back() == '\\')
        return Path.substr(0, Path.size() - 1);
    return Path;
}

std::string ExtractFilePath(const std::string& Path) {
    // "C:\dir\x.ini" gives "C:\dir\"; "C:x" gives "C:".
    const auto pos = Path.find_last_of("\\:");
    return pos == std::string::npos ? std::string() : Path.substr(0, pos + 1);
}

std::string ExtractFileName(const std::string& Path) {
    const auto pos = Path.find_last_of("\\/:");
    return pos == std::string::npos ? Path : Path.substr(pos + 1);
}

std::string ExtractFileExt(const std::string& Path) {
    const std::string name = ExtractFileName(Path);
    // Taken from the name part only, so "C:\a.b\file" gives an empty result and "x.tar.gz" gives
    // ".gz".
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}
