#pragma once
// The root folders and the options of the folder dialog, with the shell values they stand for.

#include <cstdint>
#include <initializer_list>
#include <optional>

// The root of the folder tree, in ordinal order.
enum class TShellDomain : std::uint8_t {
    sdDesktop,
    sdPrograms,
    sdControlPanel,
    sdPrinters,
    sdMyDocuments,
    sdFavorites,
    sdStartup,
    sdRecent,
    sdSendTo,
    sdRecycleBin,
    sdStartMenu,
    sdDrives,
    sdNetwork,
    sdNetHood,
    sdFonts,
};

// The shell special folder (CSIDL) at the root of the tree; none for sdDesktop, whose root is
// the dialog's default.
std::optional<int> SpecialFolderOf(TShellDomain Domain);

// The options of the dialog, in ordinal order (0 to 6).
enum class TBrowseOptions : std::uint8_t {
    FileSystemDirsOnly,
    DontGoBelowDomain,
    IncludeStatusText,
    ReturnSFAncestors,
    BrowseComputers,
    BrowsePrinters,
    BrowseFiles,
};

// A set of options held in one byte: bit n stands for the option of ordinal n.
class TBrowseOptionSet {
  public:
    constexpr TBrowseOptionSet() = default;
    constexpr TBrowseOptionSet(std::initializer_list<TBrowseOptions> Options) {
        for (TBrowseOptions O : Options)
            FBits |= Bit(O);
    }

    constexpr bool Contains(TBrowseOptions O) const { return (FBits & Bit(O)) != 0; }
    constexpr TBrowseOptionSet& Include(TBrowseOptions O) {
        FBits |= Bit(O);
        return *this;
    }
    constexpr TBrowseOptionSet& Exclude(TBrowseOptions O) {
        FBits &= static_cast<std::uint8_t>(~Bit(O));
        return *this;
    }
    constexpr std::uint8_t Bits() const { return FBits; }
    constexpr bool operator==(TBrowseOptionSet Other) const { return FBits == Other.FBits; }
    constexpr bool operator!=(TBrowseOptionSet Other) const { return FBits != Other.FBits; }

  private:
    static constexpr std::uint8_t Bit(TBrowseOptions O) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(O));
    }
    std::uint8_t FBits = 0;
};

// The OR of the browse flags of the options in the set: bits 0 to 3 of the set's byte stay
// where they are, bits 4 to 6 move to bits 12 to 14.
std::uint32_t BrowseFlags(TBrowseOptionSet Options);
