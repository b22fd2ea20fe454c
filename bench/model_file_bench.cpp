// Loading and saving a large model against what reading its bytes and JsonCpp alone cost.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <json/reader.h>
#include <json/writer.h>

#include "support/model_generator.h"
#include "zel/model/model_file.h"
#include "zel/model/read_file.h"

namespace {

struct Fixture {
    zel::EditorMesh model = zel::bench::generateModel();
    zel::Camera camera;
    zel::WindowRect rect{10, 20, 800, 600, false};
    Json::Value tree = zel::modelFileJson(model, camera, rect);
    std::string text = Json::StyledWriter().write(tree);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zel-bench";
    std::filesystem::path file = dir / "model.zel";

    Fixture() {
        std::filesystem::create_directories(dir);
        std::ofstream(file, std::ios::binary) << text;
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The file read into memory and parsed by JsonCpp, nothing more: the least any loader of a
// model file does.
void BM_ParseJsonOnly(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        std::ifstream in(f.file, std::ios::binary);
        std::string text(f.text.size(), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        Json::Value root;
        Json::Reader reader;
        if (!in || !reader.parse(text.data(), text.data() + text.size(), root, false))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}

void BM_LoadModel(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        auto doc = zel::loadModel(f.file.string());
        if (!doc)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}

// The file read into memory, nothing more: what no loader can go below.
void BM_ReadModelBytes(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        auto bytes = zel::readWholeFile(f.file.string());
        if (!bytes || bytes->size != f.text.size())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
long long statusBytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    long long kib = 0;
    while (in >> key) {
        if (key.size() == std::strlen(field) + 1 && key.compare(0, key.size() - 1, field) == 0 && (in >> kib))
            return kib * 1024;
        std::getline(in, key);
    }
    return -1;
}

struct LoadMemory {
    long long peak = -1;     // the highest resident size during the load, above the start
    long long retained = -1; // the resident size with the document loaded, above the start
};

// One load in a child process, so that neither the fixture nor earlier loads shape the heap it
// grows: the child first hands its free memory back, then loads and keeps the document.
LoadMemory measureLoad(const std::string& path) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::malloc_trim(0);
        const long long before = statusBytes("VmRSS");
        // Resets the peak to the resident size now.
        std::ofstream("/proc/self/clear_refs") << "5";
        auto doc = zel::loadModel(path);
        LoadMemory m;
        if (doc) {
            m.peak = statusBytes("VmHWM") - before;
            m.retained = statusBytes("VmRSS") - before;
        }
        const ssize_t written = ::write(pipeFds[1], &m, sizeof m);
        ::_exit(written == sizeof m ? 0 : 1);
    }
    ::close(pipeFds[1]);
    LoadMemory m;
    const bool got = pid > 0 && ::read(pipeFds[0], &m, sizeof m) == sizeof m;
    ::close(pipeFds[0]);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return got ? m : LoadMemory{};
}

// Peak and retained memory of one load, as counters in bytes and as multiples of the file's size.
void BM_LoadModelPeakMemory(benchmark::State& state) {
    const Fixture& f = fixture();
    LoadMemory m;
    for (auto _ : state)
        m = measureLoad(f.file.string());
    if (m.peak < 0) {
        state.SkipWithError("load failed");
        return;
    }
    const double size = static_cast<double>(f.text.size());
    state.counters["file_bytes"] = size;
    state.counters["peak_bytes"] = static_cast<double>(m.peak);
    state.counters["retained_bytes"] = static_cast<double>(m.retained);
    state.counters["peak_per_file"] = static_cast<double>(m.peak) / size;
    state.counters["retained_per_file"] = static_cast<double>(m.retained) / size;
}

void BM_WriteJsonOnly(benchmark::State& state) {
    const Json::Value& tree = fixture().tree;
    for (auto _ : state) {
        Json::StyledWriter writer;
        std::string out = writer.write(tree);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().text.size()));
}

void BM_SaveModel(benchmark::State& state) {
    const Fixture& f = fixture();
    const std::string out = (f.dir / "saved.zel").string();
    for (auto _ : state)
        if (!zel::saveModel(out, f.model, f.camera, f.rect))
            state.SkipWithError("save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}

} // namespace

BENCHMARK(BM_ParseJsonOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadModelBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadModelPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteJsonOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveModel)->Unit(benchmark::kMillisecond)->MinTime(2.0);
