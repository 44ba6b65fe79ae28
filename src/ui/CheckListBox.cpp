/*
 * Builds the check list on a report-style list view with one headerless column and check boxes.
 * FValues keeps each entry's value at the entry's index, so entries are only appended or all
 * cleared, and the list view and FValues must always hold the same entries.
 */
#include "ui/CheckListBox.h"

#include <commctrl.h>

// The column starts 100 pixels wide. LVSCW_AUTOSIZE_USEHEADER on the last column then widens it to
// fill the list.
void TCheckListBox::Create(const TCheckListBoxArgs& Args) {
    TControl::Create(WC_LISTVIEWA,
                     WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL |
                         LVS_SHOWSELALWAYS,
                     WS_EX_CLIENTEDGE, Args.Parent, Args.Left, Args.Top, Args.Width, Args.Height);
    ListView_SetExtendedListViewStyle(FHandle, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    SendMessageA(FHandle, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    ListView_SetColumnWidth(FHandle, 0, LVSCW_AUTOSIZE_USEHEADER);
}

// The new entry goes at Count(), the size of FValues, so it is appended after the existing
// entries. Its check box is cleared explicitly, and the column is fitted again after every append.
int TCheckListBox::Add(const std::string& Text, const std::string& Value) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = Count();
    item.pszText = const_cast<char*>(Text.c_str());
    const int index = static_cast<int>(
        SendMessageA(FHandle, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    FValues.push_back(Value);
    SetChecked(index, false);
    // The first entry is the current one, so Space and the arrow keys work from the start.
    if (index == 0)
        ListView_SetItemState(FHandle, 0, LVIS_FOCUSED | LVIS_SELECTED,
                              LVIS_FOCUSED | LVIS_SELECTED);
    FitColumn();
    return index;
}

void TCheckListBox::Clear() {
    ListView_DeleteAllItems(FHandle);
    FValues.clear();
}

// Texts longer than 1023 characters come back cut short.
std::string TCheckListBox::Text(int Index) const {
    char buffer[1024] = {};
    LVITEMA item{};
    item.iSubItem = 0;
    item.pszText = buffer;
    item.cchTextMax = sizeof(buffer);
    SendMessageA(FHandle, LVM_GETITEMTEXTA, Index, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

bool TCheckListBox::Checked(int Index) const {
    return ListView_GetCheckState(FHandle, Index) != 0;
}

void TCheckListBox::SetChecked(int Index, bool Value) {
    ListView_SetCheckState(FHandle, Index, Value ? TRUE : FALSE);
}

void TCheckListBox::UpdateColours() {
    ListView_SetBkColor(FHandle, GetSysColor(COLOR_WINDOW));
    ListView_SetTextBkColor(FHandle, GetSysColor(COLOR_WINDOW));
    ListView_SetTextColor(FHandle, GetSysColor(COLOR_WINDOWTEXT));
    InvalidateRect(FHandle, nullptr, TRUE);
}

// For example, if the widest entry is 80 pixels and the list's client area is 200, autosizing
// gives 80. Because 80 is less than 200, the column is widened to fill the list.
void TCheckListBox::FitColumn() {
    // As wide as the widest entry, so none is cut off (the list then scrolls sideways), and at
    // least as wide as the list.
    ListView_SetColumnWidth(FHandle, 0, LVSCW_AUTOSIZE);
    RECT client{};
    GetClientRect(FHandle, &client);
    if (ListView_GetColumnWidth(FHandle, 0) < client.right)
        ListView_SetColumnWidth(FHandle, 0, LVSCW_AUTOSIZE_USEHEADER);
}

// The search starts at -1, so it covers every entry; it gives -1 when no entry has the focus.
int TCheckListBox::Current() const {
    return static_cast<int>(
        SendMessageA(FHandle, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}
