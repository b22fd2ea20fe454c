#pragma once

#include <cstdint>

namespace zel {

// A colour of the model or of the settings, 8 bits a channel.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace zel
