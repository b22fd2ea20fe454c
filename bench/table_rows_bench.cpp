// One edit of one cell in a table of N rows, as the table dialogs revalidate after every
// keystroke they receive: the rows written into a copy of the model the dialog opened with,
// the errors and the overlaps found, the working model built.
#include <benchmark/benchmark.h>

#include "support/model_generator.h"
#include "zel/editing/dir_rows.h"
#include "zel/editing/vertex_rows.h"

namespace {

zel::EditorMesh tableModel(std::size_t n) { return zel::bench::generateModel({n, 2 * n, n, 2}); }

void BM_RevalidatePoints(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const zel::EditorMesh initial = tableModel(n);
    zel::VertexRows rows = zel::vertexRows(initial);
    // A renamed point: its lines and directions follow, so the whole rebuild is measured.
    rows[n / 2].id = "renamed";
    const zel::RowSelection selected(n / 10, true);
    double x = 0.0;
    for (auto _ : state) {
        rows[n / 3].x = zel::Length{x += 1.0, zel::LengthUnit::MM};
        zel::EditorMesh model = initial;
        zel::TableErrors errors;
        const bool ok = zel::applyVertexRows(rows, selected, model, errors);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(model);
    }
    state.SetComplexityN(state.range(0));
}

void BM_RevalidateDirs(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const zel::EditorMesh initial = tableModel(n);
    zel::DirRows rows = zel::dirRows(initial);
    const zel::RowSelection selected(n / 10, true);
    double a = 0.0;
    for (auto _ : state) {
        rows[n / 3].azim = zel::Angle{a += 1.0, zel::AngleUnit::DEG};
        zel::EditorMesh model = initial;
        zel::TableErrors errors;
        const bool ok = zel::applyDirRows(rows, selected, model, errors);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(model);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_RevalidatePoints)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RevalidateDirs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
