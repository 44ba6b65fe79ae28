/*
 * Wraps a system BUTTON with BS_AUTOCHECKBOX, which toggles itself on each click; Checked and
 * SetChecked read and write that state by message.
 */
#include "ui/CheckBox.h"

void TCheckBox::Create(const TCheckBoxArgs& Args) {
    TControl::Create("BUTTON", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, Args.Parent, Args.Left,
                     Args.Top, Args.Width, Args.Height, Args.Caption);
}

bool TCheckBox::Checked() const {
    return SendMessageA(FHandle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool Value) {
    SendMessageA(FHandle, BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
}
