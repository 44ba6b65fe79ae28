/*
 * Builds a TINIStringList from text and copies its lines back into a vector, so a test can set up
 * a list and compare all of its contents in one step.
 */
#pragma once
// Small helpers shared by the INI store's tests.

#include "inistore/INIStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline TINIStringList ListOf(const std::string& Text) {
    TINIStringList list;
    list.SetText(Text);
    return list;
}

inline std::vector<std::string> LinesOf(const TINIStringList& List) {
    std::vector<std::string> lines;
    for (int i = 0; i < List.Count(); ++i)
        lines.push_back(List[i]);
    return lines;
}
