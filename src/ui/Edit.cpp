/*
 * Creates a sunken, horizontally scrolling edit box in the tab order.
 */
#include "ui/Edit.h"

void TEdit::Create(const TEditArgs& Args) {
    TControl::Create("EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                     Args.Parent, Args.Left, Args.Top, Args.Width, Args.Height, Args.Text);
}
