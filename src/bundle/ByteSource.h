#pragma once
// Bytes read at any offset: a file (read piece by piece, never whole) or a block in memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TByteSource {
  public:
    virtual ~TByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Count bytes from Offset into Buffer. Throws ESetupError (naming the file) when they cannot
    // all be read.
    virtual void ReadAt(std::uint64_t Offset, void* Buffer, std::size_t Count) const = 0;
    // The name that errors give.
    virtual const std::string& Name() const = 0;
};

class TMemorySource : public TByteSource {
  public:
    TMemorySource(std::string_view Bytes, std::string Name)
        : FBytes(Bytes), FName(std::move(Name)) {}
    std::uint64_t Size() const override { return FBytes.size(); }
    void ReadAt(std::uint64_t Offset, void* Buffer, std::size_t Count) const override;
    const std::string& Name() const override { return FName; }

  private:
    std::string_view FBytes;
    std::string FName;
};

// A file opened for reading while others may read it but nobody may write it (ANSI name on
// Windows). Throws ESetupError with the system's reason when it cannot be opened.
class TFileSource : public TByteSource {
  public:
    explicit TFileSource(std::string FileName);
    ~TFileSource() override;
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;
    std::uint64_t Size() const override { return FSize; }
    void ReadAt(std::uint64_t Offset, void* Buffer, std::size_t Count) const override;
    const std::string& Name() const override { return FName; }

  private:
    std::string FName;
    std::uint64_t FSize = 0;
#ifdef _WIN32
    void* FHandle;
#else
    int FDescriptor;
#endif
};
