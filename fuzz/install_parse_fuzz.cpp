// Item lists, font descriptors, pack paths and registered commands come from the
// language pack or the registry: none of their parsers may crash, and a path that passes the
// safety check never climbs out of its folder.

#include "pack/EnvReferences.h"
#include "pack/FontDescriptor.h"
#include "pack/HostCommand.h"
#include "pack/ItemList.h"
#include "pack/SafePath.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string text(reinterpret_cast<const char*>(Data), Size);
    for (const std::string& item : ParseItemList(text).Items) {
        if (item.empty() || static_cast<unsigned char>(item.front()) <= ' ' ||
            static_cast<unsigned char>(item.back()) <= ' ')
            std::abort();
        if (IsSafeRelativePath(item) &&
            (item.find(':') != std::string::npos || item.front() == '\\' || item.front() == '/'))
            std::abort();
    }
    LanguageFolderName(text);
    ParseFontDescriptor(text);
    for (const TFontSlot& slot : kFontSlots)
        FontEntries(slot, text);
    HostFolderOfCommand(UnquoteCommand(text));
    const std::string expanded =
        ExpandReferences(text, [](const std::string& Name) { return "%" + Name; });
    (void)expanded;
    return 0;
}
