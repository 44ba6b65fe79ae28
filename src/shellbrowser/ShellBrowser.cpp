#include "shellbrowser/ShellBrowser.h"

#include "shellbrowser/BrowseTitle.h"
#include "shellbrowser/PathShortening.h"

#include <utility>

namespace {

constexpr int StatusControlId = 14147; // the dialog's status line

// COM for the calling thread while the dialog is open; balanced only when this call took it.
class TComScope {
  public:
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

struct TMallocRelease {
    void operator()(IMalloc* Malloc) const { Malloc->Release(); }
};

std::string PathOf(LPCITEMIDLIST Item) {
    char Buffer[MAX_PATH] = {};
    if (Item == nullptr || !SHGetPathFromIDListA(Item, Buffer))
        return {};
    return Buffer;
}

// A screen DC with a font selected, restored and released on leaving.
class TMeasureDC {
  public:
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
    const std::string Title = TranslateBrowseTitle(LanguageFile, LabelTitle);
    TComScope Com;
    IMalloc* RawMalloc = nullptr;
    if (FAILED(SHGetMalloc(&RawMalloc)) || RawMalloc == nullptr)
        return false;
    const std::unique_ptr<IMalloc, TMallocRelease> Malloc(RawMalloc);

    const TItemPtr Root = GetRootItem();
    BROWSEINFOA Info{};
    Info.hwndOwner = Owner;
    Info.pidlRoot = Root.get();
    Info.pszDisplayName = nullptr;
    Info.lpszTitle = Title.c_str();
    Info.ulFlags = GetBrowseFlags();
    Info.lpfn = BrowseCallback;
    Info.lParam = reinterpret_cast<LPARAM>(this);

    FCallbackError = nullptr;
    LPITEMIDLIST Item = SHBrowseForFolderA(&Info);
    if (FCallbackError) {
        if (Item != nullptr)
            Malloc->Free(Item);
        std::rethrow_exception(std::exchange(FCallbackError, nullptr));
    }
    if (Item == nullptr) {
        FFolderPath.clear();
        return false;
    }
    FFolderPath = PathOf(Item);
    FImageIndex = Info.iImage;
    Malloc->Free(Item);
    return !FFolderPath.empty();
}

TShellBrowser::TItemPtr TShellBrowser::GetRootItem() const {
    const std::optional<int> Folder = SpecialFolderOf(Domain);
    if (!Folder)
        return nullptr;
    LPITEMIDLIST Item = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(Owner, *Folder, &Item)))
        return nullptr;
    return TItemPtr(Item);
}

int CALLBACK TShellBrowser::BrowseCallback(HWND Dialog, UINT Message, LPARAM Param, LPARAM Data) {
    auto& Self = *reinterpret_cast<TShellBrowser*>(Data);
    // Exceptions must not unwind through the shell's frames: keep the first, close the dialog
    // and let Execute rethrow it.
    try {
        if (!Self.FCallbackError)
            Self.OnBrowseMessage(Dialog, Message, Param);
    } catch (...) {
        Self.FCallbackError = std::current_exception();
        PostMessageA(Dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    return 0;
}

void TShellBrowser::OnBrowseMessage(HWND Dialog, UINT Message, LPARAM Param) {
    const std::string Title = TranslateBrowseTitle(LanguageFile, WindowTitle);
    switch (Message) {
    case BFFM_INITIALIZED:
        if (Centred)
            CenterWindow(Dialog);
        if (!Title.empty())
            SetWindowTextA(Dialog, Title.c_str());
        if (!StartDirectory.empty())
            SendMessageA(Dialog, BFFM_SETSELECTIONA, TRUE,
                         reinterpret_cast<LPARAM>(StartDirectory.c_str()));
        break;
    case BFFM_SELCHANGED: {
        bool Accept = true;
        std::string NewFolder = PathOf(reinterpret_cast<LPCITEMIDLIST>(Param));
        if (OnSelectionChanged)
            OnSelectionChanged(*this, NewFolder, Accept);
        SetStatusText(Dialog, NewFolder);
        SendMessageA(Dialog, BFFM_ENABLEOK, 0, Accept ? TRUE : FALSE);
        break;
    }
    default:
        break;
    }
}

void TShellBrowser::SetStatusText(HWND Dialog, std::string Text) const {
    if (!Options.Contains(TBrowseOptions::IncludeStatusText))
        return;
    const HWND Status = GetDlgItem(Dialog, StatusControlId);
    // The control's own visibility: the first selection arrives before the dialog is shown,
    // when IsWindowVisible would call every control hidden.
    if (Status != nullptr && (GetWindowLongA(Status, GWL_STYLE) & WS_VISIBLE) != 0) {
        RECT Rect{};
        GetWindowRect(Status, &Rect);
        Text = ShortenPath(Text, Rect.right - Rect.left,
                           [this](const std::string& S) { return TextWidth(S); });
    }
    SendMessageA(Dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(Text.c_str()));
}

int TShellBrowser::TextWidth(const std::string& Text) const {
    const TMeasureDC DC(Font != nullptr ? Font
                                        : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    SIZE Size{};
    if (DC.Handle() == nullptr ||
        !GetTextExtentPoint32A(DC.Handle(), Text.c_str(), static_cast<int>(Text.size()), &Size))
        return 0;
    return Size.cx;
}

void TShellBrowser::CenterWindow(HWND Window) {
    RECT Rect{};
    GetWindowRect(Window, &Rect);
    // Integer division rounds toward zero, also for a window larger than the screen.
    const int X = (GetSystemMetrics(SM_CXSCREEN) - (Rect.right - Rect.left)) / 2;
    const int Y = (GetSystemMetrics(SM_CYSCREEN) - (Rect.bottom - Rect.top)) / 2;
    SetWindowPos(Window, nullptr, X, Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
