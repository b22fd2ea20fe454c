#include "support/model_generator.h"

#include <string>

namespace zel::bench {

EditorMesh generateModel(const ModelSize& size) {
    const LengthUnit lengths[] = {LengthUnit::M, LengthUnit::MM, LengthUnit::IN};
    VertexList vertices;
    vertices.reserve(size.vertices);
    for (std::size_t i = 0; i < size.vertices; ++i) {
        const LengthUnit u = lengths[i % 3];
        std::optional<Color> color;
        if (i % 10 == 0)
            color = Color{static_cast<std::uint8_t>(i), 40, 200};
        vertices.push_back(Vertex{std::to_string(i + 1), {0.001 * double(i), u}, {0.37 * double(i % 97), u},
                                  {-1.25 * double(i % 13), u}, color});
    }

    // Every point joined to the next and to the one after it, around the ring.
    const std::size_t n = size.vertices;
    EdgeList edges;
    edges.reserve(size.edges);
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

    AnimFreqList freqs;
    freqs.reserve(size.animFreqs);
    for (std::size_t f = 0; f < size.animFreqs; ++f) {
        AnimFreq af{static_cast<unsigned>(f + 1), "set " + std::to_string(f % 3),
                    {f % 2 ? 1500.0 + double(f) : 12.5 * double(f + 1), f % 2 ? FrequencyUnit::RPM : FrequencyUnit::HZ},
                    static_cast<AmplitudeType>(f % 3), {}};
        for (std::size_t i = 0; i < size.dirs; ++i) {
            Phasor p;
            if (i % 5 != 0)
                p.phase = Angle{double(i % 180) - 90.0, AngleUnit::DEG};
            switch ((i + f) % 4) {
            case 0: p.amp = std::make_shared<const AccelerationAmp>(Acceleration{0.01 * double(i % 700), AccelerationUnit::G}); break;
            case 1: p.amp = std::make_shared<const VelocityAmp>(Velocity{1.5 + double(i % 31), VelocityUnit::MM_S}); break;
            case 2: p.amp = std::make_shared<const DisplacementAmp>(Length{3.0 + double(i % 17), LengthUnit::UM}); break;
            default: break; // undefined
            }
            af.phasors.emplace_hint(af.phasors.end(), static_cast<unsigned>(i + 1), std::move(p));
        }
        freqs.push_back(std::move(af));
    }

    return EditorMesh().vertices(std::move(vertices)).edges(std::move(edges)).dirs(std::move(dirs)).animFreqs(std::move(freqs));
}

} // namespace zel::bench
