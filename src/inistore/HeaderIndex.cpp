/*
 * Keeps the ascending indexes of a list's header lines: Build scans all lines, and Replaced
 * patches the index after Lines has already been spliced.
 */
#include "inistore/HeaderIndex.h"

#include "inistore/EntryReader.h"

#include <algorithm>

using namespace inistore;

void THeaderIndex::Build(const std::vector<std::string>& Lines) {
    FPositions.clear();
    for (std::size_t i = 0; i < Lines.size(); ++i)
        if (IsHeader(Lines[i]))
            FPositions.push_back(static_cast<int>(i));
}

void THeaderIndex::Replaced(const std::vector<std::string>& Lines, int First, int Last, int Added) {
    // Headers before First stay; those of the replaced lines go; those after move along.
    const auto from = std::lower_bound(FPositions.begin(), FPositions.end(), First);
    const auto to = std::lower_bound(from, FPositions.end(), Last);
    // Replacing lines [3, 5) by three lines gives shift 1, so a header at 7 moves to 8.
    const int shift = Added - (Last - First);
    if (shift != 0)
        for (auto p = to; p != FPositions.end(); ++p)
            *p += shift;
    std::vector<int> added;
    for (int i = First; i < First + Added; ++i)
        if (IsHeader(Lines[static_cast<std::size_t>(i)]))
            added.push_back(i);
    if (added.empty() && from == to)
        return;
    // The added headers lie in [First, First+Added), just before the shifted ones, so ascending
    // order holds.
    const auto at = FPositions.erase(from, to);
    FPositions.insert(at, added.begin(), added.end());
}
