#pragma once
// TLabel: one line of static text. With AutoSize the label takes the size of its caption.

#include "ui/Control.h"

struct TLabelArgs {
    HWND Parent = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0; // 96-DPI units
    std::string Caption;
    bool AutoSize = false;
};

class TLabel : public TControl {
  public:
    void Create(const TLabelArgs& Args);
    void SetCaption(const std::string& Value) override;

  private:
    void FitToText();
    bool FAutoSize = false;
};
