#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "zel/model/amplitude.h"
#include "zel/model/editor_mesh.h"
#include "zel/model/settings.h"

namespace zel {

// What one tile of the animation shows: the frequencies of one animation set that are ticked
// for it. Ids of other sets may stay ticked, so going back to a set restores its ticks.
struct Tile {
    std::string setName;
    std::set<unsigned> tickedIds;

    friend bool operator==(const Tile&, const Tile&) = default;
};

using TileList = std::vector<Tile>;

// The parameters and the clock of an animation, as the animation window's controls set them.
struct AnimationParams {
    double vibrationScale = 1.0;  // the swing grows with its cube; 0 .. 3
    double speed = 0.0;           // natural logarithm of the speed factor; -2 .. 2
    double strobeExponent = 4.0;  // base-2 logarithm of strobe ticks per second; 2 .. 7
    bool showOriginal = true;     // the undeformed model under the moving one
    bool showStartPosition = true; // at time 0 the shape at time 0, else the undeformed model
    bool strobe = false;          // fixed time steps, every drawn position kept
    double time = 0.0;            // animation time, seconds of the model's own time scale
    std::optional<std::int64_t> lastTick; // wall clock of the previous tick, ms since the epoch
    AmplitudeType amplitudeType = AmplitudeType::VELOCITY; // the quantity the swing shows
};

// The frequency in hertz when it can move anything: a negative, zero or not finite frequency
// (a model file may hold one) has no motion and no place in the mean of the time rate.
std::optional<double> usableHertz(const AnimFreq& f);

// The animation frequencies of the model that the tile shows, in model order.
std::vector<const AnimFreq*> selectedFrequencies(const EditorMesh& model, const Tile& tile);

// The phasor's amplitude as the quantity t in SI base units (m/s², m/s or m), or nothing when
// it is undefined or cannot be converted at that frequency.
std::optional<double> displayedAmplitude(const Phasor& phasor, const Frequency& frequency,
                                         AmplitudeType t);
// The phasor's phase in radians, shifted to the quantity t; nothing without a phase or without
// an amplitude type.
std::optional<double> displayedPhase(const Phasor& phasor, AmplitudeType t);

// Metres of model space per SI unit of the displayed quantity, common to all tiles; 0 when
// nothing moves.
double vibrationScaleFactor(const EditorMesh& model, const TileList& tiles,
                            const AnimationParams& params);

// Where each point of the model is drawn in the tile at the params' time, in the order of the
// model's points, in metres. scale is the vibrationScaleFactor of the model.
std::vector<glm::vec3> deformedPositions(const EditorMesh& model, const Tile& tile,
                                         const AnimationParams& params, double scale);

// What moves in one tile, worked out once for a model, a tile and a displayed quantity: each
// frame then costs one sine and cosine per frequency and two products per phasor. A model is an
// immutable value, so a plan stays right for as long as the same model, tile and quantity are
// shown.
struct MotionPlan {
    struct Swing {
        std::uint32_t point; // index into the model's points
        // A · cos φ and A · sin φ along the direction, as parts of maxAmplitude: they multiply
        // sin(ω t) and cos(ω t).
        glm::vec3 sinPart;
        glm::vec3 cosPart;
    };
    struct Wave {
        double omega; // 2π f, radians per second
        std::size_t first;
        std::size_t last; // the swings [first, last) of this frequency
    };
    std::vector<Wave> waves;   // the tile's usable frequencies, in model order
    std::vector<Swing> swings; // per frequency, in ascending direction number
    std::vector<glm::vec3> rest; // each point's own coordinates, in model order
    double maxAmplitude = 0.0; // the largest |A| of the phasors shown
    float modelRadius = 0.0f;  // the farthest point from the points' centre
};

MotionPlan planMotion(const EditorMesh& model, const Tile& tile, AmplitudeType t);

// deformedPositions through a plan made for this model and tile and the params' quantity.
std::vector<glm::vec3> deformedPositions(const EditorMesh& model, const MotionPlan& plan,
                                         const AnimationParams& params, double scale);
// The same into positions, whose memory is used again from frame to frame.
void deformedPositions(const EditorMesh& model, const MotionPlan& plan, const AnimationParams& params,
                       double scale, std::vector<glm::vec3>& positions);

// vibrationScaleFactor from the plans of every tile.
double vibrationScaleFactor(const EditorMesh& model, const std::vector<MotionPlan>& plans,
                            const AnimationParams& params);

// Seconds of animation time per second of wall-clock time: a frequency at the geometric mean
// of those ticked completes one cycle per "animation/period" at speed 0.
double timeRate(const EditorMesh& model, const TileList& tiles, const AnimationParams& params,
                const Settings& settings);

// The nominal wall-clock length of one timer tick, seconds.
double tickInterval(const AnimationParams& params, const Settings& settings);
// The same in whole milliseconds, as the timer takes it.
int tickIntervalMs(const AnimationParams& params, const Settings& settings);

// Some tile shows at least one frequency of the model.
bool anyFrequencySelected(const EditorMesh& model, const TileList& tiles);

// One timer tick at the wall-clock time now (ms since the epoch) with the given time rate:
// strobe ticks advance by a fixed step, others by the time passed, at most one second.
AnimationParams advance(AnimationParams params, std::int64_t now, double rate);

// The frequency's phasors that give no motion: without a phase or without an amplitude type.
unsigned undefinedPhasorCount(const AnimFreq& f);

// The capture framerate in use: "animation/capture_fps" kept between 1 and the framerate.
int captureFps(const Settings& settings);
// The capture timer's interval in ms: every (fps / capture fps)-th animation frame.
int captureIntervalMs(const AnimationParams& params, const Settings& settings);
// The delay of one frame of the animated image, ms.
int captureFrameDelayMs(const Settings& settings);

// An animated image made without a window, frame by frame: the number of frames that show one
// "animation/period" (one cycle of a frequency at the geometric mean of those shown, at speed 0)
// at the capture framerate, at least 1.
int cycleFrameCount(const Settings& settings);
// The animation time of frame i of such an image: each frame is one capture delay after the one
// before, as the capture of a playing animation takes them.
double captureFrameTime(int frame, double rate, const Settings& settings);

} // namespace zel
