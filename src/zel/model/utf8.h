#pragma once

#include <cstddef>

namespace zel {

// The length of the well-formed UTF-8 sequence at p (before end) and its code point, or 0 when
// the bytes there are not UTF-8 (overlong forms, surrogates and code points past U+10FFFF
// included).
inline std::size_t decodeUtf8(const unsigned char* p, const unsigned char* end, unsigned& cp) {
    const unsigned c = p[0];
    auto cont = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    if (c >= 0xC2 && c <= 0xDF && cont(1)) {
        cp = ((c & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    const bool three = (c == 0xE0 && cont(1, 0xA0) && cont(2)) ||
                       (((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) && cont(1) && cont(2)) ||
                       (c == 0xED && cont(1, 0x80, 0x9F) && cont(2));
    if (three) {
        cp = ((c & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3F);
        return 3;
    }
    const bool four = (c == 0xF0 && cont(1, 0x90) && cont(2) && cont(3)) ||
                      (c >= 0xF1 && c <= 0xF3 && cont(1) && cont(2) && cont(3)) ||
                      (c == 0xF4 && cont(1, 0x80, 0x8F) && cont(2) && cont(3));
    if (four) {
        cp = ((c & 0x07) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3F);
        return 4;
    }
    return 0;
}

} // namespace zel
