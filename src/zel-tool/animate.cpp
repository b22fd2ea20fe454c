/*
 * Carries out the animate command. It parses the arguments into options before the toolkit starts,
 * so wrong usage returns 2 without needing a display. It then checks the set and frequency ids
 * against the loaded model and starts the toolkit with only the program's name. Each frame is
 * drawn off screen with the tile painter, mapped to the capture palette and added to a GIF writer.
 * The file is written only after every frame has been drawn. Messages go to standard error through
 * StderrLog, which is put in place again after the toolkit starts.
 */
#include "animate.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "zel/animation/gif_capture.h"
#include "zel/animation/gui/tile_painter.h"
#include "zel/animation/motion.h"
#include "zel/animation/tile_grid.h"
#include "zel/display/gui/draw_ctx.h"
#include "zel/display/gui/render_image.h"
#include "zel/display/project.h"
#include "zel/model/atomic_file.h"
#include "zel/model/model_file.h"
#include "zel/model/strings.h"

#include "stderr_log.h"

namespace zel::tool {

const char* const ANIMATE_USAGE =
    "zel-tool animate MODEL --set NAME [--freq ID ...] [--quantity acc|vel|disp]\n"
    "                         [--frames N] [--size WxH] --out FILE.gif\n";

const char* const ANIMATE_HELP =
    "  animate           the animation of a set of the model as an animated GIF, drawn as the\n"
    "                    animation window draws it (one tile, fast drawing, the capture palette)\n"
    "    --set NAME        the animation set (as `zel-tool info` lists it)\n"
    "    --freq ID         a frequency of the set to move, by its id in the model file (the \"id\"\n"
    "                      of the animation frequency); repeat for several; default all of the set\n"
    "    --quantity Q      the quantity the swing shows: acc, vel (default) or disp\n"
    "    --frames N        number of frames (1 to 10000); default one animation period at the\n"
    "                      capture framerate (10 frames of 100 ms with the default settings)\n"
    "    --size WxH        image size in pixels, each 16 to 4096; default 640x480\n"
    "    --out FILE.gif    the image, replaced only once it is written whole\n"
    "                    The program's default settings are used (colours, units, period, capture\n"
    "                    framerate), not the user's configuration. Drawing needs the toolkit's\n"
    "                    display connection (X11 or Wayland); on a machine without a screen run\n"
    "                    it under xvfb-run. Without a display it fails with status 1.\n";

namespace {

// Bounds both --frames and the default count taken from the settings, which is clamped with
// std::min.
constexpr int MAX_FRAMES = 10000;
// Bounds for each of width and height given with --size.
constexpr int MIN_SIZE = 16;
constexpr int MAX_SIZE = 4096;

// set and out are optional so that parse can tell a missing option from a repeated one. An empty
// freqs means every frequency of the set is ticked.
struct Options {
    std::string model;
    std::optional<std::string> set;
    std::vector<unsigned> freqs;
    AmplitudeType quantity = AmplitudeType::VELOCITY;
    std::optional<int> frames;
    int width = 640;
    int height = 480;
    std::optional<std::string> out;
};

// Wrong usage: the reason, then the usage text, with status 2.
int usageError(const std::string& why) {
    std::fprintf(stderr, "zel-tool animate: %s\nusage: %s", why.c_str(), ANIMATE_USAGE);
    return 2;
}

// A failure after the arguments were accepted: status 1, with no usage text.
int failure(const std::string& why) {
    std::fprintf(stderr, "zel-tool animate: %s\n", why.c_str());
    return 1;
}

// A whole decimal number in [lo, hi], all of the text.
std::optional<long> number(std::string_view text, long lo, long hi) {
    long value = 0;
    // from_chars accepts no sign "+", no spaces and no empty text. The end check refuses trailing
    // text, so "12x" fails, and "0x10" fails because only "0" is read. A value too large for long
    // comes back as an error code.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
        return std::nullopt;
    return value;
}

// The options, or the reason they are wrong.
std::variant<Options, std::string> parse(int argc, char** args) {
    Options o;
    bool haveModel = false;
    // args starts after the command's name. Every argument beginning "--" takes the next one as
    // its value, even when that one starts with "--": "--set --out" names the set "--out".
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = args[i];
        if (a.starts_with("--")) {
            if (i + 1 >= argc)
                return std::string(a) + " needs a value";
            const std::string_view v = args[++i];
            if (a == "--set") {
                // Only --set and --out refuse a repeat. A repeated --quantity, --frames or --size
                // keeps the last value, and --freq collects every id given.
                if (o.set)
                    return std::string("--set is given twice");
                o.set = std::string(v);
            } else if (a == "--freq") {
                // The range keeps an id within 0 to 0xffffffff before it is cast to unsigned.
                const auto id = number(v, 0, 0xffffffffL);
                if (!id)
                    return "--freq takes a frequency id (a whole number), not \"" + std::string(v) + "\"";
                o.freqs.push_back(static_cast<unsigned>(*id));
            } else if (a == "--quantity") {
                if (v == "acc")
                    o.quantity = AmplitudeType::ACCELERATION;
                else if (v == "vel")
                    o.quantity = AmplitudeType::VELOCITY;
                else if (v == "disp")
                    o.quantity = AmplitudeType::DISPLACEMENT;
                else
                    return "--quantity takes acc, vel or disp, not \"" + std::string(v) + "\"";
            } else if (a == "--frames") {
                const auto n = number(v, 1, MAX_FRAMES);
                if (!n)
                    return "--frames takes a number of frames from 1 to " + std::to_string(MAX_FRAMES) + ", not \"" +
                           std::string(v) + "\"";
                o.frames = static_cast<int>(*n);
            } else if (a == "--size") {
                // The text is split at the first 'x'. "640x480" gives 640 and 480. "640x" leaves
                // an empty height, "640x480x2" leaves "480x2", and "10x480" is below MIN_SIZE;
                // each of these is refused.
                const std::size_t x = v.find('x');
                const auto w = x == std::string_view::npos ? std::nullopt : number(v.substr(0, x), MIN_SIZE, MAX_SIZE);
                const auto h = x == std::string_view::npos ? std::nullopt : number(v.substr(x + 1), MIN_SIZE, MAX_SIZE);
                if (!w || !h)
                    return "--size takes WIDTHxHEIGHT in pixels, each from " + std::to_string(MIN_SIZE) + " to " +
                           std::to_string(MAX_SIZE) + ", not \"" + std::string(v) + "\"";
                o.width = static_cast<int>(*w);
                o.height = static_cast<int>(*h);
            } else if (a == "--out") {
                if (o.out)
                    return std::string("--out is given twice");
                o.out = std::string(v);
            } else {
                return "unknown option " + std::string(a);
            }
        } else if (!haveModel) {
            o.model = std::string(a);
            haveModel = true;
        } else {
            return "one model only, \"" + std::string(a) + "\" is one too many";
        }
    }
    // These are checked after the loop, so options may come before or after the model.
    if (!haveModel)
        return std::string("no model file given");
    if (!o.set)
        return std::string("--set NAME is needed");
    if (!o.out)
        return std::string("--out FILE.gif is needed");
    return o;
}

// "a", "b" and "c" as one text, for the messages.
std::string listed(const std::vector<std::string>& items) {
    // {"a", "b"} becomes "a", "b", each quoted and separated by a comma. An empty list gives the
    // word none.
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "\"" : ", \"") + item + "\"";
    return text.empty() ? "none" : text;
}

// The tile the options ask for, or the reason it cannot be made.
std::variant<Tile, std::string> chosenTile(const EditorMesh& model, const Options& o) {
    // The tile starts with no ticked ids. One pass over the model's frequencies collects every set
    // name for the error message and the ids of the chosen set, and ticks all of those ids when no
    // --freq was given.
    Tile tile{*o.set, {}};
    std::set<std::string> sets;
    std::vector<std::string> ids;
    for (const AnimFreq& f : model.animFreqs()) {
        sets.insert(f.anim_set_id);
        if (f.anim_set_id == tile.setName) {
            ids.push_back(std::to_string(f.id));
            if (o.freqs.empty())
                tile.tickedIds.insert(f.id);
        }
    }
    // The std::set lists the model's set names sorted and without duplicates.
    if (!sets.contains(tile.setName))
        return "the model has no animation set \"" + tile.setName + "\" (its sets: " +
               listed({sets.begin(), sets.end()}) + ")";
    // Each requested id must belong to the chosen set; an id that exists only in another set is
    // refused. The message lists the set's ids unquoted, in model order.
    for (const unsigned id : o.freqs) {
        bool found = false;
        for (const AnimFreq& f : model.animFreqs())
            found = found || (f.id == id && f.anim_set_id == tile.setName);
        if (!found)
            return "the set \"" + tile.setName + "\" has no frequency with id " + std::to_string(id) +
                   " (its ids: " + [&ids] {
                       std::string text;
                       for (const std::string& i : ids)
                           text += (text.empty() ? "" : ", ") + i;
                       return text;
                   }() + ")";
        tile.tickedIds.insert(id);
    }
    return tile;
}

int render(const Options& o) {
    const auto doc = loadModel(o.model);
    if (!doc)
        return failure("could not load the model " + o.model);
    const EditorMesh& model = doc->document.model;
    auto tile = chosenTile(model, o);
    if (const std::string* why = std::get_if<std::string>(&tile))
        return failure(*why);

    const Settings& settings = *currentSettings();
    TileGrid grid;
    grid.tiles = {std::get<Tile>(tile)};
    AnimationParams params;
    params.amplitudeType = o.quantity;
    const wxSize size(o.width, o.height);
    // The view stored with the model, zoomed so the model fills the image as a new window does.
    const Camera camera = autoscale(doc->camera.value_or(Camera{}), model, o.width, o.height);
    const ViewFlags flags;
    // The rate is worked out once. Each frame's time comes from its index through
    // captureFrameTime.
    const double rate = timeRate(model, grid.tiles, params, settings);
    const int frames = o.frames.value_or(std::min(cycleFrameCount(settings), MAX_FRAMES));

    // One palette, built from the settings and the model, serves both the pixel mapping and the
    // GIF writer, so the indices match its colours.
    PaletteMapper mapper(capturePalette(settings, model));
    GifWriter writer(o.width, o.height, mapper.palette(), captureFrameDelayMs(settings));
    TilePainter painter;
    IndexedFrame frame{o.width, o.height, {}};
    // One index per pixel, computed in size_t; at 4096x4096 that is 16,777,216 entries. The buffer
    // is reused for every frame.
    frame.pixels.resize(static_cast<std::size_t>(o.width) * static_cast<std::size_t>(o.height));
    for (int i = 0; i < frames; ++i) {
        params.time = captureFrameTime(i, rate, settings);
        // The fast context, as the window's capture and screenshots draw.
        const wxImage image = renderImage(size, settings.backgroundColor, [&](wxDC& dc) {
            if (const auto ctx = makeDrawCtx(dc, false, camera, model, flags, size))
                painter.paint(*ctx, model, grid, params);
        });
        // mapper reads as many pixels from the image data as the frame holds. An image of another
        // size would be read past its end, so it is refused.
        if (!image.IsOk() || image.GetWidth() != o.width || image.GetHeight() != o.height)
            return failure("could not draw the frames");
        mapper.map(image.GetData(), frame.pixels.size(), frame.pixels.data());
        writer.addFrame(frame);
    }
    // writeFileAtomically returns a reason only on failure. An earlier return leaves the target
    // file as it was.
    if (const auto why = writeFileAtomically(*o.out, writer.finish()))
        return failure("could not write " + *o.out + ": " + toUtf8(*why));
    return 0;
}

} // namespace

int animate(char* argv0, int argc, char** args) {
    auto parsed = parse(argc, args);
    if (const std::string* why = std::get_if<std::string>(&parsed))
        return usageError(*why);
    const Options& options = std::get<Options>(parsed);

    // Messages of loading and of the toolkit go to standard error as plain lines; no window
    // ever shows them.
    wxSetAssertHandler(nullptr);
    // SetActiveTarget returns the previous target, which is deleted here.
    delete wxLog::SetActiveTarget(new StderrLog);
    // The toolkit sees only the program's name: the options are this command's.
    int toolkitArgc = 1;
    // wxEntryStart takes the count by reference and may change it, so neither the count nor the
    // array is const.
    char* toolkitArgv[] = {argv0, nullptr};
    wxApp::SetInstance(new wxApp);
    // On failure the log is flushed first, so the toolkit's own messages come before this one.
    if (!wxEntryStart(toolkitArgc, toolkitArgv)) {
        wxLog::FlushActive();
        return failure("no display connection: drawing needs one (X11 or Wayland); on a machine "
                       "without a screen run it under xvfb-run");
    }
    // The toolkit's start puts its own log target in place, which shows messages in dialogs.
    delete wxLog::SetActiveTarget(new StderrLog);
    const int status = render(options);
    // Flushed while the toolkit still runs, so buffered messages reach standard error before
    // cleanup.
    wxLog::FlushActive();
    wxEntryCleanup();
    return status;
}

} // namespace zel::tool
