#include <memory>

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "support/bench_models.h"
#include "zel/display/gui/draw_ctx.h"
#include "zel/display/gui/nice_draw_ctx.h"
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
// and direction labels when the argument is 1), as the canvas paints it. oneThread: the
// anti-aliased context without its worker thread, for comparison.
void drawModel(benchmark::State& state, Settings::RenderStyle style, bool oneThread = false) {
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
        std::shared_ptr<DrawCtx> ctx;
        if (oneThread) {
            Project projection{computeViewMatrix(camera, mesh), WIDTH, HEIGHT, camera, settings,
                               flags};
            std::shared_ptr<wxGraphicsContext> gc(
                wxGraphicsRenderer::GetDefaultRenderer()->CreateContextFromUnknownDC(dc));
            ctx = std::make_shared<NiceDrawCtx>(std::move(projection), labelFontOf(settings),
                                                std::move(gc), false);
        } else {
            ctx = makeDrawCtx(dc, true, camera, mesh, flags, wxSize(WIDTH, HEIGHT));
        }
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
void BM_DrawModelNiceOneThread(benchmark::State& state) {
    drawModel(state, Settings::RenderStyle::NICE, true);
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
// The same without the worker thread: what the two threads gain.
BENCHMARK(BM_DrawModelNiceOneThread)
    ->ArgName("labels")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
