#include "wizard/LogFile.h"

#include "common/CodePage.h"
#include "common/FileHandle.h"
#include "common/SetupError.h"
#include "common/Text.h"

#include <windows.h>

#include <vector>

TLogFile::TLogFile() = default;
TLogFile::~TLogFile() = default;

void TLogFile::Open(const std::string& FileName) {
    const HANDLE file = CreateFileA(FileName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw ESetupError("Cannot create file \"" + FileName + "\". " +
                          SysErrorMessage(LastSystemError()));
    FFile = std::make_unique<THandle>(file);
    FHasLine = FOnlyEmptyLine = false;
}

bool TLogFile::IsOpen() const {
    return FFile != nullptr;
}

void TLogFile::Add(const std::string& Text, bool SameLine) {
    if (!IsOpen())
        return;
    const std::vector<std::string> lines = LinePieces(Text);
    // As on the progress page: a log that is empty, or only one empty line, takes the text as
    // its first line; a continued line gets its CR LF again after the new text.
    const bool empty = !FHasLine || FOnlyEmptyLine;
    if (empty && FHasLine)
        SetFilePointer(FFile->Get(), 0, nullptr, FILE_BEGIN);
    else if (!empty && SameLine)
        SetFilePointer(FFile->Get(), -2, nullptr, FILE_END);
    std::string bytes;
    for (const std::string& line : lines)
        bytes += AnsiToUtf8(line) + "\r\n";
    DWORD written = 0;
    // No buffer of our own: once WriteFile returns, the line survives the end of the process.
    WriteFile(FFile->Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    FOnlyEmptyLine = empty && lines.size() == 1 && lines.front().empty();
    FHasLine = true;
}
