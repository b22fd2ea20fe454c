// The benchmarks' large model (100,000 points, 200,000 lines, 50,000 directions, 20 animation
// frequencies) opened in a model window: how long the load and the first paint take, and what
// one step of a turn of the view by the mouse costs to draw, in the fast style.
#include <chrono>
#include <filesystem>
#include <optional>

#include <time.h>

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "gui/support/model_window.h"
#include "support/model_generator.h"
#include "zel/display/gui/canvas.h"
#include "zel/model/model_file.h"
#include "zel/model/settings.h"
#include "zel/shell/gui/app.h"
#include "zel/shell/gui/main_frame.h"
#include "zel/shell/gui/mesh_view.h"

namespace {
using namespace zel;
using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double clockSeconds(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The process's CPU time: on a shared machine the wall clock also counts the others' work.
double cpuSeconds() {
    return clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// The calling thread's alone: the drawing's other thread is the rest of the process's.
double threadCpuSeconds() {
    return clockSeconds(CLOCK_THREAD_CPUTIME_ID);
}

struct ModelFile {
    std::filesystem::path path;
    ModelFile(const char* name, const EditorMesh& model)
        : path(std::filesystem::temp_directory_path() / name) {
        if (!saveModel(path.string(), model, std::nullopt, std::nullopt))
            path.clear();
    }
    ~ModelFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

// Lines between random points: each crosses the whole view, the worst case for drawing.
const ModelFile& modelFile() {
    static ModelFile f("zel-bench-large.zel", bench::generateModel());
    return f;
}

// The same counts as a measured structure: lines between neighbouring points.
const ModelFile& meshFile() {
    static ModelFile f("zel-bench-large-mesh.zel", bench::generateMeshModel());
    return f;
}

// The fast style in force for the application's settings.
MeshDocument inFastStyle(const DocumentRecord& rec) {
    setSettingsProvider([] { return App::get().settings(); });
    updateSettings([](Settings& s) { s.renderStyle = Settings::RenderStyle::FAST; });
    return rec.document;
}

// A model window on the loaded document, as the application opens one, in the fast style.
struct Window : bench::ModelWindow {
    explicit Window(const DocumentRecord& rec) : ModelWindow(inFastStyle(rec)) {}
    // One paint of the whole canvas, as its paint event draws it.
    void paint() {
        wxBitmap bitmap(view->canvas()->GetClientSize(), 32);
        wxMemoryDC dc(bitmap);
        view->canvas()->draw(dc, true);
    }
};

// From the start of the load to the end of the first paint, as counters in seconds: the load
// (file to document), the window, the first paint (which finds every line's points once).
void BM_OpenLargeModel(benchmark::State& state) {
    const std::string path = modelFile().path.string();
    if (path.empty()) {
        state.SkipWithError("could not write the model");
        return;
    }
    double load = 0, window = 0, paint = 0, loadCpu = 0, windowCpu = 0, paintCpu = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = cpuSeconds();
        std::optional<DocumentRecord> rec = loadModel(path);
        const auto t1 = Clock::now();
        const double c1 = cpuSeconds();
        if (!rec) {
            state.SkipWithError("load failed");
            return;
        }
        Window w(*rec);
        rec.reset();
        const auto t2 = Clock::now();
        const double c2 = cpuSeconds();
        w.paint();
        const auto t3 = Clock::now();
        const double c3 = cpuSeconds();
        loadCpu = c1 - c0;
        windowCpu = c2 - c1;
        paintCpu = c3 - c2;
        load = seconds(t1 - t0);
        window = seconds(t2 - t1);
        paint = seconds(t3 - t2);
    }
    state.counters["load_s"] = load;
    state.counters["window_s"] = window;
    state.counters["first_paint_s"] = paint;
    state.counters["load_to_painted_s"] = window + paint;
    state.counters["load_cpu_s"] = loadCpu;
    state.counters["window_cpu_s"] = windowCpu;
    state.counters["first_paint_cpu_s"] = paintCpu;
}

// A middle-button drag turns the view a little per motion and repaints: one step.
void turn(benchmark::State& state, const ModelFile& file) {
    std::optional<DocumentRecord> rec = loadModel(file.path.string());
    if (!rec) {
        state.SkipWithError("load failed");
        return;
    }
    Window w(*rec);
    rec.reset();
    wxBitmap bitmap(w.view->canvas()->GetClientSize(), 32);
    wxMemoryDC dc(bitmap);
    Camera camera = w.view->canvas()->camera();
    const double thread0 = threadCpuSeconds();
    const double process0 = cpuSeconds();
    for (auto _ : state) {
        camera.azimuth += 0.01;
        w.view->canvas()->setCamera(camera);
        w.view->canvas()->draw(dc, true);
    }
    // The lines and markers are drawn on two bands of rows at once, the lower one by a second
    // thread: the time of a frame is the wall clock's on a quiet machine; on a busy one, the
    // longer of the two threads' CPU times per frame tells what a quiet machine would take.
    const double frames = static_cast<double>(state.iterations());
    const double thread = threadCpuSeconds() - thread0;
    const double all = cpuSeconds() - process0;
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["main_cpu_ms"] = 1e3 * thread / frames;
    state.counters["other_cpu_ms"] = 1e3 * (all - thread) / frames;
}

// The worst case: every line crosses the view, each pixel is drawn about forty times.
void BM_TurnLargeModel(benchmark::State& state) {
    turn(state, modelFile());
}

// What users' largest models are like: a finite-element mesh or a dense scan.
void BM_TurnLargeMesh(benchmark::State& state) {
    turn(state, meshFile());
}

} // namespace

BENCHMARK(BM_OpenLargeModel)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_TurnLargeModel)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_TurnLargeMesh)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
