#pragma once

#include "zel/model/units.h"

namespace zel::test {

// Short names for the quantities of a test model.
inline Length m(double v) {
    return {v, LengthUnit::M};
}
inline Angle deg(double v) {
    return {v, AngleUnit::DEG};
}

} // namespace zel::test
