#pragma once

#include <optional>
#include <vector>

#include <wx/string.h>

#include "zel/model/editor_mesh.h"

namespace zel {

// The colour that marks a field whose text is not a valid value.
constexpr Color ERROR_COLOR{240, 39, 5};

// The error colour half-way to white, so the text stays readable on it.
constexpr Color invalidFieldBackground() {
    const auto lighten = [](std::uint8_t c) { return static_cast<std::uint8_t>(255.0 - (255 - c) / 2.0); };
    return {lighten(ERROR_COLOR.r), lighten(ERROR_COLOR.g), lighten(ERROR_COLOR.b)};
}

// Black text on light colours, white on dark ones.
constexpr Color contrastColor(const Color& background) {
    return background.r + background.g + background.b > 299 ? Color{0, 0, 0} : Color{255, 255, 255};
}

// A whole number field: a decimal integer after optional white space and sign, whatever follows
// the digits ignored. Nothing when the text does not start with a number, the number does not fit
// a 32-bit signed integer, or it is negative.
std::optional<unsigned> parseUnsignedField(const wxString& text);

// Sliders run over the positions 0..999; the value at a position is min + position / 1000 of the
// range, so the last position stays just short of max.
constexpr int SLIDER_POSITIONS = 1000;
int sliderPosition(double value, double min, double max);
double sliderValue(int position, double min, double max);

// The units offered by the quantity inputs and the unit pickers, in the order shown.
const std::vector<LengthUnit>& lengthUnits();
const std::vector<LengthUnit>& displacementUnits();
const std::vector<AngleUnit>& angleUnits();
const std::vector<RatioUnit>& ratioUnits();
const std::vector<VelocityUnit>& velocityUnits();
const std::vector<AccelerationUnit>& accelerationUnits();
const std::vector<FrequencyUnit>& frequencyUnits();
const std::vector<TimeUnit>& timeUnits();

} // namespace zel
