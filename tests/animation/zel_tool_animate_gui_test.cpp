// zel-tool animate draws, so it runs here, where the tests have a display.
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <wx/gifdecod.h>
#include <wx/wfstream.h>

#include "shell/frame_fixture.h"
#include "support/run_tool.h"
#include "zel/animation/gif_capture.h"
#include "zel/animation/gui/animation_frame.h"

using namespace zel;
using namespace zel::test;
namespace fs = std::filesystem;

namespace {

// ZEL_SOURCE_DIR is a build-time macro naming the source tree that holds the example model.
const std::string EXAMPLE = (fs::path(ZEL_SOURCE_DIR) / "examples" / "motor_pump.zel").string();
const std::string RUNNING = "Running at 2958 RPM";

// ok stays false unless the file opened, decoded and every frame converted, so callers assert it
// before reading frames.
struct Gif {
    bool ok = false;
    wxSize size;
    std::vector<wxImage> frames;
    std::vector<long> delays;
};

Gif readGif(const fs::path& path) {
    Gif gif;
    wxFileInputStream in(path.string());
    if (!in.IsOk())
        return gif;
    wxGIFDecoder decoder;
    if (decoder.LoadGIF(in) != wxGIF_OK)
        return gif;
    gif.size = decoder.GetAnimationSize();
    for (unsigned i = 0; i < decoder.GetFrameCount(); ++i) {
        wxImage frame;
        if (!decoder.ConvertToImage(i, &frame))
            return gif;
        gif.frames.push_back(frame);
        // wxGIFDecoder reports each frame's delay in milliseconds.
        gif.delays.push_back(decoder.GetDelay(i));
    }
    gif.ok = true;
    return gif;
}

// b must be at least as large as a, since only a's size is walked.
int differingPixels(const wxImage& a, const wxImage& b) {
    int n = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            n += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                 a.GetBlue(x, y) != b.GetBlue(x, y);
    return n;
}

} // namespace

TEST(ZelToolAnimate, WritesOnePeriodOfTheExampleAtTheCaptureRateInThePalette) {
    TempDir dir;
    // runTool runs the command-line tool and returns its exit status, standard output and standard
    // error.
    const ToolRun r = runTool({"animate", EXAMPLE, "--set", RUNNING, "--size", "320x240", "--out",
                               (dir / "running.gif").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const Gif gif = readGif(dir / "running.gif");
    ASSERT_TRUE(gif.ok);
    // One period of 1 s at 10 frames a second, as the window's capture takes them.
    EXPECT_EQ(gif.size, wxSize(320, 240));
    // With the example's 1 s period and the default capture rate of 10, the tool writes 1 × 10
    // frames, each lasting 1000 / 10 = 100 ms.
    ASSERT_EQ(gif.frames.size(), 10u);
    for (long delay : gif.delays)
        EXPECT_EQ(delay, 100);
    // Frames 0 and 5 are half a period apart, so a moving model must differ between them.
    EXPECT_GT(differingPixels(gif.frames[0], gif.frames[5]), 0) << "the model does not move";

    // Every pixel is a colour of the capture palette.
    const auto model = loadModel(EXAMPLE);
    ASSERT_TRUE(model);
    std::set<std::tuple<int, int, int>> palette;
    // The palette is built with default Settings, so it matches only if the tool used the same
    // setting colours and model colours.
    for (const Color c : capturePalette(Settings{}, model->document.model))
        palette.insert({c.r, c.g, c.b});
    int foreign = 0;
    for (const wxImage& frame : gif.frames)
        for (int y = 0; y < frame.GetHeight(); ++y)
            for (int x = 0; x < frame.GetWidth(); ++x)
                foreign += !palette.contains({frame.GetRed(x, y), frame.GetGreen(x, y), frame.GetBlue(x, y)});
    EXPECT_EQ(foreign, 0);

    // Given frames, one frequency and another quantity.
    const ToolRun some = runTool({"animate", EXAMPLE, "--set", RUNNING, "--freq", "2", "--quantity", "disp",
                                  "--frames", "3", "--size", "200x100", "--out", (dir / "some.gif").string()});
    ASSERT_EQ(some.status, 0) << some.err;
    const Gif three = readGif(dir / "some.gif");
    ASSERT_TRUE(three.ok);
    EXPECT_EQ(three.size, wxSize(200, 100));
    EXPECT_EQ(three.frames.size(), 3u);
}

TEST(ZelToolAnimate, WhatCannotBeDrawnOrWrittenGivesStatusOneAndNoFile) {
    TempDir dir;
    // The file is readable JSON, but the loader refuses it.
    writeBytes(dir / "bad.zel", "{\"dirs\": [{\"id\": \"x7\"}]}");
    struct Case {
        std::string model;
        std::vector<std::string> more;
        std::string out;
        std::string message;
    };
    const Case cases[] = {
        {(dir / "missing.zel").string(), {"--set", RUNNING}, "a.gif", "could not read the file"},
        {(dir / "bad.zel").string(), {"--set", RUNNING}, "a.gif", "could not load the model"},
        {EXAMPLE, {"--set", "Run-down"}, "a.gif",
         "the model has no animation set \"Run-down\" (its sets: \"Impact test\", \"Running at 2958 RPM\")"},
        // Frequency 5 is in the other set.
        {EXAMPLE, {"--set", RUNNING, "--freq", "1", "--freq", "5"}, "a.gif",
         "the set \"Running at 2958 RPM\" has no frequency with id 5 (its ids: 1, 2, 3, 4)"},
        {EXAMPLE, {"--set", RUNNING, "--frames", "1"}, "no such folder/a.gif", "could not write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"animate", c.model};
        args.insert(args.end(), c.more.begin(), c.more.end());
        args.push_back("--out");
        args.push_back((dir / c.out).string());
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Every failure must leave no output file behind, including the write that fails late.
        EXPECT_FALSE(fs::exists(dir / c.out));
    }
    // Only the first directory entry is checked, so it must be bad.zel. Any leftover file from the
    // cases above could come first and fail this check.
    EXPECT_EQ(fs::directory_iterator(dir.path())->path().filename(), "bad.zel") << "a temporary file was left";
}

// The tool draws what the window's capture takes: the first frame of the tool is the window's
// canvas at time 0, mapped to the same palette, pixel for pixel.
class ZelToolAnimateWindow : public FrameTest {};

TEST_F(ZelToolAnimateWindow, TheFirstFrameIsTheWindowsCaptureAtTimeZero) {
    frame->openFile(wxString::FromUTF8(EXAMPLE));
    // pump runs pending events so that the opened file reaches the view before it is read.
    pump();
    MeshView* v = view(0);
    AnimationFrame* a = v->animationFrame();
    // A new view shows the first set, all of it ticked, as the tool does by default.
    ASSERT_EQ(a->tiles().active().setName, RUNNING);
    a->Show();
    pump();
    // The canvas is grabbed right after the animation window is shown, before any tick has
    // advanced time.
    const wxImage shot = v->renderCanvas();
    ASSERT_TRUE(shot.IsOk());

    TempDir dir;
    // Asking for the shot's size makes every tool pixel line up with a window pixel.
    const ToolRun r = runTool({"animate", EXAMPLE, "--set", RUNNING, "--frames", "1", "--size",
                               std::to_string(shot.GetWidth()) + "x" + std::to_string(shot.GetHeight()), "--out",
                               (dir / "one.gif").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Gif gif = readGif(dir / "one.gif");
    ASSERT_TRUE(gif.ok);
    ASSERT_EQ(gif.frames.size(), 1u);
    ASSERT_EQ(gif.size, shot.GetSize());

    // The mapper uses the running app's settings and the view's model, matching what the window's
    // capture would use.
    PaletteMapper mapper(capturePalette(*App::get().settings(), v->document().model));
    int wrong = 0;
    for (int y = 0; y < shot.GetHeight(); ++y) {
        for (int x = 0; x < shot.GetWidth(); ++x) {
            // Each window pixel is reduced to its nearest palette colour, which is what the tool's
            // frame must hold at the same place.
            const Color want = mapper.palette()[mapper.indexOf(
                Color{shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)})];
            const wxImage& f = gif.frames[0];
            wrong += f.GetRed(x, y) != want.r || f.GetGreen(x, y) != want.g || f.GetBlue(x, y) != want.b;
        }
    }
    EXPECT_EQ(wrong, 0);
}
