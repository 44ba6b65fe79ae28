/*
 * Parses the pack's item lists. An optional key before the first "=" chooses between folders and
 * files. The rest is split at commas, with quoted parts, then trimmed. LanguageFolderName derives
 * a folder name from a language file name.
 */
#include "pack/ItemList.h"

#include "common/Paths.h"
#include "common/Text.h"

namespace {
std::vector<std::string> SplitCommaList(const std::string& List) {
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (true) {
        std::string item;
        if (pos < List.size() && List[pos] == '"') {
            ++pos;
            while (pos < List.size()) {
                if (List[pos] == '"') {
                    if (pos + 1 < List.size() && List[pos + 1] == '"') {
                        item += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                item += List[pos++];
            }
        }
        // Text after a quoted part, up to the next comma, is appended: "\"a,b\"c,d" gives the
        // items a,bc and d.
        const std::size_t comma = List.find(',', pos);
        const std::size_t end = comma == std::string::npos ? List.size() : comma;
        item.append(List, pos, end - pos);
        items.push_back(std::move(item));
        if (comma == std::string::npos)
            return items;
        pos = comma + 1;
    }
}
} // namespace

TItemList ParseItemList(const std::string& Text) {
    TItemList result;
    std::string list = Text;
    const std::size_t equals = Text.find('=');
    if (equals != std::string::npos) {
        const std::string key = UpperAscii(Trim(std::string_view(Text).substr(0, equals)));
        result.Folders = key == "DIR" || key == "DIRECTORY";
        list = Trim(std::string_view(Text).substr(equals + 1));
    }
    if (list.empty())
        return result;
    for (const std::string& raw : SplitCommaList(list)) {
        std::string item = Trim(raw);
        if (!item.empty())
            result.Items.push_back(std::move(item));
    }
    return result;
}

std::string LanguageFolderName(const std::string& LanguageFileName) {
    const std::string name = ExtractFileName(LanguageFileName);
    // For "de.v2.lng" the result is "de"; a name without a dot comes back whole, because npos as
    // the length takes everything.
    return name.substr(0, name.find('.'));
}
