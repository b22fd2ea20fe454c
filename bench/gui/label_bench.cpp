// Labels alone: a large model shows one per point and one per direction in every paint.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>

#include "zel/display/gui/draw_ctx.h"
#include "zel/display/gui/fast_draw_ctx.h"

namespace {
using namespace zel;

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

// 20,000 labels as a model of 10,000 points and 10,000 directions names them, spread over an
// 800 x 600 bitmap in the label font of the settings, with the fast context.
void BM_DrawLabelsFast(benchmark::State& state) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-20.0f, WIDTH), y(-10.0f, HEIGHT);
    struct Label {
        wxString text;
        float x, y;
    };
    std::vector<Label> labels;
    for (int i = 1; i <= 10000; ++i) {
        labels.push_back({wxString::Format("P%d", i), x(random), y(random)});
        labels.push_back({wxString::Format("%d", i), x(random), y(random)});
    }
    wxBitmap bitmap(WIDTH, HEIGHT, 24);
    wxMemoryDC dc(bitmap);
    const wxFont font = labelFontOf(Settings{});
    for (auto _ : state) {
        FastDrawCtx ctx(Project{glm::mat4(1.0f), WIDTH, HEIGHT, Camera{}, Settings{}, ViewFlags{}},
                        font, &dc);
        for (const Label& l : labels) {
            ctx.setTextColor(Color{0, 0, 200});
            ctx.drawText(l.text, l.x, l.y);
        }
    }
    dc.SelectObject(wxNullBitmap);
    state.counters["labels_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * labels.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawLabelsFast)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
