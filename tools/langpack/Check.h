#pragma once
// langpack check: reads a pack folder the way the wizard and its installation run will, and
// lists what will go wrong before a user finds out.

#include <string>
#include <vector>

enum class TSeverity {
    Error,   // start-up fails, or the installation run counts a failure
    Warning, // the run goes on, but not as the author probably meant
    Info,    // no fault: how far the language file is translated
};

struct TFinding {
    TSeverity Severity;
    std::string Check; // a short stable name: "setup-ini", "item-missing", ...
    std::string Text;  // one line, UTF-8
};

struct TCheckReport {
    std::string LanguageFile; // the name that the wizard picks, or empty
    std::vector<TFinding> Findings;
    int Count(TSeverity Severity) const;
};

// Checks the pack whose setup.ini lies in PackFolder. Names convert from the ANSI code page,
// texts of the language file from CodePage, else the one its fonts imply (as the PO export
// chooses; the ANSI code page where the tables lack that one). Never throws for the pack's
// content.
TCheckReport CheckPack(const std::string& PackFolder, int CodePage = 0);

// "error: text", "warning: text" or "info: text", one line per finding, in UTF-8.
std::string ReportText(const TCheckReport& Report);
// {"languageFile": ..., "errors": n, "warnings": n, "findings": [{"severity", "check", "text"}]}
std::string ReportJson(const TCheckReport& Report);
