/*
 * Checks the motion helpers that turn an animation set's phasors into displayed amplitude and
 * phase, a vibration scale, deformed point positions over time, a time rate, and tick and capture
 * timing. The helpers in the anonymous namespace build phasors, SI-unit amplitudes, frequencies
 * and a two-point model with three directions. A test passes a model and a tile list through
 * vibrationScaleFactor, then feeds the returned scale to deformedPositions. Other tests call
 * timeRate, tickInterval, advance or the capture-rate functions. advance returns a new
 * AnimationParams, so the tests assign the result back.
 */
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/animation/motion.h"

using namespace zel;
using namespace zel::test;

namespace {

// A missing phase leaves p.phase as Phasor's default; the "no phase" case shows this is displayed
// as no phase at all.
Phasor phasor(AmplitudePtr amp, std::optional<double> phaseDeg) {
    Phasor p;
    p.amp = std::move(amp);
    if (phaseDeg)
        p.phase = deg(*phaseDeg);
    return p;
}

AmplitudePtr disp(double metres) {
    return std::make_shared<DisplacementAmp>(m(metres));
}
AmplitudePtr vel(double mps) {
    return std::make_shared<VelocityAmp>(Velocity{mps, VelocityUnit::M_S});
}
AmplitudePtr acc(double mps2) {
    return std::make_shared<AccelerationAmp>(Acceleration{mps2, AccelerationUnit::M_S2});
}

AnimFreq freq(unsigned id, const std::string& set, Frequency f, std::map<unsigned, Phasor> phasors) {
    AnimFreq a;
    a.id = id;
    a.anim_set_id = set;
    a.freq = f;
    a.phasors = std::move(phasors);
    return a;
}

Frequency hz(double v) {
    return {v, FrequencyUnit::HZ};
}

// Points A at the origin and B at (10, 0, 0), so the model's radius is 5 m and with scale 1 the
// largest swing is 0.5 m. Direction 1 along x and 2 along y at A, 3 along z at B.
EditorMesh model(AnimFreqList freqs) {
    EditorMesh mesh;
    mesh = mesh.vertices({{"A", m(0), m(0), m(0), {}}, {"B", m(10), m(0), m(0), {}}});
    mesh = mesh.dirs({{1, "A", deg(0), deg(0), {}}, {2, "A", deg(90), deg(0), {}}, {3, "B", deg(0), deg(90), {}}});
    return mesh.animFreqs(std::move(freqs));
}

Tile tile(const std::string& set, std::set<unsigned> ids) {
    return Tile{set, std::move(ids)};
}

// The tolerance allows for positions being single-precision floats.
void expectNear(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-5) << "y";
    EXPECT_NEAR(got.z, want.z, 1e-5) << "z";
}

} // namespace

TEST(Motion, DisplayedAmplitudeAndPhaseConvertWithTheirShifts) {
    const double f = 10.0;
    const double w = TWO_PI * f;
    struct Case {
        const char* what;
        Phasor p;
        AmplitudeType shown;
        std::optional<double> amplitude;
        std::optional<double> phaseDeg;
    };
    // Each step up from displacement to velocity to acceleration multiplies by w = 2π·10 and adds
    // 90 degrees, and each step down divides and subtracts. For example, acceleration 3 at 30
    // degrees shown as displacement is 3/w² at 30 − 180 = −150 degrees.
    const Case cases[] = {
        {"displacement as velocity", phasor(disp(2), 30), AmplitudeType::VELOCITY, w * 2, 120},
        {"acceleration as displacement", phasor(acc(3), 30), AmplitudeType::DISPLACEMENT, 3 / (w * w), -150},
        {"velocity as velocity", phasor(vel(4), -10), AmplitudeType::VELOCITY, 4, -10},
        {"velocity as acceleration", phasor(vel(1), 0), AmplitudeType::ACCELERATION, w, 90},
        {"no phase", phasor(vel(1), std::nullopt), AmplitudeType::VELOCITY, 1, std::nullopt},
        {"undefined amplitude", phasor(Phasor::undefinedAmplitude(), 45), AmplitudeType::VELOCITY,
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto a = displayedAmplitude(c.p, hz(f), c.shown);
        ASSERT_EQ(a.has_value(), c.amplitude.has_value());
        if (a) {
            // The tolerance is relative, because the expected amplitudes range from 3/w² up to
            // w·2.
            EXPECT_NEAR(*a, *c.amplitude, 1e-9 * std::abs(*c.amplitude));
        }
        const auto phase = displayedPhase(c.p, c.shown);
        ASSERT_EQ(phase.has_value(), c.phaseDeg.has_value());
        if (phase) {
            // displayedPhase returns radians, while the cases are written in degrees.
            EXPECT_NEAR(*phase, *c.phaseDeg * M_PI / 180.0, 1e-12);
        }
    }
    // A division by a zero frequency gives nothing.
    EXPECT_FALSE(displayedAmplitude(phasor(vel(1), 0), hz(0), AmplitudeType::DISPLACEMENT));
}

TEST(Motion, StartPositionIsTheShapeAtTimeZero) {
    // Velocity 1 m/s at 90 degrees along x at A: the largest amplitude, so s * A = 0.5 m.
    const EditorMesh mesh = model({freq(1, "S", hz(10), {{1, phasor(vel(1), 90)}, {3, phasor(vel(0.5), 0)}})});
    const TileList tiles{tile("S", {1})};
    AnimationParams params;
    const double s = vibrationScaleFactor(mesh, tiles, params);
    EXPECT_NEAR(s, 0.5, 1e-6);

    // The expected values follow s · A · sin(ωt + phase) along each direction. At t = 0, phase 90
    // gives 0.5 · 1 · 1 = 0.5 m along x at A, and phase 0 gives nothing at B.
    std::vector<glm::vec3> at = deformedPositions(mesh, tiles[0], params, s);
    ASSERT_EQ(at.size(), 2u);
    expectNear(at[0], {0.5f, 0, 0});
    expectNear(at[1], {10, 0, 0}); // phase 0: no displacement at time 0

    // With the start position off, time 0 shows the rest shape, so A sits at the origin.
    params.showStartPosition = false;
    at = deformedPositions(mesh, tiles[0], params, s);
    expectNear(at[0], {0, 0, 0});

    // A quarter period later the phase-0 phasor is at its peak, the other at zero.
    params.time = 0.025;
    // At 10 Hz, 0.025 s is a quarter period. The phase-0 phasor reaches 0.5 · 0.5 = 0.25 m along z
    // at B, and the phase-90 one returns to zero.
    at = deformedPositions(mesh, tiles[0], params, s);
    expectNear(at[0], {0, 0, 0});
    expectNear(at[1], {10, 0, 0.25f});
}

TEST(Motion, DirectionsAtOnePointAddAsVectorsAndFrequenciesSuperpose) {
    // Direction 1 points along x and direction 2 along y, both at A. Set "Other" carries a far
    // larger amplitude (9), but it cannot affect the scale or the positions of tiles showing set
    // "S".
    const EditorMesh mesh = model({
        freq(1, "S", hz(10), {{1, phasor(disp(1), 90)}, {2, phasor(disp(1), 90)}}),
        freq(2, "S", hz(20), {{1, phasor(disp(1), 90)}}),
        freq(3, "Other", hz(5), {{1, phasor(disp(9), 90)}}),
    });
    AnimationParams params;
    params.amplitudeType = AmplitudeType::DISPLACEMENT;
    const TileList diagonal{tile("S", {1})};
    const double s = vibrationScaleFactor(mesh, diagonal, params);
    const std::vector<glm::vec3> at = deformedPositions(mesh, diagonal[0], params, s);
    // s is 0.5, which comes from the largest single amplitude (1 m), not from the vector sum. So
    // the diagonal swing reaches 0.5·√2, more than a tenth of the radius.
    expectNear(at[0], {0.5f, 0.5f, 0});
    EXPECT_NEAR(glm::length(at[0]), 0.5 * std::sqrt(2.0), 1e-6);

    // Both frequencies of the set: their swings along x add up; the other set's id, ticked in
    // this tile, is not shown.
    const TileList both{tile("S", {1, 2, 3})};
    // The scale from the diagonal tile is reused here. At t = 0 both 90-degree phasors along x add
    // to 0.5 + 0.5 = 1.0, and y keeps 0.5 from frequency 1 alone.
    const std::vector<glm::vec3> sum = deformedPositions(mesh, both[0], params, s);
    expectNear(sum[0], {1.0f, 0.5f, 0});
}

TEST(Motion, AmplitudesTooSmallForSinglePrecisionStillMove) {
    // The scale makes the largest swing a tenth of the radius, however small the amplitudes.
    const EditorMesh mesh = model({freq(1, "S", hz(10), {{1, phasor(disp(1e-50), 90)}, {3, phasor(disp(5e-51), 90)}})});
    AnimationParams params;
    params.amplitudeType = AmplitudeType::DISPLACEMENT;
    const TileList tiles{tile("S", {1})};
    const double s = vibrationScaleFactor(mesh, tiles, params);
    const std::vector<glm::vec3> at = deformedPositions(mesh, tiles[0], params, s);
    expectNear(at[0], {0.5f, 0, 0});
    expectNear(at[1], {10, 0, 0.25f});
}

TEST(Motion, NothingSelectedOrScaleZeroMovesNothing) {
    const EditorMesh mesh = model({freq(1, "S", hz(10), {{1, phasor(vel(1), 90)}})});
    AnimationParams params;
    const TileList none{tile("S", {})};
    // With nothing ticked there is no amplitude to scale and no frequency for a mean, giving scale
    // 0 and the neutral rate 1.
    EXPECT_EQ(vibrationScaleFactor(mesh, none, params), 0.0);
    EXPECT_EQ(timeRate(mesh, none, params, Settings{}), 1.0);
    EXPECT_FALSE(anyFrequencySelected(mesh, none));
    expectNear(deformedPositions(mesh, none[0], params, 0.0)[0], {0, 0, 0});

    const TileList selected{tile("S", {1})};
    EXPECT_TRUE(anyFrequencySelected(mesh, selected));
    params.vibrationScale = 0.0;
    EXPECT_EQ(vibrationScaleFactor(mesh, selected, params), 0.0);
    // The swing grows with the cube of the user's scale.
    params.vibrationScale = 2.0;
    // The base scale for this model is 0.5, so a user scale of 2 gives 2³ · 0.5 = 4.
    EXPECT_NEAR(vibrationScaleFactor(mesh, selected, params), 8 * 0.5, 1e-6);
}

TEST(Motion, NegativeAndNotFiniteFrequenciesNeitherMoveNorCount) {
    const double inf = std::numeric_limits<double>::infinity();
    // Frequencies 2 and 3 carry amplitude 100, which would dominate the scale if they counted. An
    // s of 0.5 shows they are skipped.
    const EditorMesh mesh = model({
        freq(1, "S", hz(10), {{1, phasor(vel(1), 90)}}),
        freq(2, "S", hz(-10), {{2, phasor(vel(100), 90)}}),
        freq(3, "S", hz(inf), {{2, phasor(vel(100), 90)}}),
    });
    AnimationParams params;
    const TileList tiles{tile("S", {1, 2, 3})};
    // Only 10 Hz counts: the rate is that of 10 Hz alone.
    EXPECT_NEAR(timeRate(mesh, tiles, params, Settings{}), 0.1, 1e-12);
    const double s = vibrationScaleFactor(mesh, tiles, params);
    EXPECT_NEAR(s, 0.5, 1e-6);
    const std::vector<glm::vec3> at = deformedPositions(mesh, tiles[0], params, s);
    expectNear(at[0], {0.5f, 0, 0});
}

TEST(Motion, TimeRateIsTheGeometricMeanOverThePeriod) {
    Settings settings;
    AnimationParams params;
    struct Case {
        const char* what;
        AnimFreqList freqs;
        TileList tiles;
        double periodS;
        double rate;
    };
    // The cases fit rate = 1 / (period × geometric mean frequency). For example, 600 RPM is 10 Hz,
    // so 1 / (1 × 10) = 0.1. The mean of 1 Hz and 100 Hz is 10 Hz, also giving 0.1. A period of 0
    // uses 0.01 s, so 1 / (0.01 × 10) = 10.
    const Case cases[] = {
        {"600 RPM", {freq(1, "S", {600, FrequencyUnit::RPM}, {})}, {tile("S", {1})}, 1.0, 0.1},
        {"1 Hz and 100 Hz", {freq(1, "S", hz(1), {}), freq(2, "S", hz(100), {})}, {tile("S", {1, 2})}, 1.0, 0.1},
        {"period 0 is 0.01 s", {freq(1, "S", hz(10), {})}, {tile("S", {1})}, 0.0, 10.0},
        // 1 Hz in one tile, 100 Hz in two: the mean is (1 * 100 * 100)^(1/3).
        {"ticked in two tiles counts twice",
         {freq(1, "S", hz(1), {}), freq(2, "T", hz(100), {})},
         {tile("S", {1}), tile("T", {2}), tile("T", {2})},
         1.0,
         1.0 / std::cbrt(10000.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.animationPeriod = {c.periodS, TimeUnit::S};
        EXPECT_NEAR(timeRate(model(c.freqs), c.tiles, params, settings), c.rate, 1e-9);
    }
    // Speed is the logarithm of a factor.
    params.speed = std::log(2.0);
    settings.animationPeriod = {1.0, TimeUnit::S};
    // The rate is multiplied by e^speed, so 0.1 · 2 = 0.2.
    EXPECT_NEAR(timeRate(model({freq(1, "S", hz(10), {})}), {tile("S", {1})}, params, settings), 0.2, 1e-12);
}

TEST(Motion, TicksFollowTheClockUpToOneSecondOrStepInStrobeMode) {
    Settings settings;
    AnimationParams params;
    // The default Settings give 30 frames a second, and the millisecond form truncates 33.3 to 33.
    EXPECT_NEAR(tickInterval(params, settings), 1.0 / 30, 1e-12);
    EXPECT_EQ(tickIntervalMs(params, settings), 33);
    settings.animationFps = 0;
    // A framerate of 0 falls back to one tick a second.
    EXPECT_EQ(tickInterval(params, settings), 1.0);

    // The first tick after a start advances by 0, a stall of 5 s by one second only.
    params = advance(params, 10'000, 2.0);
    EXPECT_EQ(params.time, 0.0);
    params = advance(params, 10'100, 2.0);
    EXPECT_NEAR(params.time, 0.2, 1e-12);
    params = advance(params, 15'100, 2.0);
    EXPECT_NEAR(params.time, 2.2, 1e-12);
    // A clock set back does not run the animation backwards.
    params = advance(params, 14'000, 2.0);
    EXPECT_NEAR(params.time, 2.2, 1e-12);
    // The clock that went back is still stored, so the next tick measures from 14 000 ms.
    EXPECT_EQ(params.lastTick, 14'000);

    // Strobe exponent 4: 16 ticks a second, each rate/16 whatever the delay.
    AnimationParams strobe;
    strobe.strobe = true;
    EXPECT_NEAR(tickInterval(strobe, settings), 1.0 / 16, 1e-12);
    // In strobe mode the wall-clock gap is ignored: each call adds rate / 16, even after 60 s.
    strobe = advance(strobe, 0, 1.0);
    EXPECT_NEAR(strobe.time, 1.0 / 16, 1e-12);
    strobe = advance(strobe, 60'000, 1.0);
    EXPECT_NEAR(strobe.time, 2.0 / 16, 1e-12);
}

TEST(Motion, CaptureRateIsKeptBetweenOneAndTheFramerate) {
    struct Case {
        int fps, captureFps;
        int used, intervalMs, delayMs;
    };
    // The capture framerate is clamped to between 1 and the framerate, with a framerate of 0
    // treated as 1. The interval and delay are 1000 ms divided by the rate used and truncated, so
    // 30 gives 33.
    const Case cases[] = {
        {30, 10, 10, 100, 100}, // every third frame, every 100 ms
        {30, 0, 1, 1000, 1000},
        {30, -5, 1, 1000, 1000},
        {30, 60, 30, 33, 33},
        {0, 10, 1, 1000, 1000},
    };
    AnimationParams params;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fps << " fps, capture " << c.captureFps);
        Settings s;
        s.animationFps = c.fps;
        s.captureFps = c.captureFps;
        EXPECT_EQ(captureFps(s), c.used);
        EXPECT_EQ(captureIntervalMs(params, s), c.intervalMs);
        EXPECT_EQ(captureFrameDelayMs(s), c.delayMs);
    }
}

TEST(Motion, UndefinedPhasorsAreCounted) {
    const AnimFreq f = freq(1, "S", {12.5, FrequencyUnit::HZ},
                            {{1, phasor(vel(1), 0)}, {2, phasor(vel(1), std::nullopt)},
                             {3, phasor(Phasor::undefinedAmplitude(), 10)}});
    // A phasor counts once as undefined whether its phase or its amplitude is missing, so phasors
    // 2 and 3 make two.
    EXPECT_EQ(undefinedPhasorCount(f), 2u);
}
