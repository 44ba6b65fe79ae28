#pragma once
// The positions of a list's section header lines (the lines that begin with "["), in order.
// The list keeps it up to date with every change of its lines, so finding a section looks at
// the headers alone instead of walking every line from the top; the first header that matches
// still wins.

#include <string>
#include <vector>

namespace inistore {

class THeaderIndex {
  public:
    // Replaces the index by the headers among Lines.
    void Build(const std::vector<std::string>& Lines);
    void Clear() { FPositions.clear(); }
    // Lines [First, Last) were replaced by Added lines, which now stand at First in Lines.
    void Replaced(const std::vector<std::string>& Lines, int First, int Last, int Added);

    // The header lines' indexes, ascending.
    const std::vector<int>& Positions() const { return FPositions; }

  private:
    std::vector<int> FPositions;
};

} // namespace inistore
