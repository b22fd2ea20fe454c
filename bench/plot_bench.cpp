#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "zel/measurement/fresp_picks.h"

using namespace zel;

namespace {

// A spectrum with a peak every few lines over a slowly varying floor, like a measured one.
std::vector<double> spectrumLines(std::size_t n) {
    std::vector<double> m(n);
    for (std::size_t i = 0; i < n; ++i)
        m[i] = 1.0 + 0.5 * std::sin(double(i) * 0.37) + 0.25 * std::sin(double(i) * 0.011);
    return m;
}

// The candidates of a level search over the whole range with width 5: linear in the range.
void BM_LevelCandidates(benchmark::State& state) {
    const std::vector<double> m = spectrumLines(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto c = levelCandidates(m, 0, m.size() - 1, 5, 1.2);
        benchmark::DoNotOptimize(c.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LevelCandidates)->Arg(10000)->Arg(100000)->Arg(1000000)->Complexity(benchmark::oN);

} // namespace
