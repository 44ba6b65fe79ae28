#include "install/JournalRecord.h"

#include <cstdlib>

namespace {
constexpr const char* kHeader = "Setup run journal 1\r\n";
constexpr const char* kEnd = "end\r\n";

class TWriter {
  public:
    TWriter& Tag(const char* Name) {
        FText += Name;
        return *this;
    }
    TWriter& Field(const std::string& Value) {
        FText += ' ' + std::to_string(Value.size()) + ':' + Value;
        return *this;
    }
    TWriter& Field(std::uint64_t Value) { return Field(std::to_string(Value)); }
    void EndLine() { FText += "\r\n"; }
    std::string& Text() { return FText; }

  private:
    std::string FText;
};

class TReader {
  public:
    explicit TReader(const std::string& Text) : FText(Text) {}
    bool AtEnd() const { return FPos >= FText.size(); }
    bool Literal(const std::string& Expected) {
        if (FText.compare(FPos, Expected.size(), Expected) != 0)
            return false;
        FPos += Expected.size();
        return true;
    }
    bool Tag(std::string& Name) {
        const std::size_t end = FText.find_first_of(" \r", FPos);
        if (end == std::string::npos)
            return false;
        Name = FText.substr(FPos, end - FPos);
        FPos = end;
        return true;
    }
    bool Field(std::string& Value) {
        if (!Literal(" "))
            return false;
        const std::size_t colon = FText.find(':', FPos);
        if (colon == std::string::npos || colon == FPos || colon - FPos > 18)
            return false;
        std::size_t length = 0;
        for (std::size_t i = FPos; i < colon; ++i) {
            if (FText[i] < '0' || FText[i] > '9')
                return false;
            length = length * 10 + static_cast<std::size_t>(FText[i] - '0');
        }
        if (length > FText.size() - colon - 1)
            return false;
        Value = FText.substr(colon + 1, length);
        FPos = colon + 1 + length;
        return true;
    }
    bool Field(std::uint64_t& Value) {
        std::string text;
        if (!Field(text) || text.empty() || text.size() > 20)
            return false;
        Value = 0;
        for (const char c : text) {
            if (c < '0' || c > '9')
                return false;
            Value = Value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return true;
    }
    bool Flag(bool& Value) {
        std::uint64_t number = 0;
        if (!Field(number) || number > 1)
            return false;
        Value = number == 1;
        return true;
    }
    bool Index(std::size_t Count, std::size_t& Value) {
        std::uint64_t number = 0;
        if (!Field(number) || number >= Count)
            return false;
        Value = static_cast<std::size_t>(number);
        return true;
    }
    bool EndLine() { return Literal("\r\n"); }

  private:
    const std::string& FText;
    std::size_t FPos = 0;
};
} // namespace

std::string EncodeJournal(const TJournalRecord& Record) {
    TWriter writer;
    writer.Text() = kHeader;
    if (Record.Finished) {
        writer.Tag("finished");
        writer.EndLine();
    }
    for (const std::string& folder : Record.Folders) {
        writer.Tag("folder").Field(folder);
        writer.EndLine();
    }
    for (const TJournalFile& file : Record.Files) {
        writer.Tag("file").Field(file.Path).Field(file.Locked ? 2 : file.Existed ? 1 : 0);
        if (file.Stamped)
            writer.Field(file.Size).Field(file.Time);
        writer.EndLine();
    }
    for (std::size_t i = 0; i < Record.Sets.size(); ++i) {
        const TJournalSet& set = Record.Sets[i];
        writer.Tag("set").Field(set.Path).Field(set.Saved ? 1 : 0);
        writer.EndLine();
        for (const TJournalValue& value : set.Values) {
            writer.Tag("value")
                .Field(i)
                .Field(value.Section)
                .Field(value.Key)
                .Field(value.Existed ? 1 : 0)
                .Field(value.Old)
                .Field(value.New);
            writer.EndLine();
        }
    }
    // The last line: a record without it was cut short.
    writer.Text() += kEnd;
    return std::move(writer.Text());
}

bool DecodeJournal(const std::string& Bytes, TJournalRecord& Record) {
    TJournalRecord record;
    TReader reader(Bytes);
    if (!reader.Literal(kHeader))
        return false;
    while (!reader.Literal(kEnd)) {
        std::string tag;
        if (!reader.Tag(tag))
            return false;
        if (tag == "finished") {
            record.Finished = true;
        } else if (tag == "folder") {
            record.Folders.emplace_back();
            if (!reader.Field(record.Folders.back()))
                return false;
        } else if (tag == "file") {
            TJournalFile file;
            std::uint64_t existed = 0;
            if (!reader.Field(file.Path) || !reader.Field(existed) || existed > 2)
                return false;
            file.Existed = existed > 0;
            file.Locked = existed == 2;
            if (!reader.Literal("\r\n")) {
                if (!reader.Field(file.Size) || !reader.Field(file.Time))
                    return false;
                file.Stamped = true;
            } else {
                record.Files.push_back(std::move(file));
                continue;
            }
            record.Files.push_back(std::move(file));
        } else if (tag == "set") {
            TJournalSet set;
            if (!reader.Field(set.Path) || !reader.Flag(set.Saved))
                return false;
            record.Sets.push_back(std::move(set));
        } else if (tag == "value") {
            std::size_t index = 0;
            TJournalValue value;
            if (!reader.Index(record.Sets.size(), index) || !reader.Field(value.Section) ||
                !reader.Field(value.Key) || !reader.Flag(value.Existed) ||
                !reader.Field(value.Old) || !reader.Field(value.New))
                return false;
            record.Sets[index].Values.push_back(std::move(value));
        } else {
            return false;
        }
        if (!reader.EndLine())
            return false;
    }
    if (!reader.AtEnd())
        return false;
    Record = std::move(record);
    return true;
}
