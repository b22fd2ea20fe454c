/*
 * Builds the benchmark models without randomness, so one size always gives one model:
 * generateModel puts points on a ring of names joined to the next and next-but-one, and
 * generateMeshModel puts them on a barrel joined around and along it. Both share animationFor,
 * whose phasors are keyed by the numbers 1, 2, ... that their directions carry.
 */
#include "support/model_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace zel::bench {

namespace {

// A phasor for every direction at each frequency, with a mix of amplitude types, units and
// phases.
AnimFreqList animationFor(const ModelSize& size) {
    AnimFreqList freqs;
    freqs.reserve(size.animFreqs);
    for (std::size_t f = 0; f < size.animFreqs; ++f) {
        // Even f gives 12.5 * (f + 1) Hz and odd f gives 1500 + f RPM, so f = 0, 1, 2 give 12.5
        // Hz, 1501 RPM and 37.5 Hz; names and amplitude types cycle with f % 3.
        AnimFreq af{static_cast<unsigned>(f + 1), "set " + std::to_string(f % 3),
                    {f % 2 ? 1500.0 + double(f) : 12.5 * double(f + 1), f % 2 ? FrequencyUnit::RPM : FrequencyUnit::HZ},
                    static_cast<AmplitudeType>(f % 3), {}};
        for (std::size_t i = 0; i < size.dirs; ++i) {
            Phasor p;
            // Every fifth direction keeps the default phase; the rest get i % 180 - 90 degrees.
            if (i % 5 != 0)
                p.phase = Angle{double(i % 180) - 90.0, AngleUnit::DEG};
            // Adding f shifts the kind per frequency, so one direction meets all four across four
            // frequencies; kind 3 leaves the amplitude unset.
            switch ((i + f) % 4) {
            case 0: p.amp = std::make_shared<const AccelerationAmp>(Acceleration{0.01 * double(i % 700), AccelerationUnit::G}); break;
            case 1: p.amp = std::make_shared<const VelocityAmp>(Velocity{1.5 + double(i % 31), VelocityUnit::MM_S}); break;
            case 2: p.amp = std::make_shared<const DisplacementAmp>(Length{3.0 + double(i % 17), LengthUnit::UM}); break;
            default: break; // undefined
            }
            // Keys rise with i, so the end is always the right hint.
            af.phasors.emplace_hint(af.phasors.end(), static_cast<unsigned>(i + 1), std::move(p));
        }
        freqs.push_back(std::move(af));
    }

    return freqs;
}

} // namespace

EditorMesh generateModel(const ModelSize& size) {
    const LengthUnit lengths[] = {LengthUnit::M, LengthUnit::MM, LengthUnit::IN};
    VertexList vertices;
    vertices.reserve(size.vertices);
    for (std::size_t i = 0; i < size.vertices; ++i) {
        const LengthUnit u = lengths[i % 3];
        std::optional<Color> color;
        // Every tenth point gets a colour whose first part is i cut to 8 bits.
        if (i % 10 == 0)
            color = Color{static_cast<std::uint8_t>(i), 40, 200};
        vertices.push_back(Vertex{std::to_string(i + 1), {0.001 * double(i), u}, {0.37 * double(i % 97), u},
                                  {-1.25 * double(i % 13), u}, color});
    }

    // Every point joined to the next and to the one after it, around the ring.
    const std::size_t n = size.vertices;
    EdgeList edges;
    edges.reserve(size.edges);
    // The first n lines join i to i + 1, wrapping the last point back to 1; later ones join i to i
    // + 2, and past 2n lines these repeat. Two or fewer points give no lines.
    for (std::size_t k = 0; k < size.edges && n > 2; ++k) {
        const std::size_t i = k % n;
        const std::size_t step = k < n ? 1 : 2;
        Edge e{std::to_string(i + 1), std::to_string((i + step) % n + 1), std::nullopt, std::nullopt};
        if (k % 50 == 0)
            e.thickness = 2;
        edges.push_back(std::move(e));
    }

    DirList dirs;
    dirs.reserve(size.dirs);
    for (std::size_t i = 0; i < size.dirs; ++i)
        dirs.push_back(Dir{static_cast<unsigned>(i + 1), std::to_string(i % n + 1),
                           {double(i % 360), AngleUnit::DEG}, {i % 2 ? 0.5 : -0.25, AngleUnit::RAD}, std::nullopt});

    AnimFreqList freqs = animationFor(size);
    return EditorMesh().vertices(std::move(vertices)).edges(std::move(edges)).dirs(std::move(dirs)).animFreqs(std::move(freqs));
}

EditorMesh generateMeshModel(const ModelSize& size) {
    // A grid of rows of points around a barrel: each row a ring of `around` points, the rows
    // bulging out toward the middle of its length.
    constexpr double PI = std::numbers::pi;
    // About sqrt(0.625 * vertices) rows of 1.6 times as many points: 100,000 gives 250 rows of
    // 400, exactly 100,000. At least 2 rows keep the division by rows - 1 below defined.
    const std::size_t rows = std::max<std::size_t>(2, static_cast<std::size_t>(std::sqrt(double(size.vertices) * 0.625)));
    const std::size_t around = std::max<std::size_t>(3, size.vertices / rows);
    const std::size_t n = rows * around;
    const double length = 4.0;
    const double radius = 1.0;
    const double bulge = 0.15;
    // The radius swells from 1 m at both ends to 1.15 m at mid-length; slopeAt is its rate of
    // change along the length.
    auto radiusAt = [&](double z) { return radius * (1.0 + bulge * std::sin(PI * z / length)); };
    auto slopeAt = [&](double z) { return radius * bulge * PI / length * std::cos(PI * z / length); };
    auto name = [](std::size_t i) { return std::to_string(i + 1); };

    VertexList vertices;
    vertices.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double z = length * double(i / around) / double(rows - 1);
        const double a = 2.0 * PI * double(i % around) / double(around);
        const double r = radiusAt(z);
        std::optional<Color> color;
        if (i % 10 == 0)
            color = Color{static_cast<std::uint8_t>(i), 40, 200};
        vertices.push_back(Vertex{name(i), {r * std::cos(a), LengthUnit::M}, {r * std::sin(a), LengthUnit::M},
                                  {1000.0 * z, LengthUnit::MM}, color});
    }

    // Each point joined to its neighbour around the ring and to the one in the next row.
    EdgeList edges;
    edges.reserve(std::min(size.edges, 2 * n));
    for (std::size_t i = 0; i < n && edges.size() < size.edges; ++i) {
        // next wraps within the row: a row's last point joins that row's first, not the next
        // row's.
        const std::size_t next = i - i % around + (i + 1) % around;
        edges.push_back(Edge{name(i), name(next), std::nullopt, std::nullopt});
        // The last row has no row beyond it, so a full build has 2n - around lines.
        if (i + around < n && edges.size() < size.edges)
            edges.push_back(Edge{name(i), name(i + around), std::nullopt, std::nullopt});
    }
    for (std::size_t k = 0; k < edges.size(); k += 50)
        edges[k].thickness = 2;

    // Directions normal to the surface, spread evenly over the points.
    DirList dirs;
    const std::size_t dirCount = std::min(size.dirs, n);
    dirs.reserve(dirCount);
    for (std::size_t k = 0; k < dirCount; ++k) {
        // Points are taken at even steps: 50,000 directions on 100,000 points fall on every second
        // point.
        const std::size_t i = k * n / dirCount;
        const double z = length * double(i / around) / double(rows - 1);
        const double a = 360.0 * double(i % around) / double(around);
        // The tilt follows the surface's slope: 0 at mid-length, about -0.117 rad at the first
        // row, where slopeAt is 0.15 * pi / 4.
        const double elev = -std::atan(slopeAt(z));
        dirs.push_back(Dir{static_cast<unsigned>(k + 1), name(i), {a, AngleUnit::DEG}, {elev, AngleUnit::RAD}, std::nullopt});
    }

    AnimFreqList freqs = animationFor(size);
    return EditorMesh().vertices(std::move(vertices)).edges(std::move(edges)).dirs(std::move(dirs)).animFreqs(std::move(freqs));
}

} // namespace zel::bench
