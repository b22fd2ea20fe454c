// What keeping unsaved work for recovery costs the window's thread, against the write itself,
// which runs on the writer's thread.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "support/model_generator.h"
#include "zel/shell/recovery.h"
#include "zel/shell/recovery_writer.h"

namespace {

struct Fixture {
    zel::EditorMesh model = zel::bench::generateModel();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zel-recovery-bench";

    Fixture() { std::filesystem::create_directories(dir); }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

zel::RecoverySnapshot snapshotOf(const zel::EditorMesh& model) {
    return zel::RecoverySnapshot{zel::RecoveryRecord{"Model 1", "/home/user/models/pump.zel",
                                                     static_cast<std::int64_t>(std::time(nullptr))},
                                 model, zel::Camera{}, zel::WindowRect{0, 0, 800, 600, true}};
}

// The look at one window once a second when its model has not changed since the last write.
void BM_AutosaveCheckUnchanged(benchmark::State& state) {
    const Fixture& f = fixture();
    const zel::AutosaveState written{f.model, zel::AutosaveClock::now()};
    const zel::EditorMesh shown = f.model.selectedDirs({1, 2, 3});
    for (auto _ : state)
        benchmark::DoNotOptimize(zel::autosaveStep(written, true, shown, zel::AutosaveClock::now()));
}
BENCHMARK(BM_AutosaveCheckUnchanged);

// One autosave as the window's thread pays for it: the policy, the snapshot of the model (a copy
// of the value) and handing it to the writer, which is busy writing the previous one meanwhile.
void BM_AutosaveOnWindowThread(benchmark::State& state) {
    const Fixture& f = fixture();
    auto slot = zel::RecoverySlot::create((f.dir / "hand-over").string());
    if (!slot) {
        state.SkipWithError("no recovery folder");
        return;
    }
    zel::RecoveryWriter writer;
    writer.write(slot, snapshotOf(f.model));
    const zel::AutosaveState never{};
    for (auto _ : state) {
        if (zel::autosaveStep(never, true, f.model, zel::AutosaveClock::now()) == zel::AutosaveStep::WRITE)
            writer.write(slot, snapshotOf(f.model));
    }
    // Timing has ended with the loop.
    writer.discard(slot);
    writer.wait();
}
BENCHMARK(BM_AutosaveOnWindowThread)->Unit(benchmark::kMicrosecond);

// The write itself, on the writer's thread: the text of the model with its record, written to a
// new file that is flushed to the disk and renamed over the recovery file.
void BM_AutosaveWrite(benchmark::State& state) {
    const Fixture& f = fixture();
    auto slot = zel::RecoverySlot::create((f.dir / "write").string());
    if (!slot) {
        state.SkipWithError("no recovery folder");
        return;
    }
    const zel::RecoverySnapshot snapshot = snapshotOf(f.model);
    for (auto _ : state)
        if (zel::writeRecovery(*slot, snapshot))
            state.SkipWithError("write failed");
    slot->discard();
}
BENCHMARK(BM_AutosaveWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
