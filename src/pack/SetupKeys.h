#pragma once
// The keys of setup.ini that the wizard and the installation read, and the lookup of a value.

#include "pack/Pack.h"

#include <string>

constexpr const char* kKeyDataDir = "DataDir";
constexpr const char* kKeyTitle = "Title";
// The title that the wizard shows without a Title entry.
constexpr const char* kDefaultTitle = "Tessaly language pack";
constexpr const char* kKeyFiles = "Files";
constexpr const char* kKeyLangFiles = "LangFiles";
constexpr const char* kKeyManual = "Manual";
constexpr const char* kKeyTemplates = "Templates";
constexpr const char* kKeyReports = "Reports";
constexpr const char* kKeyPreferences = "Preferences";

// The value of the first entry named Key (letter case included) anywhere in the pack's
// setup.ini, a UTF-8 value converted to the ANSI code page; Default when there is none.
std::string GetSetupValue(const TPack& Pack, const std::string& Key, const std::string& Default);
