#pragma once

namespace zel {

// The axis a rotation or a mirror plane is taken about. The numbers are those of the radio
// buttons that pick it.
enum class Axis { X = 0, Y = 1, Z = 2 };

} // namespace zel
