#pragma once
// TShellBrowser: the shell's folder selection dialog (SHBrowseForFolderA), with its caption and
// the line above the tree translated through a language file, a status line that shows the
// selected path shortened to fit, and an event that decides item by item whether OK is enabled.

#include "shellbrowser/BrowseOptions.h"

#include <windows.h>

#include <shlobj.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TLanguageFile;

class TShellBrowser {
  public:
    // Called on every change of the selection: NewFolder holds the item's file-system path
    // (empty when it has none) and may be changed for the status line; Accept starts True and
    // decides whether OK can be pressed for this item.
    using TBrowseSelectionChanged =
        std::function<void(TShellBrowser& Sender, std::string& NewFolder, bool& Accept)>;

    struct TItemFree {
        void operator()(ITEMIDLIST* Item) const { CoTaskMemFree(Item); }
    };
    using TItemPtr = std::unique_ptr<ITEMIDLIST, TItemFree>;

    std::string LabelTitle;     // the line above the tree; translated before use
    bool Centred = true;        // centre the dialog on the screen when it opens
    std::string WindowTitle;    // the dialog's caption; translated before use
    std::string StartDirectory; // selected when the dialog opens; empty: the dialog's choice
    TShellDomain Domain = TShellDomain::sdDesktop;
    TBrowseOptionSet Options{TBrowseOptions::FileSystemDirsOnly};
    TBrowseSelectionChanged OnSelectionChanged;
    HWND Owner = nullptr; // the application window: owner of the dialog
    HFONT Font = nullptr; // measures the status line; null: the GUI font
    const TLanguageFile* LanguageFile = nullptr; // translates the titles; null: as they are

    // Results of the last Execute.
    const std::string& FolderPath() const { return FFolderPath; }
    int ImageIndex() const { return FImageIndex; }

    // Shows the dialog modally. True when the user chose an item with a file-system path, which
    // is then in FolderPath (its icon index in ImageIndex). Cancel: False and FolderPath empty;
    // an item without a path: False and FolderPath empty; no shell allocator: False, no dialog,
    // FolderPath unchanged. An exception from OnSelectionChanged closes the dialog and is
    // rethrown here.
    bool Execute();

    // The root of the tree for Domain; null for the desktop and for a folder that cannot be
    // resolved (the tree then starts at the desktop).
    TItemPtr GetRootItem() const;
    // The BIF_ flags of Options.
    UINT GetBrowseFlags() const { return BrowseFlags(Options); }
    // Sends Text to the dialog's status line when Options has IncludeStatusText, shortened to
    // the width of the status control when that control exists and is visible.
    void SetStatusText(HWND Dialog, std::string Text) const;
    // Moves Window to the centre of the primary screen, keeping its size and z-order, without
    // activating it; a window larger than the screen gets negative coordinates.
    static void CenterWindow(HWND Window);

  private:
    static int CALLBACK BrowseCallback(HWND Dialog, UINT Message, LPARAM Param, LPARAM Data);
    void OnBrowseMessage(HWND Dialog, UINT Message, LPARAM Param);
    int TextWidth(const std::string& Text) const;

    std::string FFolderPath;
    int FImageIndex = 0;
    std::exception_ptr FCallbackError; // raised inside the dialog, rethrown by Execute
};
