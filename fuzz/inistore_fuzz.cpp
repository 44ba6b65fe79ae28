// Loads arbitrary bytes as an INI text, walks and reads it with every kind of default, edits
// it and saves it, checking the round-trip properties of the store. Everything stays in
// memory: a file load is the same SetText after the read, and a save writes Text().
#include "common/Text.h"
#include "inistore/INIStringList.h"
#include "inistore/ValueConversion.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

void Require(bool Condition, const char* What) {
    if (!Condition) {
        std::fprintf(stderr, "property violated: %s\n", What);
        std::abort();
    }
}

std::vector<std::string> Lines(const TINIStringList& List) {
    std::vector<std::string> lines;
    for (int i = 0; i < List.Count(); ++i)
        lines.push_back(List[i]);
    return lines;
}

// A name that survives a save and a reload and that the reader finds as written.
bool CleanKey(const std::string& Key) {
    return !Key.empty() && Key == Trim(Key) && Key.find_first_of("=\r\n") == std::string::npos &&
           Key[0] != '[' && Key[0] != ';';
}
bool CleanSection(const std::string& Section) {
    return Section.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

const TVariant kDefaults[] = {
    std::int8_t{-1},
    std::uint16_t{7},
    std::int32_t{-7},
    std::uint32_t{7},
    std::int64_t{7},
    1.5f,
    2.5,
    TCurrency{3},
    TDateTime{4},
    true,
    false,
    "default"s,
    u"default"s,
    TVarEmpty{},
    TVarNull{},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string bytes(reinterpret_cast<const char*>(Data), Size);
    TINIStringList list;
    list.SetText(bytes);
    Require(Lines(list) == SplitLines(bytes), "load splits like SplitLines");

    // Walk every item; remember the sections and keys for the reads and edits.
    std::vector<std::string> sections{""}, keys;
    std::string key, value;
    int items = 0;
    for (bool more = list.FirstEntry(key, value); more; more = list.NextEntry(key, value)) {
        Require(++items <= list.Count(), "at most one item per line");
        Require(list.FEntryStart >= 0 && list.FEntryStart < list.FCursor &&
                    list.FCursor <= list.Count(),
                "cursor fields stay in the list");
        if (!key.empty() && key[0] == '[') {
            const auto close = key.find(']');
            sections.push_back(key.substr(1, close == std::string::npos ? 0 : close - 1));
        } else {
            keys.push_back(key);
        }
    }
    Require(key.empty() && value.empty(), "the end gives empty Key and Value");

    for (std::size_t k = 0; k < keys.size() && k < 4; ++k)
        for (const auto& fallback : kDefaults) {
            list.ReadEntry(keys[k], fallback);
            list.ReadValue(sections[k % sections.size()], keys[k], fallback);
        }
    for (const auto& section : sections) {
        const auto part = list.ExtractSection(section, false);
        const auto rest = list.ExtractSection(section, true);
        Require(part->Count() <= list.Count() && rest->Count() <= list.Count(),
                "an extract is no longer than the list");
    }

    // An unedited save gives the same lines, and the same bytes for CR LF text without NUL.
    const std::string saved = list.Text();
    bool crlfOnly = bytes.find('\0') == std::string::npos;
    for (std::size_t i = 0; crlfOnly && i < bytes.size(); ++i)
        if (bytes[i] == '\r')
            crlfOnly = i + 1 < bytes.size() && bytes[++i] == '\n';
        else if (bytes[i] == '\n')
            crlfOnly = false;
    crlfOnly = crlfOnly && (bytes.empty() || bytes.size() >= 2) &&
               (bytes.empty() || bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
    if (crlfOnly)
        Require(saved == bytes, "CR LF text without NUL saves byte for byte");
    TINIStringList reloaded;
    reloaded.SetText(saved);
    Require(Lines(reloaded) == Lines(list), "a saved list reloads with the same lines");

    // Write a value taken from the input into a section and key of the input; it reads back.
    const std::string section = sections[Size % sections.size()];
    const std::string name = keys.empty() ? "Language"s : keys[Size % keys.size()];
    const std::string written = bytes.substr(Size / 2, 40);
    list.WriteValue(section, name, written);
    if (CleanKey(name)) {
        std::vector<std::string> parts = SplitLines(written);
        std::string expected = parts.empty() ? "" : parts[0];
        for (std::size_t i = 1; i < parts.size(); ++i)
            expected += "\r\n" + parts[i];
        // The raw value as the reader joins it: orphan continuation lines that stood directly
        // below the header now join the new entry.
        TINIStringList& source = list;
        const auto part = list.ExtractSection(section, false);
        TINIStringList& walked = section.empty() ? source : *part;
        std::string raw;
        bool found = false;
        for (bool more = walked.FirstEntry(key, value); more && !found;
             more = walked.NextEntry(key, value))
            if (key == name) {
                raw = value;
                found = true;
            }
        Require(found && StartsWith(raw, expected) &&
                    (raw.size() == expected.size() || raw.compare(expected.size(), 2, "\r\n") == 0),
                "written value reads back");
        Require(list.ReadValue(section, name, u"missing"s) == ConvertValue(raw, ""s),
                "ReadValue gives the written value converted");
        if (CleanSection(section)) {
            reloaded.SetText(list.Text());
            Require(Lines(reloaded) == Lines(list), "an edited list reloads with the same lines");
        }
        const int count = list.Count();
        Require(list.DeleteKey(section, name), "the written key can be deleted");
        Require(list.Count() < count, "a delete removes lines");
    }
    list.DeleteKey(section, "");
    list.WriteValue(sections.back(), "", written);
    list.AddSection(section);
    return 0;
}
