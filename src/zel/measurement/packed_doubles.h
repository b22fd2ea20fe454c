#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "zel/measurement/byte_slice.h"

namespace zel {

// A read-only array of 64-bit floats kept as the little-endian bytes of the file they came from:
// a spectrum of a 100 MB file is read where it lies instead of being copied into a second 100 MB.
// Values whose bytes lie past the stored bytes of the slice read as zero.
class PackedDoubles {
public:
    PackedDoubles() = default;
    // The doubles of bytes, one per whole 8 bytes.
    explicit PackedDoubles(ByteSlice bytes) noexcept
        : bytes_(std::move(bytes)), reader_(bytes_.reader()), count_(bytes_.size() / 8) {}

    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    // i must be below size(); an index past it reads as zero rather than outside the buffer.
    double operator[](std::size_t i) const noexcept {
        return i < count_ ? reader_.readF64LEOrZero(8 * i) : 0.0;
    }

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = double;

        const_iterator() = default;
        const_iterator(const PackedDoubles* owner, std::size_t i) : owner_(owner), i_(i) {}
        double operator*() const { return (*owner_)[i_]; }
        double operator[](difference_type n) const { return (*owner_)[i_ + n]; }
        const_iterator& operator++() { ++i_; return *this; }
        const_iterator operator++(int) { auto t = *this; ++i_; return t; }
        const_iterator& operator--() { --i_; return *this; }
        const_iterator operator--(int) { auto t = *this; --i_; return t; }
        const_iterator& operator+=(difference_type n) { i_ += n; return *this; }
        const_iterator& operator-=(difference_type n) { i_ -= n; return *this; }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

    private:
        const PackedDoubles* owner_ = nullptr;
        std::size_t i_ = 0;
    };

    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, count_}; }

    std::vector<double> toVector() const { return {begin(), end()}; }

private:
    ByteSlice bytes_;
    ByteReader reader_;
    std::size_t count_ = 0;
};

} // namespace zel
