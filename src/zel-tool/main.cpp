// zel-tool: model files from scripts and batch jobs. Only `animate` draws, and only it needs
// the toolkit's display connection.
//   zel-tool info MODEL         counts and animation sets of a model, as one JSON object
//   zel-tool normalize IN OUT   loads IN and saves it to OUT as the application saves a model
//   zel-tool dump-measurement FILE   the decoded content of a measurement file, as JSON
//   zel-tool animate MODEL --set NAME ... --out FILE.gif   an animation as an animated GIF
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <json/writer.h>
#include <wx/init.h>
#include <wx/log.h>

#include "zel/model/editor_mesh.h"
#include "zel/model/model_file.h"

#include "animate.h"
#include "dump_measurement.h"
#include "stderr_log.h"

namespace {

const char* const USAGE = "usage: zel-tool info MODEL\n"
                          "       zel-tool normalize IN OUT\n"
                          "       zel-tool dump-measurement FILE\n"
                          "       %s"
                          "       zel-tool --help | --version\n";

int usage() {
    std::fprintf(stderr, USAGE, zel::tool::ANIMATE_USAGE);
    return 2;
}

// --help and --version answer on standard output with status 0.
int information(const std::string& option) {
    if (option == "--version")
        std::fputs("zel-tool " ZEL_VERSION "\n", stdout);
    else {
        std::printf(USAGE, zel::tool::ANIMATE_USAGE);
        std::printf("\n"
                    "  info              counts and animation sets of a model, as JSON\n"
                    "  normalize         loads a model and saves it as the application does\n"
                    "  dump-measurement  the decoded content of a measurement file, as JSON\n"
                    "%s"
                    "Status: 0 done, 1 failed (a message on standard error), 2 wrong usage.\n",
                    zel::tool::ANIMATE_HELP);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int info(const std::string& path) {
    const auto doc = zel::loadModel(path);
    if (!doc)
        return 1;
    const zel::EditorMesh& m = doc->document.model;

    std::size_t phasors = 0;
    std::set<std::string> names;
    for (const zel::AnimFreq& f : m.animFreqs()) {
        phasors += f.phasors.size();
        names.insert(f.anim_set_id);
    }
    // Names that read as the same number ("01" and "1") keep their byte order.
    std::vector<std::string> sets(names.begin(), names.end());
    std::stable_sort(sets.begin(), sets.end(), zel::naturalLess);

    Json::Value out(Json::objectValue);
    out["vertices"] = Json::Value::UInt64(m.vertices().size());
    out["edges"] = Json::Value::UInt64(m.edges().size());
    out["dirs"] = Json::Value::UInt64(m.dirs().size());
    out["anim_freqs"] = Json::Value::UInt64(m.animFreqs().size());
    out["phasors"] = Json::Value::UInt64(phasors);
    Json::Value& list = out["anim_sets"] = Json::Value(Json::arrayValue);
    for (const std::string& s : sets)
        list.append(s);
    out["camera"] = doc->camera.has_value();
    out["win_rect"] = doc->windowRect.has_value();
    const std::string text = Json::StyledWriter().write(out);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int normalize(const std::string& in, const std::string& out) {
    const auto doc = zel::loadModel(in);
    if (!doc)
        return 1;
    return zel::saveModel(out, doc->document.model, doc->camera, doc->windowRect) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
                      std::strcmp(argv[1], "--version") == 0))
        return information(argv[1]);
    if (argc >= 2 && std::strcmp(argv[1], "dump-measurement") == 0)
        return zel::tool::dumpMeasurement(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "animate") == 0)
        return zel::tool::animate(argv[0], argc - 2, argv + 2);

    // Records the model drops while loading are expected here, not internal faults.
    wxSetAssertHandler(nullptr);
    wxInitializer wx(argc, argv);
    if (!wx.IsOk())
        return 1;
    delete wxLog::SetActiveTarget(new zel::tool::StderrLog);

    const std::vector<std::string> args(argv + 1, argv + argc);
    int status = 0;
    if (args.size() == 2 && args[0] == "info")
        status = info(args[1]);
    else if (args.size() == 3 && args[0] == "normalize")
        status = normalize(args[1], args[2]);
    else
        status = usage();
    wxLog::FlushActive();
    return status;
}
