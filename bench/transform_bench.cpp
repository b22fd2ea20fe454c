// The preview of a transformation is worked out again on every redraw: rotating every point of a
// large model must cost about what copying its points into a new model costs.
#include <benchmark/benchmark.h>

#include "support/model_generator.h"
#include "zel/editing/selection.h"
#include "zel/editing/transform.h"

namespace {

// Points with a direction at every other one, no lines or frequencies: the parts a rotation works on.
zel::EditorMesh selectedModel(std::size_t n) {
    const zel::EditorMesh model = zel::bench::generateModel({n, 0, n / 2, 0});
    return model.selectedVertices(zel::allVertexNames(model));
}

void BM_RotateSelection(benchmark::State& state) {
    const zel::EditorMesh model = selectedModel(static_cast<std::size_t>(state.range(0)));
    // The action finds its targets when they change, not on every redraw.
    const zel::TargetPositions found = zel::findTargets(model, model.selectedVertices());
    for (auto _ : state) {
        // What the rotation dialog's preview does, about X so the directions turn in 3D.
        const zel::Rotation rotation({30, zel::AngleUnit::DEG}, zel::Axis::X);
        zel::EditorMesh preview = zel::transformPreview(
            model, model.selectedVertices(), found, {},
            [&](const zel::Pivot& p, const zel::Vertex& v) { return rotation.vertex(p, v); },
            [&](const zel::Dir& d) { return rotation.dir(d); });
        benchmark::DoNotOptimize(preview);
    }
}

// The same points copied one by one into a new model: the floor any change of every point stands
// on. (Copying the list as a whole would only share its storage.)
void BM_CopyVertices(benchmark::State& state) {
    const zel::EditorMesh model = selectedModel(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        zel::VertexList copy(model.vertices().begin(), model.vertices().end());
        zel::EditorMesh fresh = zel::EditorMesh().vertices(std::move(copy));
        benchmark::DoNotOptimize(fresh);
    }
}

// The same points copied one by one and set again on the model they came from: the setter finds
// the same names in the same order, as after every move of points.
void BM_ReplaceVertices(benchmark::State& state) {
    const zel::EditorMesh model = selectedModel(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        zel::VertexList copy(model.vertices().begin(), model.vertices().end());
        zel::EditorMesh replaced = model.vertices(std::move(copy));
        benchmark::DoNotOptimize(replaced);
    }
}

// Finding 100,000 targets and the directions at them by name: what the rotation's action does when
// its targets change.
void BM_FindTargets(benchmark::State& state) {
    const zel::EditorMesh model = selectedModel(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        zel::TargetPositions found = zel::findTargets(model, model.selectedVertices());
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(BM_FindTargets)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceVertices)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateSelection)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyVertices)->Arg(100000)->Unit(benchmark::kMillisecond);
