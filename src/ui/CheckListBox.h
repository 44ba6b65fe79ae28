#pragma once
// TCheckListBox: a list of entries with check boxes; each entry carries a text value of its own.

#include "ui/Control.h"

#include <vector>

struct TCheckListBoxArgs {
    HWND Parent = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0; // 96-DPI units
};

class TCheckListBox : public TControl {
  public:
    void Create(const TCheckListBoxArgs& Args);
    // Appends an entry, unchecked; gives its index. The first entry becomes the current one.
    int Add(const std::string& Text, const std::string& Value);
    void Clear();
    int Count() const { return static_cast<int>(FValues.size()); }
    std::string Text(int Index) const;
    const std::string& Value(int Index) const { return FValues[Index]; }
    bool Checked(int Index) const;
    void SetChecked(int Index, bool Value);
    // The entry that has the keyboard's attention, or -1.
    int Current() const;
    // Takes the system's window colours anew (after they changed) and fits the column to the
    // widest entry in the font it has now.
    void UpdateColours();
    void FitColumn();

  private:
    std::vector<std::string> FValues; // by entry index; entries are never reordered
};
