/*
 * Times picking a point, a line and a direction under the cursor on grid models of 100,000 points,
 * projected through a camera zoomed to fit an 800 by 600 view; item counts are the elements one
 * pick passes over.
 */
#include <benchmark/benchmark.h>

#include "support/bench_models.h"
#include "zel/display/project.h"

using namespace zel;

namespace {

Project projectFor(const EditorMesh& mesh, bool labels) {
    const Camera camera = autoscale(Camera{}, mesh, 800, 600);
    ViewFlags flags;
    // Labels on points and directions are switched together, as BM_PickVertex's labels argument
    // asks.
    flags.showVertexLabels = flags.showDirLabels = labels;
    return Project{computeViewMatrix(camera, mesh), 800.0f, 600.0f, camera, Settings{}, flags};
}

// One mouse move over a large model: one pass over the points.
void BM_PickVertex(benchmark::State& state) {
    const EditorMesh mesh = bench::gridModel(100000, 0, 0);
    const Project p = projectFor(mesh, state.range(0) != 0);
    float mx = 390.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.pickVertex(mesh.vertices(), mx, 290.0f));
        // The cursor alternates between x 390 and x 410 at y 290, near the centre of the 800 by
        // 600 view.
        mx = mx == 390.0f ? 410.0f : 390.0f;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(mesh.vertices().size()));
}
BENCHMARK(BM_PickVertex)->ArgName("labels")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Lines and directions are found through one name map per pick.
void BM_PickEdge(benchmark::State& state) {
    // With side 317 the grid has 199,367 neighbour lines, so gridModel adds 633 diagonals to reach
    // 200,000.
    const EditorMesh mesh = bench::gridModel(100000, 200000, 0);
    const Project p = projectFor(mesh, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.pickEdge(mesh, 400.0f, 300.0f));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(mesh.edges().size()));
}
BENCHMARK(BM_PickEdge)->Unit(benchmark::kMillisecond);

void BM_PickDir(benchmark::State& state) {
    const EditorMesh mesh = bench::gridModel(100000, 0, 100000);
    const Project p = projectFor(mesh, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.pickDir(mesh, 400.0f, 300.0f));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(mesh.dirs().size()));
}
BENCHMARK(BM_PickDir)->Unit(benchmark::kMillisecond);

} // namespace
