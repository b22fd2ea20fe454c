/*
 * Runs zel-tool through runTool and checks its exit status, standard output and standard error for
 * info, normalize, animate, --help and --version. Models come from the shared model data folder or
 * are written into a TempDir. In the cases checked, status 0 is success and 1 is a model that
 * could not be loaded or saved, or a missing display. Status 2 is wrong usage, which prints the
 * usage on standard error and nothing on standard output.
 */
#include <string>
#include <vector>


#include <gtest/gtest.h>

#include "support/model_fixtures.h"
#include "support/run_tool.h"
#include "support/temp_files.h"

using zel::test::modelDataDir;
using zel::test::readBytes;
using zel::test::runTool;
using zel::test::ToolRun;
using zel::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Full path of a fixture in the model data folder, e.g. data("golden.zel") is
// modelDataDir()/"golden.zel" as a string.
std::string data(const char* name) { return (modelDataDir() / name).string(); }

} // namespace

TEST(ZelTool, InfoCountsWhatTheModelKeeps) {
    const ToolRun r = runTool({"info", data("lenient.zel")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Records the model's rules drop are not counted; sets in natural order.
    EXPECT_EQ(r.out, R"({
   "anim_freqs" : 3,
   "anim_sets" : [ "P9", "P10", "set 0" ],
   "camera" : true,
   "dirs" : 2,
   "edges" : 2,
   "phasors" : 3,
   "vertices" : 3,
   "win_rect" : false
}
)");
    // For golden.zel only single keys are searched for, so its other counts can change without
    // touching this test.
    const ToolRun g = runTool({"info", data("golden.zel")});
    EXPECT_EQ(g.status, 0);
    EXPECT_NE(g.out.find("\"anim_sets\" : [ \"10\", \"Run-up\", \"set 0\" ]"), std::string::npos) << g.out;
    EXPECT_NE(g.out.find("\"phasors\" : 7"), std::string::npos);
    EXPECT_NE(g.out.find("\"win_rect\" : true"), std::string::npos);
}

TEST(ZelTool, NormalizeSavesAsTheApplicationDoes) {
    TempDir dir;
    struct Case {
        const char* in;
        const char* expected;
    };
    // golden.zel must come back byte for byte, so normalizing an already normal file changes
    // nothing; lenient.zel is compared with its kept normalized form.
    for (const Case& c : {Case{"lenient.zel", "lenient_normalized.zel"}, Case{"golden.zel", "golden.zel"}}) {
        const fs::path out = dir / c.in;
        const ToolRun r = runTool({"normalize", data(c.in), out.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        // A successful normalize prints nothing on either stream.
        EXPECT_EQ(r.out + r.err, "");
        EXPECT_EQ(readBytes(out), readBytes(modelDataDir() / c.expected)) << c.in;
    }
}

TEST(ZelTool, ABadModelGivesTheLoadErrorAndStatusOne) {
    TempDir dir;
    // The file's only direction has the id "x7", and the error calls it direction 1, so directions
    // are counted from one in messages.
    zel::test::writeBytes(dir / "bad.zel", "{\"dirs\": [{\"id\": \"x7\"}]}");
    const ToolRun bad = runTool({"info", (dir / "bad.zel").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "Could not load model:\n" + (dir / "bad.zel").string() +
                           ": direction 1: \"x7\" is not a number\n");

    // A missing input fails before anything is written: the message carries the system's reason,
    // and out.zel is never created.
    const ToolRun missing = runTool({"normalize", (dir / "missing.zel").string(), (dir / "out.zel").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Could not load model:\n" + (dir / "missing.zel").string() +
                               ": could not read the file: No such file or directory\n");
    EXPECT_FALSE(fs::exists(dir / "out.zel"));

    // A save that fails is an error too, and says why.
    const ToolRun unsaved = runTool({"normalize", data("golden.zel"), dir.path().string()});
    EXPECT_EQ(unsaved.status, 1);
    EXPECT_EQ(unsaved.err.rfind("Could not save model:\n", 0), 0u) << unsaved.err;
}

TEST(ZelTool, WrongUsageGivesTheUsageAndStatusTwo) {
    // Each case has a missing or extra argument or an unknown command, or puts an argument after
    // --help or --version.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"info"}, {"info", "a", "b"}, {"normalize", "a"}, {"normalize", "a", "b", "c"}, {"convert", "a"}, {"--help", "x"}, {"--version", "x"},
    };
    for (const auto& args : cases) {
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // rfind(text, 0) == 0 holds only when the string starts with text.
        EXPECT_EQ(r.err.rfind("usage: zel-tool info MODEL\n", 0), 0u) << r.err;
    }
}

TEST(ZelTool, HelpAndVersionAnswerOnStandardOutput) {
    const ToolRun help = runTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("usage: zel-tool info MODEL\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("dump-measurement"), std::string::npos);
    EXPECT_EQ(runTool({"-h"}).out, help.out);

    const ToolRun version = runTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "zel-tool 1.10.0\n");
}

// Wrong usage of animate is found before the toolkit starts: the same answer without a display.
TEST(ZelTool, AnimateWithWrongUsageGivesItsUsageAndStatusTwo) {
    // The example model is taken from the source tree named by ZEL_SOURCE_DIR.
    const std::string model = (fs::path(ZEL_SOURCE_DIR) / "examples" / "motor_pump.zel").string();
    // base is a complete call; with() appends to it. Each appended case repeats an option or gives
    // a bad value: 0 or 10001 frames, a size 15 wide or 4097 high, a size without a height or
    // width, a negative or non-numeric frequency. Others give an unknown option, a second model,
    // or an option with no value.
    const std::vector<std::string> base = {"animate", model, "--set", "Impact test", "--out", "x.gif"};
    const auto with = [&base](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const std::vector<std::vector<std::string>> cases = {
        {"animate"},
        {"animate", model, "--out", "x.gif"},
        {"animate", model, "--set", "Impact test"},
        {"animate", "--set", "Impact test", "--out", "x.gif"},
        with({"--set", "Impact test"}),
        with({"--out", "y.gif"}),
        with({"--quantity", "speed"}),
        with({"--frames", "0"}),
        with({"--frames", "10001"}),
        with({"--frames", "3x"}),
        with({"--size", "480"}),
        with({"--size", "15x100"}),
        with({"--size", "480x4097"}),
        with({"--size", "x360"}),
        with({"--freq", "-1"}),
        with({"--freq", "one"}),
        with({"--colour", "red"}),
        with({"another.zel"}),
        with({"--frames"}),
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& a : args)
            shown += " " + a;
        SCOPED_TRACE(shown);
        // Runs without DISPLAY and WAYLAND_DISPLAY: status 2 here shows the arguments are checked
        // before a display is needed.
        const ToolRun r = runTool(args, {"DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // The error opens with a "zel-tool animate:" reason line, and the animate usage follows on
        // a later line.
        EXPECT_EQ(r.err.rfind("zel-tool animate: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("\nusage: zel-tool animate MODEL --set NAME"), std::string::npos) << r.err;
    }
}

TEST(ZelTool, AnimateWithoutADisplaySaysSoAndWritesNothing) {
    TempDir dir;
    const std::string model = (fs::path(ZEL_SOURCE_DIR) / "examples" / "motor_pump.zel").string();
    const ToolRun r = runTool({"animate", model, "--set", "Impact test", "--out", (dir / "a.gif").string()},
                              {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("zel-tool animate: no display connection"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
    // Without a display the tool stops with status 1, points to xvfb-run and leaves no output
    // file; --help gives the same advice.
    EXPECT_FALSE(fs::exists(dir / "a.gif"));

    const ToolRun help = runTool({"--help"});
    EXPECT_NE(help.out.find("zel-tool animate MODEL --set NAME"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("xvfb-run"), std::string::npos) << help.out;
}
