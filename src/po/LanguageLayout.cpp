/*
 * Finds a language file's parts as byte offsets in forward passes over its lines: ten fixed header
 * lines, then a block of further lines that begin with ":", then items. Each item is a "||" counts
 * line followed by as many lines per field as its counts give. The offsets hold only for the exact
 * Text that was walked.
 */
#include "po/LanguageLayout.h"

#include "common/Text.h"
#include "translations/Translations.h"

namespace {
// Walks Text line by line. After a last line without a line end, FPos passes the size by one,
// which Position clamps.
class TWalker {
  public:
    explicit TWalker(std::string_view Text) : FText(Text) {}

    bool AtEnd() const { return FPos >= FText.size(); }
    std::size_t Position() const { return FPos < FText.size() ? FPos : FText.size(); }
    void Seek(std::size_t Pos) { FPos = Pos; }
    // The line at the position (not AtEnd): its text ends at Stop; moves on to the next line.
    std::string_view Take(std::size_t& Stop) {
        Stop = FindLineEnd(FText, FPos);
        const std::string_view line = FText.substr(FPos, Stop - FPos);
        FPos = Stop < FText.size() ? NextLineStart(FText, Stop) : Stop + 1;
        return line;
    }

  private:
    std::string_view FText;
    std::size_t FPos = 0;
};
} // namespace

std::string_view LineEndAt(std::string_view Text, std::size_t Stop) {
    if (Stop >= Text.size())
        return {};
    // The bytes between the line's text end and the next line's start are its line end, e.g. two
    // bytes for CR LF.
    return Text.substr(Stop, NextLineStart(Text, Stop) - Stop);
}

TLanguageLayout LayoutOf(std::string_view Text) {
    TLanguageLayout layout;
    TWalker lines(Text);
    std::size_t lastHeaderLine = 0; // where the last line that begins with ":" starts
    for (int n = 0; n < 10 && !lines.AtEnd(); ++n) {
        const std::size_t begin = lines.Position();
        std::size_t stop = 0;
        const std::string_view line = lines.Take(stop);
        if (!line.empty() && line[0] == ':') {
            layout.IsHeaderLine[n] = true;
            layout.LineBegin[n] = begin;
            layout.LineEnd[n] = stop;
            lastHeaderLine = begin;
        }
    }
    // From line 10 on, the header goes on as long as the lines begin with ":".
    layout.BlockStart = lines.Position();
    layout.Block.Begin = layout.Block.End = layout.BlockStart;
    while (!lines.AtEnd()) {
        const std::size_t begin = lines.Position();
        std::size_t stop = 0;
        const std::string_view line = lines.Take(stop);
        // The first line not beginning with ":", an empty one included, ends the block. Take has
        // consumed it, but Block.End stays before it.
        if (line.empty() || line[0] != ':')
            break;
        lastHeaderLine = begin;
        layout.Block.End = lines.Position();
        ++layout.Block.Lines;
    }

    // Items are sought from the last header line, which is skipped at once because it begins with
    // ":". Any other line that is not a counts line is passed over.
    lines.Seek(lastHeaderLine);
    while (!lines.AtEnd()) {
        const std::size_t begin = lines.Position();
        std::size_t stop = 0;
        const std::string_view counts = lines.Take(stop);
        if (counts.size() < 2 || counts[0] != '|' || counts[1] != '|')
            continue;
        TItemLayout& item = layout.Items.emplace_back();
        item.Begin = begin;
        item.CountsEnd = stop;
        item.CountsNext = lines.Position();
        std::size_t pos = 2;
        for (TLineRun& field : item.Fields) {
            field.Begin = field.End = lines.Position();
            int count = 0;
            // At the first count that does not read, this field and all later ones stay empty runs
            // at the current position.
            if (!ReadItemCount(counts, pos, count))
                break;
            pos += 2;
            ++item.CountsRead;
            // A count beyond the lines left takes only what remains, so Lines can be below the
            // count.
            for (int i = 0; i < count && !lines.AtEnd(); ++i) {
                std::size_t fieldStop = 0;
                lines.Take(fieldStop);
                ++field.Lines;
            }
            field.End = lines.Position();
        }
        item.End = lines.Position();
    }
    return layout;
}
