/*
 * Gives a control's client area an accessible object. AccessibleObject answers WM_GETOBJECT: it
 * asks the system for its standard object, wraps it in TAccessibleProxy and hands the proxy out
 * through LresultFromObject. For the window itself (CHILDID_SELF) the proxy answers role, name,
 * value, state and default action from the traits and from the window's text and flags. Every
 * other child id, and the remaining IDispatch and IAccessible calls, go to the standard object,
 * except setting a name or value, which is refused. The proxy holds one reference to the standard
 * object and releases it when its own count reaches zero.
 */
#include "ui/Accessible.h"

#include <oleacc.h>

// The interface ids are taken from the header (__uuidof): the import library's IID_IAccessible
// does not resolve to the id's bytes with every toolchain, and its IID_IDispatch brings a table
// of some hundred other ids along.

#include <string>

namespace {
// Converts in two passes in the ANSI code page: the first call measures and the second fills.
// Empty text gives an empty but non-null BSTR, so callers still report S_OK. A null result means
// the allocation failed, and callers map it to E_OUTOFMEMORY.
BSTR AnsiToBstr(const std::string& Text) {
    const int length =
        MultiByteToWideChar(CP_ACP, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0);
    BSTR result = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (result && length > 0)
        MultiByteToWideChar(CP_ACP, 0, Text.data(), static_cast<int>(Text.size()), result, length);
    return result;
}

// The buffer has one more byte than the reported length for the NUL that WM_GETTEXT writes. It is
// then cut to the count actually copied, which may be less than WM_GETTEXTLENGTH reported. A zero
// or negative length gives empty text.
std::string WindowText(HWND Window) {
    const LRESULT length = SendMessageA(Window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    const LRESULT got =
        SendMessageA(Window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

// Only a VT_I4 id equal to CHILDID_SELF counts as the window; every other variant goes to the
// standard object.
bool IsSelf(const VARIANT& Child) {
    return Child.vt == VT_I4 && Child.lVal == CHILDID_SELF;
}

// Holds the standard object and answers role, name, value and state of the window itself.
class TAccessibleProxy : public IAccessible {
  public:
    // Takes over one reference to Standard, which the destructor releases. Traits is copied, but
    // DefaultAction is only a pointer, so its string must outlive the proxy.
    TAccessibleProxy(HWND Window, const TAccessibleTraits& Traits, IAccessible* Standard)
        : FWindow(Window), FTraits(Traits), FStandard(Standard) {}
    virtual ~TAccessibleProxy() { FStandard->Release(); }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override {
        if (!Object)
            return E_POINTER;
        // All three ids give the same IAccessible pointer. Any other id, even one the standard
        // object supports, gets E_NOINTERFACE.
        if (IsEqualIID(Id, __uuidof(IUnknown)) || IsEqualIID(Id, __uuidof(IDispatch)) ||
            IsEqualIID(Id, __uuidof(IAccessible))) {
            *Object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&FRefs); }
    // Returns the value from the decrement, because the object may already be deleted at that
    // point.
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG refs = InterlockedDecrement(&FRefs);
        if (refs == 0)
            delete this;
        return static_cast<ULONG>(refs);
    }

    // IDispatch: that of the standard object
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
        return FStandard->GetTypeInfoCount(Count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT Index, LCID Locale, ITypeInfo** Info) override {
        return FStandard->GetTypeInfo(Index, Locale, Info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID Id, LPOLESTR* Names, UINT Count, LCID Locale,
                                            DISPID* Ids) override {
        return FStandard->GetIDsOfNames(Id, Names, Count, Locale, Ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID Member, REFIID Id, LCID Locale, WORD Flags,
                                     DISPPARAMS* Params, VARIANT* Result, EXCEPINFO* Exception,
                                     UINT* ArgError) override {
        return FStandard->Invoke(Member, Id, Locale, Flags, Params, Result, Exception, ArgError);
    }

    // IAccessible: the window itself
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override {
        if (!IsSelf(Child))
            return FStandard->get_accRole(Child, Role);
        if (!Role)
            return E_INVALIDARG;
        VariantInit(Role);
        Role->vt = VT_I4;
        Role->lVal = FTraits.Role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override {
        if (!IsSelf(Child))
            return FStandard->get_accName(Child, Name);
        if (!Name)
            return E_INVALIDARG;
        *Name = nullptr;
        // Without NameIsText the answer is S_FALSE with a null name. Only the first '&' is
        // removed: "Save && &Exit" becomes "Save & &Exit".
        if (!FTraits.NameIsText)
            return S_FALSE;
        std::string text = WindowText(FWindow);
        const size_t mark = text.find('&');
        if (mark != std::string::npos)
            text.erase(mark, 1);
        *Name = AnsiToBstr(text);
        return *Name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override {
        // When ValueIsText is off, even the window's own value comes from the standard object.
        if (!IsSelf(Child) || !FTraits.ValueIsText)
            return FStandard->get_accValue(Child, Value);
        if (!Value)
            return E_INVALIDARG;
        *Value = AnsiToBstr(WindowText(FWindow));
        return *Value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override {
        if (!IsSelf(Child))
            return FStandard->get_accState(Child, State);
        if (!State)
            return E_INVALIDARG;
        // Built from the window's flags. A disabled window is unavailable and never focusable. An
        // enabled, visible, focused push button that is held down gives FOCUSABLE | FOCUSED |
        // PRESSED.
        LONG state = 0;
        if (!IsWindowVisible(FWindow))
            state |= STATE_SYSTEM_INVISIBLE;
        if (!IsWindowEnabled(FWindow))
            state |= STATE_SYSTEM_UNAVAILABLE;
        else
            state |= STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == FWindow)
            state |= STATE_SYSTEM_FOCUSED;
        if (FTraits.ValueIsText)
            state |= STATE_SYSTEM_READONLY;
        if (FTraits.Role == ROLE_SYSTEM_PUSHBUTTON &&
            (SendMessageA(FWindow, BM_GETSTATE, 0, 0) & BST_PUSHED))
            state |= STATE_SYSTEM_PRESSED;
        VariantInit(State);
        State->vt = VT_I4;
        State->lVal = state;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override {
        // Answered here only when the traits name an action; a new BSTR is made on each call.
        if (!IsSelf(Child) || !FTraits.DefaultAction)
            return FStandard->get_accDefaultAction(Child, Action);
        if (!Action)
            return E_INVALIDARG;
        *Action = AnsiToBstr(FTraits.DefaultAction);
        return *Action ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override {
        if (!IsSelf(Child) || !FTraits.DefaultAction)
            return FStandard->accDoDefaultAction(Child);
        // A disabled window refuses with E_FAIL before anything is posted.
        if (!IsWindowEnabled(FWindow))
            return E_FAIL;
        // Posted: the caller is not held while the action runs.
        PostMessageA(FWindow, BM_CLICK, 0, 0);
        return S_OK;
    }

    // IAccessible: the rest as the standard object has it
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override {
        return FStandard->get_accParent(Parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* Count) override {
        return FStandard->get_accChildCount(Count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Object) override {
        return FStandard->get_accChild(Child, Object);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Text) override {
        return FStandard->get_accDescription(Child, Text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Text) override {
        return FStandard->get_accHelp(Child, Text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT Child, LONG* Topic) override {
        return FStandard->get_accHelpTopic(File, Child, Topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Text) override {
        return FStandard->get_accKeyboardShortcut(Child, Text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Child) override {
        return FStandard->get_accFocus(Child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Children) override {
        return FStandard->get_accSelection(Children);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG Flags, VARIANT Child) override {
        return FStandard->accSelect(Flags, Child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height,
                                          VARIANT Child) override {
        return FStandard->accLocation(Left, Top, Width, Height, Child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG Direction, VARIANT Start, VARIANT* End) override {
        return FStandard->accNavigate(Direction, Start, End);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG Left, LONG Top, VARIANT* Child) override {
        return FStandard->accHitTest(Left, Top, Child);
    }
    // Refused for every child, the window itself included.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    LONG FRefs = 1;
    HWND FWindow;
    TAccessibleTraits FTraits;
    IAccessible* FStandard;
};
} // namespace

// LParam is cut to a signed 32-bit value because OBJID_CLIENT is negative and, on 64-bit builds,
// may arrive without sign extension. If the standard object cannot be made, Handled stays false
// and the caller passes the message on. Once the proxy exists, LresultFromObject's result is the
// answer, even a failing one.
LRESULT AccessibleObject(HWND Window, const TAccessibleTraits& Traits, WPARAM WParam, LPARAM LParam,
                         bool& Handled) {
    Handled = false;
    if (static_cast<LONG>(LParam) != OBJID_CLIENT)
        return 0;
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(Window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    Handled = true;
    // The proxy starts with a count of one, which is this function's reference.
    auto* proxy = new TAccessibleProxy(Window, Traits, standard);
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), WParam, proxy);
    proxy->Release(); // LresultFromObject holds its own reference
    return result;
}
