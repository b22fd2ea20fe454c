#include <memory>

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>

#include "support/bench_models.h"
#include "zel/display/gui/draw_ctx.h"
#include "zel/display/gui/scene.h"
#include "zel/model/settings.h"

using namespace zel;

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

const EditorMesh& largeModel() {
    static const EditorMesh mesh =
        bench::gridModel(10000, 20000, 10000).selectedVertices({"P1", "P2", "P101", "P102"});
    return mesh;
}

// One paint of the large model into an 800 x 600 back buffer, everything shown (with the point
// and direction labels when the argument is 1), as the canvas paints it.
void drawModel(benchmark::State& state, Settings::RenderStyle style) {
    Settings settings;
    settings.renderStyle = style;
    const SettingsPtr inForce = std::make_shared<const Settings>(settings);
    setSettingsProvider([inForce] { return inForce; });

    const EditorMesh& mesh = largeModel();
    const Camera camera = autoscale(Camera{}, mesh, WIDTH, HEIGHT);
    ViewFlags flags;
    flags.showVertices = flags.showEdges = flags.showDirs = true;
    flags.showGrid = flags.showAxes = flags.showPivot = true;
    flags.showVertexLabels = flags.showDirLabels = state.range(0) != 0;

    wxBitmap bitmap(WIDTH, HEIGHT, 24);
    wxMemoryDC dc(bitmap);
    const wxBrush background(wxColour(255, 255, 255));
    for (auto _ : state) {
        dc.SetBackground(background);
        dc.Clear();
        const std::shared_ptr<DrawCtx> ctx =
            makeDrawCtx(dc, true, camera, mesh, flags, wxSize(WIDTH, HEIGHT));
        drawBackground(*ctx, mesh);
        drawMeshStandard(*ctx, mesh, vertexPosition);
    }
    dc.SelectObject(wxNullBitmap);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    setSettingsProvider(nullptr);
}

void BM_DrawModelFast(benchmark::State& state) {
    drawModel(state, Settings::RenderStyle::FAST);
}
void BM_DrawModelNice(benchmark::State& state) {
    drawModel(state, Settings::RenderStyle::NICE);
}

BENCHMARK(BM_DrawModelFast)
    ->ArgName("labels")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The anti-aliased context draws on two threads where it can: the time is the wall time of a
// frame, the CPU time that of the whole process.
BENCHMARK(BM_DrawModelNice)
    ->ArgName("labels")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
