/*
 * Builds the fixed sample data that tests compare against: a model exercising units, colours, line
 * widths and phasors, plus a camera, a window rectangle and the data folder's path. sampleModel
 * fills plain lists of vertices, edges and directions and four animation frequencies. It then
 * chains them into an EditorMesh through its builder calls.
 */
#include "support/model_fixtures.h"

namespace zel::test {

namespace {
Length len(double v, LengthUnit u) { return {v, u}; }
Angle ang(double v, AngleUnit u) { return {v, u}; }
} // namespace

EditorMesh sampleModel() {
    using L = LengthUnit;
    using A = AngleUnit;
    // Names come in mixed order ("10" before "2", a letter, one with escaped non-ASCII bytes);
    // values cover negatives, zero, 1e6 and every length unit; colours are present on some
    // vertices only.
    const VertexList vertices = {
        {"10", len(1, L::M), len(2, L::MM), len(-3.5, L::FT), Color{255, 0, 128}},
        {"2", len(0.1, L::IN), len(1e-3, L::MILS), len(0, L::YD), std::nullopt},
        {"Pump \xC2\xB5", len(1, L::UM), len(-0.25, L::M), len(1e6, L::MM), std::nullopt},
        {"A", len(0, L::M), len(0, L::M), len(0, L::M), Color{0, 0, 0}},
    };
    // Edges refer to vertices by name, with a line width of 3, none, and 0.
    const EdgeList edges = {
        {"10", "2", Color{10, 20, 30}, 3u},
        {"2", "Pump \xC2\xB5", std::nullopt, std::nullopt},
        {"A", "10", std::nullopt, 0u},
    };
    // Direction ids 3 and 1 are out of order.
    const DirList dirs = {
        {3, "10", ang(90, A::DEG), ang(0, A::RAD), Color{1, 2, 3}},
        {1, "2", ang(100, A::GRAD), ang(-45, A::DEG), std::nullopt},
    };
    AnimFreq runUp{2, "Run-up", {1500, FrequencyUnit::RPM}, AmplitudeType::ACCELERATION, {}};
    runUp.phasors[1] = Phasor{ang(10, A::DEG), std::make_shared<const AccelerationAmp>(Acceleration{1, AccelerationUnit::G})};
    runUp.phasors[3] = Phasor{std::nullopt, std::make_shared<const VelocityAmp>(Velocity{2.5, VelocityUnit::MM_S})};
    AnimFreq first{1, "set 0", {12.5, FrequencyUnit::HZ}, AmplitudeType::VELOCITY, {}};
    first.phasors[1] = Phasor{ang(100, A::GRAD), std::make_shared<const DisplacementAmp>(Length{4, L::UM})};
    // A phase with an undefined amplitude.
    first.phasors[3] = Phasor{ang(1, A::RAD), Phasor::undefinedAmplitude()};
    // Direction 7 is not among the directions above.
    first.phasors[7] = Phasor{std::nullopt, std::make_shared<const DisplacementAmp>(Length{1, L::MILS})};
    // No phasors at all, and a name equal to a vertex's; "Run-up" is used again by id 6.
    AnimFreq empty{5, "10", {0.1, FrequencyUnit::HZ}, AmplitudeType::DISPLACEMENT, {}};
    AnimFreq inches{6, "Run-up", {3, FrequencyUnit::HZ}, AmplitudeType::VELOCITY, {}};
    inches.phasors[3] = Phasor{ang(-30, A::DEG), std::make_shared<const VelocityAmp>(Velocity{0.2, VelocityUnit::IPS})};
    inches.phasors[1] = Phasor{ang(0, A::DEG), std::make_shared<const AccelerationAmp>(Acceleration{3, AccelerationUnit::INCH_S2})};
    // Frequencies are added in the id order 2, 1, 5, 6, not sorted.
    return EditorMesh().vertices(vertices).edges(edges).dirs(dirs).animFreqs({runUp, first, empty, inches});
}

Camera sampleCamera() { return Camera{1.5, 2.25, 20, -3, 4.5}; }
WindowRect sampleWindowRect() { return WindowRect{10, 20, 800, 600, true}; }

// The model data folder under ZEL_TEST_DATA_DIR.
std::filesystem::path modelDataDir() { return std::filesystem::path(ZEL_TEST_DATA_DIR) / "model" / "data"; }

} // namespace zel::test
