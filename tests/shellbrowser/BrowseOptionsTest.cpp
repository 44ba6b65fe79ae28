/*
 * Checks the one-byte option set and how it maps onto shell browse flags. Each of the seven
 * options takes its own bit. BrowseFlags keeps bits 0 to 3 and shifts bits 4 to 6 up by eight.
 * SpecialFolderOf gives a CSIDL number for each domain except the desktop.
 */
#include "shellbrowser/BrowseOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowseFlags, KeepsLowBitsAndMovesBits4To6To12To14) {
    // Every one of the 128 combinations of the seven options is built bit by bit. For example,
    // Byte 0x53 keeps 0x03 in place and moves 0x50 up to 0x5000, so the expected flags are 0x5003.
    for (unsigned Byte = 0; Byte < 128; ++Byte) {
        TBrowseOptionSet Set;
        for (unsigned Bit = 0; Bit < 7; ++Bit)
            if (Byte & (1u << Bit))
                Set.Include(static_cast<TBrowseOptions>(Bit));
        // Option N must land in bit N, so Bits equals the byte that chose the options.
        ASSERT_EQ(Set.Bits(), Byte);
        ASSERT_EQ(BrowseFlags(Set), (Byte & 0x0Fu) | ((Byte & 0x70u) << 8)) << Byte;
    }
}

TEST(TBrowseOptionSet, HoldsEachOptionInItsOwnBit) {
    TBrowseOptionSet Set{TBrowseOptions::FileSystemDirsOnly, TBrowseOptions::BrowseFiles};
    EXPECT_EQ(Set.Bits(), 0x41);
    EXPECT_TRUE(Set.Contains(TBrowseOptions::BrowseFiles));
    EXPECT_FALSE(Set.Contains(TBrowseOptions::IncludeStatusText));
    Set.Exclude(TBrowseOptions::FileSystemDirsOnly).Include(TBrowseOptions::IncludeStatusText);
    EXPECT_EQ(Set.Bits(), 0x44);
    EXPECT_EQ(sizeof(TBrowseOptionSet), 1u);
}

TEST(SpecialFolderOf, GivesTheCsidlOfEachDomain) {
    const std::pair<TShellDomain, int> Table[] = {
        {TShellDomain::sdPrograms, 2},    {TShellDomain::sdControlPanel, 3},
        {TShellDomain::sdPrinters, 4},    {TShellDomain::sdMyDocuments, 5},
        {TShellDomain::sdFavorites, 6},   {TShellDomain::sdStartup, 7},
        {TShellDomain::sdRecent, 8},      {TShellDomain::sdSendTo, 9},
        {TShellDomain::sdRecycleBin, 10}, {TShellDomain::sdStartMenu, 11},
        {TShellDomain::sdDrives, 17},     {TShellDomain::sdNetwork, 18},
        {TShellDomain::sdNetHood, 19},    {TShellDomain::sdFonts, 20},
    };
    // sdDesktop yields an empty optional rather than a number.
    EXPECT_EQ(SpecialFolderOf(TShellDomain::sdDesktop), std::nullopt);
    for (auto [Domain, Csidl] : Table)
        EXPECT_EQ(SpecialFolderOf(Domain), Csidl) << static_cast<int>(Domain);
}

} // namespace
