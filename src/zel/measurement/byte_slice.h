#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "zel/measurement/byte_reader.h"

namespace zel {

// A byte string that lives in a buffer shared with others: the blocks and data of every record
// of a file point into the one buffer the file was read into, so a 100 MB spectrum is never
// copied. A slice has a length (size) and the bytes the file actually held (stored); when the file
// ended early, stored is shorter and the bytes after it are zeros.
class ByteSlice {
public:
    ByteSlice() = default;
    ByteSlice(std::shared_ptr<const void> owner, const std::uint8_t* first, std::size_t stored,
              std::size_t size) noexcept
        : owner_(std::move(owner)), first_(stored ? first : nullptr),
          stored_(first ? (stored < size ? stored : size) : 0), size_(size) {}

    // A slice that owns a copy of the bytes.
    static ByteSlice copyOf(std::span<const std::uint8_t> bytes);
    static ByteSlice copyOf(std::string_view bytes);

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::size_t storedSize() const noexcept { return stored_; }
    std::span<const std::uint8_t> stored() const noexcept { return {first_, stored_}; }

    // Reads over the stored bytes; use the ...OrZero reads for the zeros after them.
    ByteReader reader() const noexcept { return ByteReader(first_, stored_); }

    // count bytes from offset of this slice (clamped to its size), sharing the buffer.
    ByteSlice sub(std::size_t offset, std::size_t count) const noexcept;
    // The same bytes with another length: a shorter one cuts them, a longer one adds zeros.
    ByteSlice resized(std::size_t size) const noexcept { return {owner_, first_, stored_, size}; }

    // Equal length and equal bytes, the zeros after the stored bytes included.
    friend bool operator==(const ByteSlice& a, const ByteSlice& b) noexcept;

private:
    std::shared_ptr<const void> owner_;
    const std::uint8_t* first_ = nullptr;
    std::size_t stored_ = 0;
    std::size_t size_ = 0;
};

} // namespace zel
