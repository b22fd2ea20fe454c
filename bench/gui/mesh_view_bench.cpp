// A model window with a large model: what one paint, one mouse move and one click cost.
#include <cmath>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "gui/support/model_window.h"
#include "zel/display/gui/canvas.h"
#include "zel/model/mesh_document.h"
#include "zel/model/settings.h"
#include "zel/shell/gui/app.h"
#include "zel/shell/gui/main_frame.h"
#include "zel/shell/gui/mesh_view.h"

namespace {
using namespace zel;

// A square grid of n x n points joined to their neighbours, with a direction at every tenth.
EditorMesh gridModel(int n) {
    VertexList vs;
    EdgeList es;
    DirList ds;
    const auto name = [n](int i, int j) { return std::to_string(i * n + j + 1); };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            vs.push_back({name(i, j),
                          Length(i * 0.1, LengthUnit::M),
                          Length(j * 0.1, LengthUnit::M),
                          Length(0.05 * std::sin(i * 0.2) * std::cos(j * 0.3), LengthUnit::M),
                          {}});
            if (i > 0)
                es.push_back({name(i - 1, j), name(i, j), {}, {}});
            if (j > 0)
                es.push_back({name(i, j - 1), name(i, j), {}, {}});
            if ((i * n + j) % 10 == 0)
                ds.push_back({static_cast<unsigned>(ds.size() + 1),
                              name(i, j),
                              Angle(0, AngleUnit::DEG),
                              Angle(90, AngleUnit::DEG),
                              {}});
        }
    }
    return EditorMesh().vertices(vs).edges(es).dirs(ds);
}

struct Window : bench::ModelWindow {
    explicit Window(int n)
        : ModelWindow(makeMeshDocument("grid", std::nullopt, "New model", gridModel(n))) {}
};

void setStyle(Settings::RenderStyle style) {
    updateSettings([style](Settings& s) { s.renderStyle = style; });
}

void paint(benchmark::State& state, Settings::RenderStyle style) {
    setStyle(style);
    Window w(static_cast<int>(state.range(0)));
    wxBitmap bitmap(w.view->canvas()->GetClientSize(), 32);
    wxMemoryDC dc(bitmap);
    for (auto _ : state)
        w.view->canvas()->draw(dc, true);
    state.SetLabel(std::to_string(state.range(0) * state.range(0)) + " points");
}

void BM_PaintFast(benchmark::State& state) {
    paint(state, Settings::RenderStyle::FAST);
}
void BM_PaintNice(benchmark::State& state) {
    paint(state, Settings::RenderStyle::NICE);
}

// What the canvas does for every motion of the mouse: a projection and the tooltip's pick.
void BM_HoverTooltip(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    const wxSize size = w.view->canvas()->GetClientSize();
    int k = 0;
    for (auto _ : state) {
        const Project p = w.view->canvas()->getProject();
        benchmark::DoNotOptimize(w.view->hoverText(p, float(k % size.x), float((k * 7) % size.y)));
        ++k;
    }
}

// A click that selects a point: the pick, the new selection and the refresh of title and menus.
void BM_ClickSelect(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    const Project p = w.view->canvas()->getProject();
    const glm::vec2 at = p.project(vertexPosition(
        w.view->document().model.vertices()[12345 % w.view->document().model.vertices().size()]));
    for (auto _ : state)
        w.view->onCanvasClick(p, at.x, at.y, true);
}

// The fast context draws long runs of lines and markers on two threads: wall time.
BENCHMARK(BM_PaintFast)->Arg(32)->Arg(316)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintNice)->Arg(32)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverTooltip)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickSelect)->Arg(316)->Unit(benchmark::kMillisecond);
} // namespace
