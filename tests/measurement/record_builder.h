#pragma once

// Small generators of measurement records for the tests: each record is written byte by byte as
// the measuring software lays it out, so the tests read real bytes.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>

namespace zel::test {

template <class T> std::string le(T v) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T)); // the test machines are little-endian
    return std::string(reinterpret_cast<const char*>(raw), sizeof(T));
}
inline std::string u32(std::uint32_t v) { return le(v); }
inline std::string i32(std::int32_t v) { return le(v); }
inline std::string f32(float v) { return le(v); }
inline std::string f64(double v) { return le(v); }

inline std::string doubles(std::initializer_list<double> values) {
    std::string out;
    for (double v : values)
        out += f64(v);
    return out;
}

// bytes with value written at offset, grown with zeros as needed.
inline std::string put(std::string bytes, std::size_t offset, const std::string& value) {
    if (bytes.size() < offset + value.size())
        bytes.resize(offset + value.size(), '\0');
    bytes.replace(offset, value.size(), value);
    return bytes;
}

// Block contents by kind; size pads (or cuts) the block to that many content bytes.
inline std::string apsBlockA(std::uint32_t quantity, std::uint32_t prefix, std::size_t size = 30) {
    std::string a = put(put(put({}, 0, u32(10)), 22, u32(quantity)), 26, u32(prefix));
    a.resize(size, '\0');
    return a;
}
inline std::string frespBlockA(float span, std::int32_t lines, std::uint32_t mode = 0) {
    return put(put(put(put({}, 0, u32(11)), 14, f32(span)), 18, i32(lines)), 24, u32(mode));
}
inline std::string frespBlockB(std::uint32_t quantity, std::uint32_t prefix) {
    return put(put(std::string(25, '\0'), 17, u32(quantity)), 21, u32(prefix));
}
inline std::string frespBlockC(std::uint32_t quantity, std::uint32_t prefix) {
    return put(put(std::string(24, '\0'), 16, u32(quantity)), 20, u32(prefix));
}
inline std::string ordaBlockA(bool halfOrder, std::uint8_t highest, std::uint32_t quantity = 7,
                              std::uint32_t prefix = 4) {
    std::string a = put(put({}, 0, u32(9)), 28, u32(quantity) + u32(prefix));
    a[22] = halfOrder ? 1 : 0;
    a[23] = static_cast<char>(highest);
    return a;
}

// One record. Blocks that are set are written with their length; blockLength overrides the
// length written for block A, dataLength the one in the header.
struct Rec {
    std::uint32_t channel = 1;
    double frequency = 0.0;
    std::uint32_t valueCount = 0;
    std::optional<std::string> a = {};
    std::optional<std::string> b = {};
    std::optional<std::string> c = {};
    std::string data = {};
    std::optional<std::uint32_t> blockALength = {};
    std::optional<std::uint32_t> dataLength = {};

    std::string header() const {
        std::string h(131, '\0');
        h[29] = a ? 1 : 0;
        h[30] = b ? 1 : 0;
        h[31] = c ? 1 : 0;
        h = put(h, 41, f64(frequency));
        h = put(h, 53, u32(valueCount));
        h = put(h, 57, u32(dataLength.value_or(static_cast<std::uint32_t>(data.size()))));
        h = put(h, 82, u32(channel));
        return h;
    }
    std::string bytes() const {
        std::string out = header();
        if (a)
            out += u32(blockALength.value_or(static_cast<std::uint32_t>(a->size() + 4))) + *a;
        if (b)
            out += u32(static_cast<std::uint32_t>(b->size() + 4)) + *b;
        if (c)
            out += u32(static_cast<std::uint32_t>(c->size() + 4)) + *c;
        return out + data;
    }
};

} // namespace zel::test
