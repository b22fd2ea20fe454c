/*
 * Turns the frequencies ticked in tiles into point motion. planMotion stores, for each tile,
 * swings (a point plus normalised sine and cosine vectors) grouped into one wave per frequency.
 * deformedPositions evaluates these swings at params.time. vibrationScaleFactor derives one scale
 * from the largest amplitude and the model's radius. timeRate, advance, the tick intervals and the
 * capture helpers set how model time and the timers progress.
 */
#include "zel/animation/motion.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "zel/display/project.h"
#include "zel/model/vertex_name_index.h"

namespace zel {

namespace {

bool isSelectedIn(const AnimFreq& f, const Tile& tile) {
    // A frequency belongs to a tile only when it is in the tile's set and its id is ticked there.
    return f.anim_set_id == tile.setName && tile.tickedIds.contains(f.id);
}


} // namespace

std::optional<double> usableHertz(const AnimFreq& f) {
    // Zero, negative, infinite or NaN frequencies are left out of the scale, the plans, the rate
    // and the time.
    const double hz = toHertz(f.freq);
    if (!std::isfinite(hz) || hz <= 0.0)
        return std::nullopt;
    return hz;
}

std::vector<const AnimFreq*> selectedFrequencies(const EditorMesh& model, const Tile& tile) {
    std::vector<const AnimFreq*> out;
    for (const AnimFreq& f : model.animFreqs())
        if (isSelectedIn(f, tile))
            out.push_back(&f);
    return out;
}

std::optional<double> displayedAmplitude(const Phasor& phasor, const Frequency& frequency,
                                         AmplitudeType t) {
    // Stays empty when the phasor's amplitude cannot be given as the requested quantity.
    std::optional<double> value;
    switch (t) {
    case AmplitudeType::ACCELERATION:
        if (const auto a = phasor.amp->acceleration(frequency))
            value = a->toBase();
        break;
    case AmplitudeType::VELOCITY:
        if (const auto v = phasor.amp->velocity(frequency))
            value = v->toBase();
        break;
    case AmplitudeType::DISPLACEMENT:
        if (const auto d = phasor.amp->displacement(frequency))
            value = d->toBase();
        break;
    }
    return value;
}

std::optional<double> displayedPhase(const Phasor& phasor, AmplitudeType t) {
    const std::optional<AmplitudeType> own = phasor.amp->type();
    if (!phasor.phase || !own)
        return std::nullopt;
    // The phase is shifted from the amplitude's own quantity to the displayed one and given in
    // radians. A phasor without a phase or amplitude type yields nothing.
    return (*phasor.phase + phaseShift(*own, t)).to(AngleUnit::RAD).value;
}

namespace {

// The radius is the largest distance from the centroid: for points (0,0,0) and (2,0,0) the
// centroid is (1,0,0) and the radius is 1. No points give 0.
float radiusOf(const std::vector<glm::vec3>& points) {
    float radius = 0.0f;
    if (points.empty())
        return radius;
    glm::vec3 sum(0.0f);
    for (const glm::vec3& p : points)
        sum += p;
    const glm::vec3 centre = sum / static_cast<float>(points.size());
    for (const glm::vec3& p : points) {
        const glm::vec3 d = p - centre;
        radius = std::max(radius, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    }
    return radius;
}

std::vector<glm::vec3> restPositions(const VertexList& vertices) {
    std::vector<glm::vec3> points;
    points.reserve(vertices.size());
    for (const Vertex& v : vertices)
        points.push_back(vertexPosition(v));
    return points;
}

// The model's radius is found only when something moves.
template <class RadiusFn> double scaleFactor(double maxA, const AnimationParams& params, RadiusFn radiusOfModel) {
    // With nothing moving, or a non-finite amplitude, the scale is 0 and the radius is never
    // computed.
    if (maxA == 0.0 || !std::isfinite(maxA))
        return 0.0;
    const float radius = radiusOfModel();
    // The scale is vibrationScale³ · 0.1 · radius / maxA, so the largest amplitude swings a tenth
    // of the radius times the cube. With scale 2, radius 5 and maxA 0.5 this gives 8, and the
    // largest swing is 0.5 · 8 = 4.
    const double cube = params.vibrationScale * params.vibrationScale * params.vibrationScale;
    return cube * (static_cast<double>(radius * 0.1f) / maxA);
}

} // namespace

double vibrationScaleFactor(const EditorMesh& model, const TileList& tiles,
                            const AnimationParams& params) {
    double maxA = 0.0;
    // Takes the largest displayable amplitude over all usable frequencies ticked in any tile.
    for (const AnimFreq& f : model.animFreqs()) {
        if (!usableHertz(f))
            continue;
        const bool selected =
            std::any_of(tiles.begin(), tiles.end(), [&f](const Tile& t) { return isSelectedIn(f, t); });
        if (!selected)
            continue;
        for (const auto& [dir, phasor] : f.phasors)
            if (const auto a = displayedAmplitude(phasor, f.freq, params.amplitudeType))
                maxA = std::max(maxA, std::abs(*a));
    }
    return scaleFactor(maxA, params, [&model] { return radiusOf(restPositions(model.vertices())); });
}

double vibrationScaleFactor(const EditorMesh& model, const std::vector<MotionPlan>& plans,
                            const AnimationParams& params) {
    double maxA = 0.0;
    for (const MotionPlan& plan : plans)
        maxA = std::max(maxA, plan.maxAmplitude);
    // The plans were made for this model, so each knows its radius.
    return scaleFactor(maxA, params, [&] {
        // plans.front() is reached only when maxA is non-zero, which needs at least one plan. Its
        // radius is reused when its rest points match this model's vertex count.
        return plans.front().rest.size() == model.vertices().size() ? plans.front().modelRadius
                                                                     : radiusOf(restPositions(model.vertices()));
    });
}

MotionPlan planMotion(const EditorMesh& model, const Tile& tile, AmplitudeType t) {
    MotionPlan plan;
    const VertexList& vertices = model.vertices();
    plan.rest = restPositions(vertices);
    plan.modelRadius = radiusOf(plan.rest);
    const std::vector<const AnimFreq*> freqs = selectedFrequencies(model, tile);
    if (freqs.empty())
        return plan;

    // The directions in ascending number, so each frequency's phasors (kept by number) are met
    // in one walk instead of one lookup per direction and frequency.
    const DirList& dirs = model.dirs();
    // Indices of the directions, sorted by direction id.
    std::vector<std::uint32_t> byNumber(dirs.size());
    std::iota(byNumber.begin(), byNumber.end(), 0u);
    std::sort(byNumber.begin(), byNumber.end(),
              [&dirs](std::uint32_t a, std::uint32_t b) { return dirs[a].id < dirs[b].id; });

    // Each direction's point, found by name once, and its unit vector.
    constexpr std::uint32_t NO_POINT = 0xffffffffu;
    const VertexNameIndex index(vertices);
    std::vector<std::uint32_t> dirPoint(dirs.size());
    std::vector<glm::vec3> dirUnit(dirs.size());
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        // A direction whose point name isn't found gets NO_POINT: it still counts towards
        // maxAmplitude but adds no swing.
        const std::optional<std::size_t> at = index.find(dirs[i].vert_id);
        dirPoint[i] = at ? static_cast<std::uint32_t>(*at) : NO_POINT;
        dirUnit[i] = dirVector(dirs[i]);
    }

    struct Parts {
        double sinPart;
        double cosPart;
        std::uint32_t dir;
    };
    std::vector<Parts> parts; // the swings' amplitudes, in full precision
    for (const AnimFreq* f : freqs) {
        const std::optional<double> hz = usableHertz(*f);
        if (!hz)
            continue;
        // omega = 2π · Hz, so 2 Hz gives about 12.566 rad/s. first and last both start at the
        // current swing count.
        MotionPlan::Wave wave{TWO_PI * *hz, plan.swings.size(), plan.swings.size()};
        auto next = byNumber.begin();
        // The search resumes from the last match, since phasors come in ascending number. Running
        // past the last direction ends this frequency, and a number with no direction is skipped.
        for (const auto& [number, phasor] : f->phasors) {
            next = std::lower_bound(next, byNumber.end(), number,
                                    [&dirs](std::uint32_t i, unsigned n) { return dirs[i].id < n; });
            if (next == byNumber.end())
                break;
            if (dirs[*next].id != number)
                continue;
            const std::optional<double> phase = displayedPhase(phasor, t);
            if (!phase)
                continue;
            const std::optional<double> a = displayedAmplitude(phasor, f->freq, t);
            if (!a)
                continue;
            // Counted before the point check, so motion of unplaced directions still affects the
            // scale.
            plan.maxAmplitude = std::max(plan.maxAmplitude, std::abs(*a));
            if (dirPoint[*next] == NO_POINT)
                continue;
            plan.swings.push_back({dirPoint[*next], glm::vec3(0.0f), glm::vec3(0.0f)});
            // A cos φ is stored as the sine part and A sin φ as the cosine part, following the
            // identity above deformedPositions' loop.
            parts.push_back({*a * std::cos(*phase), *a * std::sin(*phase), *next});
        }
        wave.last = plan.swings.size();
        // A frequency that produced no swings adds no wave.
        if (wave.last > wave.first)
            plan.waves.push_back(wave);
    }
    // A non-finite maximum becomes 0; the swings then stay zero vectors.
    if (!std::isfinite(plan.maxAmplitude))
        plan.maxAmplitude = 0.0;
    // In single precision as parts of the largest amplitude, which a frame's factor multiplies
    // back: amplitudes of any size keep their digits.
    if (plan.maxAmplitude > 0.0) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const glm::vec3 unit = dirUnit[parts[i].dir];
            // Amplitude 3, phase 0 and maximum 4 give sinPart 0.75·unit and cosPart 0; each frame
            // multiplies the 4 back.
            plan.swings[i].sinPart = static_cast<float>(parts[i].sinPart / plan.maxAmplitude) * unit;
            plan.swings[i].cosPart = static_cast<float>(parts[i].cosPart / plan.maxAmplitude) * unit;
        }
    }
    return plan;
}

std::vector<glm::vec3> deformedPositions(const EditorMesh& model, const Tile& tile,
                                         const AnimationParams& params, double scale) {
    return deformedPositions(model, planMotion(model, tile, params.amplitudeType), params, scale);
}

std::vector<glm::vec3> deformedPositions(const EditorMesh& model, const MotionPlan& plan,
                                         const AnimationParams& params, double scale) {
    std::vector<glm::vec3> positions;
    deformedPositions(model, plan, params, scale, positions);
    return positions;
}

void deformedPositions(const EditorMesh& model, const MotionPlan& plan, const AnimationParams& params,
                       double scale, std::vector<glm::vec3>& positions) {
    const VertexList& vertices = model.vertices();
    if (plan.rest.size() != vertices.size()) {
        // A plan with a different vertex count from this model leaves the points at rest.
        positions = restPositions(vertices); // a plan of another model moves nothing here
        return;
    }
    positions.assign(plan.rest.begin(), plan.rest.end());
    // At time 0 the points stay at rest unless showStartPosition is set; then they show the A sin
    // φ offsets.
    if (scale == 0.0 || plan.waves.empty() || (!params.showStartPosition && params.time == 0.0))
        return;

    // Each frequency's swing, A sin(w t + phi) = A cos(phi) sin(w t) + A sin(phi) cos(w t), along
    // its direction, added to the direction's point.
    glm::vec3* at = positions.data();
    for (const MotionPlan::Wave& wave : plan.waves) {
        const double angle = wave.omega * params.time;
        // Each frame's factors carry the scale and the largest amplitude, which the normalised
        // parts were divided by.
        const float s = static_cast<float>(std::sin(angle) * scale * plan.maxAmplitude);
        const float c = static_cast<float>(std::cos(angle) * scale * plan.maxAmplitude);
        for (std::size_t i = wave.first; i < wave.last; ++i) {
            const MotionPlan::Swing& w = plan.swings[i];
            // Several swings on the same point add together.
            at[w.point] += w.sinPart * s + w.cosPart * c;
        }
    }
}

double timeRate(const EditorMesh& model, const TileList& tiles, const AnimationParams& params,
                const Settings& settings) {
    // Uses the geometric mean of the usable ticked frequencies, each counted once per tile that
    // ticks it. 10 Hz and 1000 Hz give 100 Hz. With a 1 s period and speed 0 the rate is 0.01, so
    // one wall second shows one 100 Hz cycle.
    double sum = 0.0;
    unsigned count = 0;
    for (const AnimFreq& f : model.animFreqs()) {
        const std::optional<double> hz = usableHertz(f);
        if (!hz)
            continue;
        for (const Tile& tile : tiles) {
            if (isSelectedIn(f, tile)) {
                sum += std::log(*hz);
                ++count;
            }
        }
    }
    // With no usable ticked frequency, time runs at wall-clock rate.
    if (count == 0)
        return 1.0;
    const double mean = std::exp(sum / count);
    const double period = std::max(settings.animationPeriod.toBase(), 0.01);
    const double rate = std::exp(params.speed) / (period * mean);
    return std::isfinite(rate) ? rate : 1.0;
}

double tickInterval(const AnimationParams& params, const Settings& settings) {
    // Strobe ticks 2^strobeExponent times a second, otherwise animationFps times: exponent 3 gives
    // 0.125 s. A non-positive or non-finite count gives 1 s.
    const double x =
        params.strobe ? std::exp2(params.strobeExponent) : static_cast<double>(settings.animationFps);
    if (x <= 0.0 || !std::isfinite(x))
        return 1.0;
    return 1.0 / x;
}

int tickIntervalMs(const AnimationParams& params, const Settings& settings) {
    // Truncated to whole milliseconds: 30 fps gives 33 ms.
    return static_cast<int>(tickInterval(params, settings) * 1000.0);
}

bool anyFrequencySelected(const EditorMesh& model, const TileList& tiles) {
    for (const AnimFreq& f : model.animFreqs())
        for (const Tile& tile : tiles)
            if (isSelectedIn(f, tile))
                return true;
    return false;
}

AnimationParams advance(AnimationParams params, std::int64_t now, double rate) {
    double dt = 0.0;
    // Strobe always steps 1/2^strobeExponent of time, whatever the clock says. Otherwise the step
    // is the wall time passed, clamped to 0–1000 ms, and the first tick steps 0.
    if (params.strobe) {
        dt = 1.0 / std::exp2(params.strobeExponent);
        if (!params.lastTick)
            params.lastTick = now;
    } else if (params.lastTick) {
        // A clock set back gives no step backwards.
        const std::int64_t passed = std::clamp<std::int64_t>(now - *params.lastTick, 0, 1000);
        dt = static_cast<double>(passed) / 1000.0;
    }
    params.lastTick = now;
    params.time += rate * dt;
    return params;
}

// Counts phasors lacking an amplitude type or phase; planMotion gives these no swing.
unsigned undefinedPhasorCount(const AnimFreq& f) {
    unsigned u = 0;
    for (const auto& [dir, phasor] : f.phasors)
        if (!phasor.amp->type() || !phasor.phase)
            ++u;
    return u;
}

int captureFps(const Settings& settings) {
    // The capture rate is kept between 1 and the animation rate, which is itself taken as at least
    // 1.
    return std::clamp(settings.captureFps, 1, std::max(settings.animationFps, 1));
}

int captureIntervalMs(const AnimationParams& params, const Settings& settings) {
    // One capture every few ticks: 30 fps animation with 10 fps capture gives every 3 ticks, 100
    // ms outside strobe.
    const int every = std::max(settings.animationFps / captureFps(settings), 1);
    return std::max(static_cast<int>(every * tickInterval(params, settings) * 1000.0), 1);
}

int captureFrameDelayMs(const Settings& settings) {
    // Integer division: 10 fps gives 100 ms and 30 fps gives 33 ms.
    return 1000 / captureFps(settings);
}

int cycleFrameCount(const Settings& settings) {
    const double period = std::max(settings.animationPeriod.toBase(), 0.01);
    // Frames for one animation period: 1 s at 100 ms per frame gives 10. The count is at least 1
    // and at most a million.
    const double frames = std::round(period * 1000.0 / captureFrameDelayMs(settings));
    return frames >= 1.0 && std::isfinite(frames) ? static_cast<int>(std::min(frames, 1e6)) : 1;
}

double captureFrameTime(int frame, double rate, const Settings& settings) {
    // Model time of a captured frame: rate 0.01, frame 5 and a 100 ms delay give 0.005.
    return rate * frame * (captureFrameDelayMs(settings) / 1000.0);
}

} // namespace zel
