/*
 * Shows the shell's folder dialog and reports the folder chosen. Execute fills BROWSEINFOA with
 * the root from GetRootItem, the flags from GetBrowseFlags and BrowseCallback, with this object as
 * its data. The shell calls BrowseCallback, which passes each message to OnBrowseMessage. That
 * method centres the dialog, sets its caption and start folder, and on each selection change asks
 * OnSelectionChanged, updates the status line and enables or disables OK. An exception in the
 * callback is kept in FCallbackError and thrown again by Execute once the dialog has returned.
 */
#include "shellbrowser/ShellBrowser.h"

#include "shellbrowser/BrowseTitle.h"
#include "shellbrowser/PathShortening.h"

#include <utility>

namespace {

constexpr int kStatusControlId = 14147; // the dialog's status line

// COM for the calling thread while the dialog is open; balanced only when this call took it.
class TComScope {
  public:
    // SUCCEEDED holds for both S_OK and S_FALSE, each of which needs a balancing CoUninitialize. A
    // thread already in another apartment model fails here and is left alone.
    TComScope() : FInitialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComScope() {
        if (FInitialised)
            CoUninitialize();
    }
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;

  private:
    bool FInitialised;
};

// Releases the shell allocator on every way out of Execute, including the rethrow.
struct TMallocRelease {
    void operator()(IMalloc* Malloc) const { Malloc->Release(); }
};

// Gives an empty string for a null item and for an item with no file system path. Execute then
// reports failure.
std::string PathOf(LPCITEMIDLIST Item) {
    char buffer[MAX_PATH] = {};
    if (Item == nullptr || !SHGetPathFromIDListA(Item, buffer))
        return {};
    return buffer;
}

// A screen DC with a font selected, restored and released on leaving.
class TMeasureDC {
  public:
    // If GetDC fails, no font is selected, the destructor does nothing, and TextWidth gives 0.
    explicit TMeasureDC(HFONT Font) : FDC(GetDC(nullptr)) {
        if (FDC != nullptr)
            FOldFont = SelectObject(FDC, Font);
    }
    ~TMeasureDC() {
        if (FDC != nullptr) {
            SelectObject(FDC, FOldFont);
            ReleaseDC(nullptr, FDC);
        }
    }
    TMeasureDC(const TMeasureDC&) = delete;
    TMeasureDC& operator=(const TMeasureDC&) = delete;
    HDC Handle() const { return FDC; }

  private:
    HDC FDC;
    HGDIOBJ FOldFont = nullptr;
};

} // namespace

bool TShellBrowser::Execute() {
    // lpszTitle points into this string, so it must live until SHBrowseForFolderA returns.
    const std::string title = TranslateBrowseTitle(LanguageFile, LabelTitle);
    TComScope com;
    IMalloc* rawMalloc = nullptr;
    if (FAILED(SHGetMalloc(&rawMalloc)) || rawMalloc == nullptr)
        return false;
    const std::unique_ptr<IMalloc, TMallocRelease> shellMalloc(rawMalloc);

    // A null root, for sdDesktop or a failed lookup, leaves the dialog at its default root. root
    // stays alive until the end of Execute.
    const TItemPtr root = GetRootItem();
    BROWSEINFOA info{};
    info.hwndOwner = Owner;
    info.pidlRoot = root.get();
    info.pszDisplayName = nullptr;
    info.lpszTitle = title.c_str();
    info.ulFlags = GetBrowseFlags();
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(this);

    // Cleared here so that BrowseCallback passes on messages from the start.
    FCallbackError = nullptr;
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (FCallbackError) {
        // The item is freed before the rethrow so that it is not lost.
        if (item != nullptr)
            shellMalloc->Free(item);
        std::rethrow_exception(std::exchange(FCallbackError, nullptr));
    }
    if (item == nullptr) {
        FFolderPath.clear();
        return false;
    }
    // FImageIndex is set even when the path is empty and Execute returns false.
    FFolderPath = PathOf(item);
    FImageIndex = info.iImage;
    shellMalloc->Free(item);
    return !FFolderPath.empty();
}

TShellBrowser::TItemPtr TShellBrowser::GetRootItem() const {
    const std::optional<int> folder = SpecialFolderOf(Domain);
    if (!folder)
        return nullptr;
    LPITEMIDLIST item = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(Owner, *folder, &item)))
        return nullptr;
    return TItemPtr(item);
}

int CALLBACK TShellBrowser::BrowseCallback(HWND Dialog, UINT Message, LPARAM Param, LPARAM Data) {
    auto& self = *reinterpret_cast<TShellBrowser*>(Data);
    // Exceptions must not unwind through the shell's frames: keep the first, close the dialog
    // and let Execute rethrow it.
    try {
        // After the first exception, later messages go unhandled until the dialog closes.
        if (!self.FCallbackError)
            self.OnBrowseMessage(Dialog, Message, Param);
    } catch (...) {
        self.FCallbackError = std::current_exception();
        // Posted rather than sent, so the dialog handles the cancel only after this callback has
        // returned to the shell.
        PostMessageA(Dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    return 0;
}

void TShellBrowser::OnBrowseMessage(HWND Dialog, UINT Message, LPARAM Param) {
    const std::string title = TranslateBrowseTitle(LanguageFile, WindowTitle);
    switch (Message) {
    case BFFM_INITIALIZED:
        if (Centred)
            CenterWindow(Dialog);
        // An empty title leaves the shell's own caption.
        if (!title.empty())
            SetWindowTextA(Dialog, title.c_str());
        // With TRUE as wParam, the shell reads lParam as a path string rather than an item list.
        if (!StartDirectory.empty())
            SendMessageA(Dialog, BFFM_SETSELECTIONA, TRUE,
                         reinterpret_cast<LPARAM>(StartDirectory.c_str()));
        break;
    case BFFM_SELCHANGED: {
        bool accept = true;
        std::string newFolder = PathOf(reinterpret_cast<LPCITEMIDLIST>(Param));
        // With no handler, OK is enabled for every selection, even one with no file system path.
        if (OnSelectionChanged)
            OnSelectionChanged(*this, newFolder, accept);
        SetStatusText(Dialog, newFolder);
        SendMessageA(Dialog, BFFM_ENABLEOK, 0, accept ? TRUE : FALSE);
        break;
    }
    default:
        break;
    }
}

// Text is taken by value because it is shortened in place before it is sent.
void TShellBrowser::SetStatusText(HWND Dialog, std::string Text) const {
    if (!Options.Contains(TBrowseOptions::IncludeStatusText))
        return;
    const HWND status = GetDlgItem(Dialog, kStatusControlId);
    // The control's own visibility: the first selection arrives before the dialog is shown,
    // when IsWindowVisible would call every control hidden.
    if (status != nullptr && (GetWindowLongA(status, GWL_STYLE) & WS_VISIBLE) != 0) {
        RECT rect{};
        GetWindowRect(status, &rect);
        Text = ShortenPath(Text, rect.right - rect.left,
                           [this](const std::string& S) { return TextWidth(S); });
    }
    SendMessageA(Dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(Text.c_str()));
}

int TShellBrowser::TextWidth(const std::string& Text) const {
    // A null Font means the stock GUI font. A width of 0 on failure makes any text count as
    // fitting.
    const TMeasureDC dc(Font != nullptr ? Font
                                        : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    SIZE size{};
    if (dc.Handle() == nullptr ||
        !GetTextExtentPoint32A(dc.Handle(), Text.c_str(), static_cast<int>(Text.size()), &size))
        return 0;
    return size.cx;
}

void TShellBrowser::CenterWindow(HWND Window) {
    RECT rect{};
    GetWindowRect(Window, &rect);
    // Integer division rounds toward zero, also for a window larger than the screen.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2;
    SetWindowPos(Window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
