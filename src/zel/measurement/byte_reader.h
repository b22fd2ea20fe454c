#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace zel {

// Little-endian reads over a byte range that never touch a byte outside it, whatever offsets a
// file asks for. Reads at an offset come in two flavours: the plain ones give nothing unless every
// byte of the value lies inside, the ...OrZero ones read the bytes past the end as zero (a record
// cut short by the end of its file is taken with zeros in place of the missing bytes).
// The cursor reads take from the front and advance past what they took.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const std::uint8_t* data, std::size_t size) noexcept
        : data_(size ? data : nullptr), size_(data ? size : 0) {}
    explicit ByteReader(std::span<const std::uint8_t> bytes) noexcept
        : ByteReader(bytes.data(), bytes.size()) {}

    std::size_t size() const noexcept { return size_; }
    std::size_t position() const noexcept { return pos_; }
    std::size_t remaining() const noexcept { return size_ - pos_; }
    bool atEnd() const noexcept { return pos_ == size_; }

    // True when count bytes from offset lie inside (no overflow for any arguments).
    bool contains(std::size_t offset, std::size_t count) const noexcept {
        return offset <= size_ && count <= size_ - offset;
    }

    std::optional<std::uint8_t> readU8(std::size_t offset) const noexcept {
        return read<std::uint8_t>(offset);
    }
    std::optional<std::uint32_t> readU32LE(std::size_t offset) const noexcept {
        return read<std::uint32_t>(offset);
    }
    std::optional<std::int32_t> readI32LE(std::size_t offset) const noexcept {
        return read<std::int32_t>(offset);
    }
    std::optional<std::int64_t> readI64LE(std::size_t offset) const noexcept {
        return read<std::int64_t>(offset);
    }
    std::optional<float> readF32LE(std::size_t offset) const noexcept { return read<float>(offset); }
    std::optional<double> readF64LE(std::size_t offset) const noexcept {
        return read<double>(offset);
    }

    std::uint8_t readU8OrZero(std::size_t offset) const noexcept {
        return readOrZero<std::uint8_t>(offset);
    }
    std::uint32_t readU32LEOrZero(std::size_t offset) const noexcept {
        return readOrZero<std::uint32_t>(offset);
    }
    std::int32_t readI32LEOrZero(std::size_t offset) const noexcept {
        return readOrZero<std::int32_t>(offset);
    }
    std::int64_t readI64LEOrZero(std::size_t offset) const noexcept {
        return readOrZero<std::int64_t>(offset);
    }
    float readF32LEOrZero(std::size_t offset) const noexcept { return readOrZero<float>(offset); }
    double readF64LEOrZero(std::size_t offset) const noexcept {
        return readOrZero<double>(offset);
    }

    // Up to count bytes from the cursor, fewer when the range ends first.
    std::span<const std::uint8_t> takeUpTo(std::size_t count) noexcept {
        const std::size_t n = count < remaining() ? count : remaining();
        std::span<const std::uint8_t> out(data_ + pos_, n);
        pos_ += n;
        return out;
    }
    // The value at the cursor; nothing, and the cursor at the end, when fewer bytes remain.
    std::optional<std::uint32_t> takeU32LE() noexcept { return take<std::uint32_t>(); }
    std::optional<double> takeF64LE() noexcept { return take<double>(); }

private:
    template <class T> static T decode(const std::uint8_t* p) noexcept {
        using Raw = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                                       std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
        static_assert(sizeof(Raw) == sizeof(T));
        Raw raw;
        std::memcpy(&raw, p, sizeof raw);
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
            Raw swapped = 0;
            for (std::size_t i = 0; i < sizeof raw; ++i)
                swapped = static_cast<Raw>((swapped << 8) | ((raw >> (8 * i)) & 0xff));
            raw = swapped;
        }
        return std::bit_cast<T>(raw);
    }

    template <class T> std::optional<T> read(std::size_t offset) const noexcept {
        if (!contains(offset, sizeof(T)))
            return std::nullopt;
        return decode<T>(data_ + offset);
    }

    template <class T> T readOrZero(std::size_t offset) const noexcept {
        if (contains(offset, sizeof(T)))
            return decode<T>(data_ + offset);
        std::array<std::uint8_t, sizeof(T)> bytes{};
        if (offset < size_)
            std::memcpy(bytes.data(), data_ + offset, size_ - offset);
        return decode<T>(bytes.data());
    }

    template <class T> std::optional<T> take() noexcept {
        if (remaining() < sizeof(T)) {
            pos_ = size_;
            return std::nullopt;
        }
        const T value = decode<T>(data_ + pos_);
        pos_ += sizeof(T);
        return value;
    }

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
};

} // namespace zel
