// What an animation frame costs against a still one, and what finishing a capture costs against
// the toolkit's GIF writer alone.
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/anidecod.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/imaggif.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/quantize.h>

#include "support/bench_models.h"
#include "zel/animation/gif_capture.h"
#include "zel/animation/gui/animation_frame.h"
#include "zel/animation/gui/animation_host.h"
#include "zel/display/gui/draw_ctx.h"
#include "zel/display/gui/scene.h"
#include "zel/model/model_file.h"
#include "zel/model/settings.h"

using namespace zel;

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr unsigned FREQUENCIES = 8;

// The drawing benchmarks' large model with 8 frequencies of one set, each with a phasor for every
// direction, moving as measured structures move: every direction normal to the surface and the
// amplitudes smooth over it, so neighbouring points swing alike and the lines keep about their
// length (within a few per cent), and a moving frame draws as many pixels as a still one.
// (With the drawing benchmarks' directions, which point every way, neighbouring points swing
// apart and the moving lines are 3 to 14 times as long.)
const EditorMesh& animatedModel() {
    static const EditorMesh mesh = [] {
        const EditorMesh grid = bench::gridModel(10000, 20000, 10000);
        DirList dirs = grid.dirs();
        for (std::size_t i = 0; i < dirs.size(); ++i) {
            dirs[i].azim = Angle(0.0, AngleUnit::DEG);
            dirs[i].elev = Angle(90.0, AngleUnit::DEG);
        }
        std::map<std::string, glm::vec3> at;
        for (const Vertex& v : grid.vertices())
            at.emplace(v.id, vertexPosition(v));
        AnimFreqList freqs;
        for (unsigned i = 0; i < FREQUENCIES; ++i) {
            AnimFreq f;
            f.id = i + 1;
            f.anim_set_id = "Run-up";
            f.freq = {10.0 * (i + 1), FrequencyUnit::HZ};
            f.amp_type = AmplitudeType::VELOCITY;
            for (const Dir& d : dirs) {
                Phasor p;
                const glm::vec3 where = at.at(d.vert_id);
                const double along = (where.x + 0.5 * where.y) * 0.3 * (i + 1); // radians
                p.amp = std::make_shared<VelocityAmp>(Velocity{1.0 + 0.5 * std::sin(along), VelocityUnit::MM_S});
                p.phase = Angle{30.0 * i, AngleUnit::DEG};
                f.phasors.emplace(d.id, p);
            }
            freqs.push_back(std::move(f));
        }
        return grid.dirs(std::move(dirs)).animFreqs(std::move(freqs));
    }();
    return mesh;
}

// The model window's part, without a window: the model and nothing else.
class BenchHost : public AnimationHost {
public:
    explicit BenchHost(EditorMesh model) : model_(std::move(model)) {}
    EditorMesh documentModel() const override { return model_; }
    EditorMesh animatedModel() const override { return model_; }
    wxString viewTitle() const override { return "bench"; }
    std::string documentName() const override { return "bench"; }
    void refreshCanvas() override {}
    wxImage renderCanvas() override { return {}; }
    void takeScreenshot() override {}
    void animationControlsChanged(bool, bool, bool) override {}
    std::optional<wxString> chooseSaveFile(wxWindow*, const wxString&, const wxString&, const wxString&,
                                           const wxString&) override {
        return std::nullopt;
    }

private:
    EditorMesh model_;
};

ViewFlags everything() {
    ViewFlags flags;
    flags.showVertices = flags.showEdges = flags.showDirs = true;
    flags.showGrid = flags.showAxes = flags.showPivot = true;
    return flags;
}

void useFastStyle() {
    Settings settings;
    settings.renderStyle = Settings::RenderStyle::FAST;
    const SettingsPtr inForce = std::make_shared<const Settings>(settings);
    setSettingsProvider([inForce] { return inForce; });
}

// The same paint as the static one, split into tiles x tiles, as the animation window splits it.
// The topology is kept between paints, as the model window keeps it.
void drawStill(DrawCtx& ctx, const EditorMesh& mesh, unsigned tiles, MeshTopology& topology) {
    const float w = ctx.width / static_cast<float>(tiles);
    const float h = ctx.height / static_cast<float>(tiles);
    const float fullW = ctx.width;
    const float fullH = ctx.height;
    for (unsigned x = 0; x < tiles; ++x) {
        for (unsigned y = 0; y < tiles; ++y) {
            ctx.width = w;
            ctx.height = h;
            ctx.pushState();
            ctx.clip(static_cast<float>(x) * w, static_cast<float>(y) * h, w, h);
            ctx.translate(static_cast<float>(x) * w, static_cast<float>(y) * h);
            drawBackground(ctx, mesh);
            drawMeshStandard(ctx, mesh, vertexPosition, &topology);
            ctx.popState();
            ctx.width = fullW;
            ctx.height = fullH;
        }
    }
}

void staticFrame(benchmark::State& state, unsigned tiles) {
    useFastStyle();
    const EditorMesh& mesh = animatedModel();
    const Camera camera = autoscale(Camera{}, mesh, WIDTH, HEIGHT);
    wxBitmap bitmap(WIDTH, HEIGHT, 24);
    wxMemoryDC dc(bitmap);
    const wxBrush background(wxColour(255, 255, 255));
    MeshTopology topology;
    auto paint = [&] {
        dc.SetBackground(background);
        dc.Clear();
        const auto ctx = makeDrawCtx(dc, true, camera, mesh, everything(), wxSize(WIDTH, HEIGHT));
        drawStill(*ctx, mesh, tiles, topology);
    };
    paint(); // what a window does once per model: the lines' ends found by name
    for (auto _ : state)
        paint();
    dc.SelectObject(wxNullBitmap);
    setSettingsProvider(nullptr);
}

// One tick and one paint of the animation window: the time advanced by a frame, every tile's
// positions computed from the model and the moving model drawn. "Show original" is off, so the
// frame draws the model once, as the still frame does.
void animatedFrame(benchmark::State& state, bool fourTiles) {
    useFastStyle();
    const EditorMesh& mesh = animatedModel();
    BenchHost host(mesh);
    auto* frame = new AnimationFrame(nullptr, &host);
    frame->buildLayout(); // ticks every frequency of the model's first set
    frame->buildControls();
    for (wxWindow* child : frame->GetChildren()) {
        if (auto* box = dynamic_cast<wxCheckBox*>(child); box && box->GetLabel() == "Show original") {
            box->SetValue(false);
            wxCommandEvent e(wxEVT_CHECKBOX, box->GetId());
            e.SetInt(0);
            e.SetEventObject(box);
            box->ProcessWindowEvent(e);
        }
    }
    if (fourTiles) {
        frame->splitX();
        frame->splitY();
    }
    if (frame->params().showOriginal || frame->tiles().active().tickedIds.size() != FREQUENCIES)
        state.SkipWithError("the animation is not set up as meant");

    const Camera camera = autoscale(Camera{}, mesh, WIDTH, HEIGHT);
    wxBitmap bitmap(WIDTH, HEIGHT, 24);
    wxMemoryDC dc(bitmap);
    const wxBrush background(wxColour(255, 255, 255));
    std::int64_t now = 0;
    auto tickAndPaint = [&] {
        frame->onTick(now);
        now += 33;
        dc.SetBackground(background);
        dc.Clear();
        const auto ctx = makeDrawCtx(dc, true, camera, mesh, everything(), wxSize(WIDTH, HEIGHT));
        frame->paintTiles(*ctx, mesh);
    };
    // What the window does once when the animation starts: the motion planned and the lines'
    // ends found by name. The frames after it are what an animation costs.
    tickAndPaint();
    for (auto _ : state)
        tickAndPaint();
    dc.SelectObject(wxNullBitmap);
    frame->Destroy();
    setSettingsProvider(nullptr);
}

void BM_StaticFrame(benchmark::State& state) {
    staticFrame(state, 1);
}
void BM_StaticFrame4Tiles(benchmark::State& state) {
    staticFrame(state, 2);
}
void BM_AnimatedFrame(benchmark::State& state) {
    animatedFrame(state, false);
}
void BM_AnimatedFrame4Tiles(benchmark::State& state) {
    animatedFrame(state, true);
}

BENCHMARK(BM_StaticFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnimatedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StaticFrame4Tiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnimatedFrame4Tiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100 frames of the example model moving, 800 x 600, as the capture takes them from the canvas.
struct Capture {
    std::vector<wxImage> frames;
    std::vector<Color> palette;
};

const Capture& exampleCapture() {
    static const Capture capture = [] {
        Capture c;
        const auto record = loadModel(std::string(ZEL_SOURCE_DIR) + "/examples/motor_pump.zel");
        const EditorMesh mesh = record ? record->document.model : EditorMesh();
        const Settings settings;
        c.palette = capturePalette(settings, mesh);
        TileList tiles{Tile{mesh.animFreqs().empty() ? "" : mesh.animFreqs().front().anim_set_id, {}}};
        for (const AnimFreq& f : mesh.animFreqs())
            if (f.anim_set_id == tiles[0].setName)
                tiles[0].tickedIds.insert(f.id);
        const Camera camera = autoscale(Camera{}, mesh, WIDTH, HEIGHT);
        AnimationParams params;
        const double scale = vibrationScaleFactor(mesh, tiles, params);
        const double rate = timeRate(mesh, tiles, params, settings);
        for (int i = 0; i < 100; ++i) {
            wxBitmap bitmap(WIDTH, HEIGHT, 24);
            {
                wxMemoryDC dc(bitmap);
                dc.SetBackground(wxBrush(wxColour(255, 255, 255)));
                dc.Clear();
                const auto ctx = makeDrawCtx(dc, false, camera, mesh, everything(), wxSize(WIDTH, HEIGHT));
                drawBackground(*ctx, mesh);
                drawMeshStandardAt(*ctx, mesh, deformedPositions(mesh, tiles[0], params, scale));
            }
            c.frames.push_back(bitmap.ConvertToImage());
            params = advance(params, i * 100, rate);
        }
        return c;
    }();
    return capture;
}

// What finishing a capture does: every frame mapped to the palette and written as one animated
// GIF in memory.
void BM_FinishCapture(benchmark::State& state) {
    const Capture& capture = exampleCapture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        PaletteMapper mapper(capture.palette);
        GifWriter writer(WIDTH, HEIGHT, capture.palette, 100);
        for (const wxImage& image : capture.frames) {
            IndexedFrame frame{WIDTH, HEIGHT, std::vector<std::uint8_t>(std::size_t{WIDTH} * HEIGHT)};
            mapper.map(image.GetData(), frame.pixels.size(), frame.pixels.data());
            writer.addFrame(frame);
        }
        bytes = writer.finish().size();
    }
    state.counters["gif_bytes"] = static_cast<double>(bytes);
}

// The toolkit's GIF writer on the same frames, already mapped to the palette (each image holds
// palette colours only and carries the palette).
void BM_GifWriteOnly(benchmark::State& state) {
    const Capture& capture = exampleCapture();
    PaletteMapper mapper(capture.palette);
    std::vector<unsigned char> r, g, b;
    for (const Color& c : capture.palette) {
        r.push_back(c.r);
        g.push_back(c.g);
        b.push_back(c.b);
    }
    const wxPalette palette(static_cast<int>(r.size()), r.data(), g.data(), b.data());
    wxImageArray mapped;
    for (const wxImage& image : capture.frames) {
        wxImage m = image.Copy();
        unsigned char* p = m.GetData();
        for (int i = 0; i < WIDTH * HEIGHT; ++i, p += 3) {
            const Color c = capture.palette[mapper.indexOf(Color{p[0], p[1], p[2]})];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
        m.SetPalette(palette);
        mapped.Add(m);
    }
    wxGIFHandler handler;
    std::size_t bytes = 0;
    for (auto _ : state) {
        wxMemoryOutputStream out;
        if (!handler.SaveAnimation(mapped, &out, false, 100))
            state.SkipWithError("the toolkit did not write the GIF");
        bytes = out.GetSize();
    }
    state.counters["gif_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_FinishCapture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GifWriteOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A one-minute capture at the default 10 frames a second: 600 frames of 800 x 600 taken as the
// window takes them (rendered, then mapped at once), then finished. Run alone under
// `/usr/bin/time -v` for the peak memory.
void BM_Capture600Frames(benchmark::State& state) {
    const Capture& capture = exampleCapture();
    for (auto _ : state) {
        PaletteMapper mapper(capture.palette);
        std::vector<IndexedFrame> frames;
        for (int i = 0; i < 600; ++i) {
            const wxImage& image = capture.frames[static_cast<std::size_t>(i) % capture.frames.size()];
            IndexedFrame frame{WIDTH, HEIGHT, std::vector<std::uint8_t>(std::size_t{WIDTH} * HEIGHT)};
            mapper.map(image.GetData(), frame.pixels.size(), frame.pixels.data());
            frames.push_back(std::move(frame));
        }
        GifWriter writer(WIDTH, HEIGHT, capture.palette, 100);
        for (IndexedFrame& f : frames) {
            writer.addFrame(f);
            f = IndexedFrame{};
        }
        benchmark::DoNotOptimize(writer.finish());
    }
}
BENCHMARK(BM_Capture600Frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
