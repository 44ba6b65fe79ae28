#pragma once
// A block of bytes that is not zeroed when it is made or grows, so that a file is read straight
// into it: a large file then costs one pass over its bytes, not two.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class TByteBlock {
  public:
    char* Data() { return FData.get(); }
    const char* Data() const { return FData.get(); }
    std::size_t Size() const { return FSize; }
    std::string_view View() const { return {FData.get(), FSize}; }

    // Makes the block Size bytes long: the bytes it held stay (as far as they fit), any new
    // ones are undefined until written. Throws std::bad_alloc.
    void Resize(std::size_t Size) {
        if (Size > FCapacity) {
            // Growing by half at least, so that reading a file of unknown length stays linear.
            const std::size_t capacity =
                FCapacity == 0 ? Size : std::max(Size, FCapacity + FCapacity / 2);
            std::unique_ptr<char[]> data(new char[capacity]);
            if (FSize > 0)
                std::memcpy(data.get(), FData.get(), FSize);
            FData = std::move(data);
            FCapacity = capacity;
        }
        FSize = Size;
    }
    void Clear() {
        FData.reset();
        FSize = FCapacity = 0;
    }

  private:
    std::unique_ptr<char[]> FData;
    std::size_t FSize = 0, FCapacity = 0;
};
