// One paint of the spectrum plot of a large frequency-response file, as its window paints it.
#include <cmath>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "zel/measurement/gui/fresp_plot.h"

namespace {
using namespace zel;

PackedDoubles packed(std::size_t n, double (*f)(std::size_t)) {
    std::string bytes(8 * n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        const double v = f(i);
        std::memcpy(bytes.data() + 8 * i, &v, 8); // little-endian machines only, as the files
    }
    return PackedDoubles(ByteSlice::copyOf(bytes));
}

// A spectrum of n lines with a peak every few dozen lines and a wavy coherence.
FrespSpectrum largeSpectrum(std::size_t n) {
    FrespSpectrum s;
    s.channel = 1;
    s.lineSpacing = 0.125;
    s.re = packed(n, [](std::size_t i) { return 1.0 + std::sin(double(i) * 0.13) * std::sin(double(i) * 0.0007); });
    s.im = packed(n, [](std::size_t i) { return 0.5 * std::cos(double(i) * 0.031); });
    s.coherence = packed(n, [](std::size_t i) { return 0.5 + 0.45 * std::sin(double(i) * 0.01); });
    return s;
}

// At 1000 x 500 the lines are 100 times denser than the pixels: a bar per pixel column.
void BM_PaintFrespPlot(benchmark::State& state) {
    constexpr int WIDTH = 1000;
    constexpr int HEIGHT = 500;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* plot = new FrespPlot(frame, "bench", {largeSpectrum(static_cast<std::size_t>(state.range(0)))});
    plot->layout();
    wxBitmap bitmap(WIDTH, HEIGHT, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state)
        plot->paint(dc, wxSize(WIDTH, HEIGHT));
    dc.SelectObject(wxNullBitmap);
    frame->Destroy();
}
BENCHMARK(BM_PaintFrespPlot)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
