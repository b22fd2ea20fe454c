/*
 * Builds and compares byte slices: copyOf fills a new shared buffer, sub narrows a slice within
 * its buffer, and equality counts a short slice's unstored tail as zeros.
 */
#include "zel/measurement/byte_slice.h"

#include <algorithm>
#include <cstring>

namespace zel {

ByteSlice ByteSlice::copyOf(std::span<const std::uint8_t> bytes) {
    auto buffer = std::make_shared<std::uint8_t[]>(bytes.size());
    if (!bytes.empty())
        std::memcpy(buffer.get(), bytes.data(), bytes.size());
    const std::uint8_t* first = buffer.get();
    return ByteSlice(std::move(buffer), first, bytes.size(), bytes.size());
}

ByteSlice ByteSlice::copyOf(std::string_view bytes) {
    return copyOf(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Offset and count clamp to the slice, and the stored bytes clamp to those it holds. With size 10
// and 6 stored, sub(4, 5) stores 2 of its 5 bytes, and sub(8, 5) is 2 unstored zeros.
ByteSlice ByteSlice::sub(std::size_t offset, std::size_t count) const noexcept {
    offset = std::min(offset, size_);
    count = std::min(count, size_ - offset);
    if (offset >= stored_)
        return ByteSlice(owner_, nullptr, 0, count);
    return ByteSlice(owner_, first_ + offset, std::min(count, stored_ - offset), count);
}

// The longer stored run must match the shorter one, and be zero past it, where the shorter reads
// zeros.
bool operator==(const ByteSlice& a, const ByteSlice& b) noexcept {
    if (a.size_ != b.size_)
        return false;
    const ByteSlice& shorter = a.stored_ <= b.stored_ ? a : b;
    const ByteSlice& longer = a.stored_ <= b.stored_ ? b : a;
    if (shorter.stored_ && std::memcmp(shorter.first_, longer.first_, shorter.stored_) != 0)
        return false;
    return std::all_of(longer.first_ + shorter.stored_, longer.first_ + longer.stored_,
                       [](std::uint8_t c) { return c == 0; });
}

} // namespace zel
