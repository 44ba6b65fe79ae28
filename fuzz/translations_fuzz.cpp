// Arbitrary bytes as a language file: as text, as a ".txt" file and as a scrambled file;
// then both lookups. A load of an existing file must succeed and nothing may crash.

#include "translations/Translations.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
std::string TempName(const char* Extension) {
    return (std::filesystem::temp_directory_path() /
            ("translations_fuzz-" + std::to_string(getpid()) + Extension))
        .string();
}

void WriteFile(const std::string& Name, const std::string& Bytes) {
    std::FILE* file = std::fopen(Name.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(Bytes.data(), 1, Bytes.size(), file);
    std::fclose(file);
}

void Lookups(const TLanguageFile& File, const std::string& Input) {
    const int count = File.Count() < 32 ? File.Count() : 32;
    for (int i = 0; i < count; ++i) {
        const TTranslateItem& item = File.Items(i);
        // An item's own names always find an item with those names.
        const std::string form(item.FormName), component(item.ComponentName);
        const TTranslateItem* found = File.FindItem(form, component);
        if (!found || found->FormName != item.FormName ||
            found->ComponentName != item.ComponentName)
            std::abort();
        (void)File.Translate(form + "." + component);
        (void)File.Translate(component);
        (void)item.DisplayText1();
        (void)item.DisplayText2();
    }
    // Keys made of the input itself: its lines and the whole text.
    std::size_t start = 0;
    for (int n = 0; n < 16 && start <= Input.size(); ++n) {
        const std::size_t end = Input.find('\n', start);
        const std::string key = Input.substr(start, end == std::string::npos ? end : end - start);
        (void)File.Translate(key);
        (void)File.FindItem(key, key);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    (void)File.Translate(Input);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    TLanguageFile file;
    switch (Data[0] % 3) {
    case 0:
        file.LoadFromText(input);
        break;
    case 1:
    case 2: {
        const std::string name = TempName(Data[0] % 3 == 1 ? ".txt" : ".lang");
        WriteFile(name, input);
        if (!file.LoadFromFile(name))
            std::abort();
        std::remove(name.c_str());
        break;
    }
    }
    Lookups(file, input);
    return 0;
}
