// Arbitrary bytes as a PO file and as a language file: the PO reader, its writer, and the round
// trip of a language file through a PO file. Failures must be the documented exceptions, a
// written PO file must read back as the entries it was written from, and a language file
// exported and imported with itself as the template must come back byte for byte.

#include "common/CodePageTables.h"
#include "po/PascalFormat.h"
#include "po/PoFile.h"
#include "po/PoMapping.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
const std::string kTemplate =
    ":Deutsch\r\n:Anna\r\n:\r\n:\r\n:\r\n:Tahoma,8,0,0\r\n:\r\n:\r\n:\r\n"
    ":\r\n:Description\r\n||0100010000010000010000\r\nF\r\nC\r\nS\r\nT\r\n"
    "||0100010000020000000000\r\nF\r\nC\r\nA\r\nB\r\n";

void Check(bool Condition) {
    if (!Condition)
        std::abort();
}

void ReadAndWrite(const std::string& Input) {
    std::vector<TPoEntry> entries;
    try {
        entries = ReadPo(Input);
    } catch (const EPoError& E) {
        Check(E.Line >= 1);
        return;
    }
    const std::vector<TPoEntry> back = ReadPo(WritePo(entries));
    Check(back.size() == entries.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        const TPoEntry &a = entries[i], &b = back[i];
        Check(a.HasContext == b.HasContext && a.Context == b.Context && a.Id == b.Id &&
              a.HasPlural == b.HasPlural && a.IdPlural == b.IdPlural && a.Strings == b.Strings &&
              a.IsFuzzy() == b.IsFuzzy());
    }
}

void RoundTrip(const std::string& Input) {
    TPoExportOptions options;
    options.CodePage = 1252; // defines every byte, so the export cannot fail
    const TPoExport exported = ExportPo(Input, options);
    const TPoImport imported = ImportPo(exported.Po, Input, 1252);
    Check(imported.LanguageBytes == Input);
    Check(imported.Warnings.empty());
}

// Vietnamese written precomposed converts to code page 1258 and reads back as the same bytes;
// the format check takes any text.
void CodePageAndFormats(const std::string& Input) {
    std::string bytes;
    try {
        bytes = Utf8ToCodePage(Input, 1258);
    } catch (const ECodePageError&) {
        bytes.clear();
    }
    if (!bytes.empty())
        Check(Utf8ToCodePage(CodePageToUtf8(bytes, 1258), 1258) == bytes);
    const std::size_t half = Input.size() / 2;
    PascalFormatMismatch(Input.substr(0, half), Input.substr(half));
}

void Import(const std::string& Input) {
    try {
        ImportPo(Input, kTemplate, 0);
    } catch (const ESetupError&) {
        // EPoError for the PO file, ESetupError for a code page that it asks for
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string input(reinterpret_cast<const char*>(Data), Size);
    ReadAndWrite(input);
    RoundTrip(input);
    CodePageAndFormats(input);
    Import(input);
    return 0;
}
