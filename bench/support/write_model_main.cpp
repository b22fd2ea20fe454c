// Writes the benchmarks' large model to a file, to open it in the application or the tool:
//   zel_bench_model PATH
#include <cstdio>

#include "support/model_generator.h"
#include "zel/model/camera.h"
#include "zel/model/model_file.h"
#include "zel/model/window_rect.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    const zel::EditorMesh model = zel::bench::generateModel();
    return zel::saveModel(argv[1], model, zel::Camera{}, zel::WindowRect{10, 20, 800, 600, false}) ? 0 : 1;
}
