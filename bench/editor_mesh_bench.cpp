// Copying a model and replacing its selection must not depend on the model's size: the history
// and every action keep whole models.
#include <benchmark/benchmark.h>

#include "support/model_generator.h"
#include "zel/model/editor_mesh.h"

namespace {

void BM_CopyAndSetSelection(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const zel::EditorMesh model = zel::bench::generateModel({n, 2 * n, n / 2, 2});
    const zel::NameSet selection = {"1", "2", "3", "17", "42"};
    for (auto _ : state) {
        zel::EditorMesh copy = model;
        copy = copy.selectedVertices(selection);
        benchmark::DoNotOptimize(copy);
    }
}

} // namespace

BENCHMARK(BM_CopyAndSetSelection)->Arg(1000)->Arg(10000)->Arg(100000);
