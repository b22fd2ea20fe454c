// Loading and saving a large model against what JsonCpp alone costs for the same text.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <json/reader.h>
#include <json/writer.h>

#include "support/model_generator.h"
#include "zel/model/model_file.h"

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
BENCHMARK(BM_WriteJsonOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveModel)->Unit(benchmark::kMillisecond)->MinTime(2.0);
