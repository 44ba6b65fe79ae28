#pragma once
// The progress log as a file (/LOG): the lines of the wizard's progress page in UTF-8, each
// ending in CR LF, written when they reach the log so that a killed run leaves them behind.

#include <memory>
#include <string>

class THandle;

class TLogFile {
  public:
    TLogFile();
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    // Creates (or empties) FileName; others may read it meanwhile. Throws ESetupError naming
    // the file and the system's reason.
    void Open(const std::string& FileName);
    bool IsOpen() const;
    // Appends Text (ANSI code page) as the progress log does: as a new line, or with SameLine
    // to the last line. Line breaks inside Text start further lines. Nothing when not open;
    // a failed write is passed over, the installation goes on.
    void Add(const std::string& Text, bool SameLine);

  private:
    std::unique_ptr<THandle> FFile; // none until Open
    bool FHasLine = false;
    bool FOnlyEmptyLine = false; // the file holds one empty line
};
