// The undo history keeps whole models: a long run of small edits of a large model must keep little
// more than one model, the parts an edit leaves alone being shared between the snapshots.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include "support/model_generator.h"
#include "zel/editing/transform.h"
#include "zel/model/mesh_document.h"

namespace {

// Bytes the heap holds for the program now: what is reachable from anything alive, each block once
// however many snapshots share it, with the allocator's own overhead per block.
long long heapBytesInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

// 1,000 single-point moves, each one history entry, on a model of 100,000 points with a direction at
// every other one. The moves spread over the whole model, so no two touch the same part of a list.
void BM_HistoryMemory(benchmark::State& state) {
    constexpr std::size_t POINTS = 100000;
    constexpr std::size_t MOVES = 1000;
    long long modelBytes = 0, historyBytes = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        const long long start = heapBytesInUse();
        zel::MeshDocument doc;
        {
            const zel::EditorMesh model = zel::bench::generateModel({POINTS, 0, POINTS / 2, 0});
            doc = zel::makeMeshDocument("bench", std::nullopt, "Load", model);
        }
        modelBytes = heapBytesInUse() - start;

        const zel::Length step{1.0, zel::LengthUnit::MM};
        const auto moveBy = [&step](const zel::Pivot&, const zel::Vertex& v) {
            return zel::translateVertex(v, step, step, step);
        };
        const auto same = [](const zel::Dir& d) { return d; };
        for (std::size_t k = 0; k < MOVES; ++k) {
            // Points 1, 7920, 15839, ... round the model; those up to 50,000 have a direction.
            const std::string name = std::to_string(k * 7919 % POINTS + 1);
            const zel::EditorMesh moved = zel::transformPreview(doc.model, {name}, {}, moveBy, same);
            doc = zel::commitChange(std::move(doc), "Move/Copy", moved);
        }
        if (doc.undo.size() != MOVES)
            state.SkipWithError("a move left no history entry");
        historyBytes = heapBytesInUse() - start;
        benchmark::DoNotOptimize(doc);
    }
    state.counters["model_bytes"] = static_cast<double>(modelBytes);
    state.counters["history_bytes"] = static_cast<double>(historyBytes);
    state.counters["history_per_model"] = static_cast<double>(historyBytes) / static_cast<double>(modelBytes);
}

} // namespace

BENCHMARK(BM_HistoryMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
