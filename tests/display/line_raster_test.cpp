#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zel/display/band_worker.h"
#include "zel/display/line_raster.h"

using namespace zel;

namespace {

constexpr int W = 211;
constexpr int H = 307;

// An image of W x H pixels with a margin around it that nothing may touch.
struct Picture {
    static constexpr int MARGIN = 3;
    static constexpr std::uint32_t OUTSIDE = 0x12345678u;
    std::vector<std::uint32_t> words;
    Picture() : words(static_cast<std::size_t>((W + 2 * MARGIN) * (H + 2 * MARGIN)), OUTSIDE) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                at(x, y) = 0xffffffffu;
    }
    std::uint32_t& at(int x, int y) {
        return words[static_cast<std::size_t>((y + MARGIN) * (W + 2 * MARGIN) + x + MARGIN)];
    }
    PixelImage image(const PixelRect& clip) {
        return {reinterpret_cast<unsigned char*>(&at(0, 0)),
                static_cast<std::ptrdiff_t>((W + 2 * MARGIN) * sizeof(std::uint32_t)), clip};
    }
};

// Marker stamps of a few shapes: a ring of pen pixels around brush pixels, and a dot.
struct Stamps {
    std::vector<std::vector<StampRun>> shapes;
    Stamps() {
        std::vector<StampRun> ring;
        for (int row = 0; row < 7; ++row) {
            const int inset = row == 0 || row == 6 ? 2 : row == 1 || row == 5 ? 1 : 0;
            ring.push_back({row, inset, 1, false});
            if (7 - 2 * inset - 2 > 0)
                ring.push_back({row, inset + 1, 7 - 2 * inset - 2, true});
            ring.push_back({row, 6 - inset, 1, false});
        }
        shapes.push_back(ring);
        shapes.push_back({{0, 0, 2, true}, {1, 0, 2, true}});
    }
};

// What the elements leave, drawn one by one: lines by forEachLineSpan, stamps run by run.
struct Element {
    bool stamp = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 1; // or the stamp's corner in x1, y1, shape in width
    std::uint32_t pixel = 0, brush = 0;
};

void drawPlainly(Picture& p, const Element& e, const Stamps& stamps, const PixelRect& clip) {
    if (!e.stamp) {
        forEachLineSpan(e.x1, e.y1, e.x2, e.y2, e.width, clip, [&](int y, int x0, int x1) {
            for (int x = x0; x < x1; ++x)
                p.at(x, y) = e.pixel;
        });
        return;
    }
    for (const StampRun& run : stamps.shapes[static_cast<std::size_t>(e.width)]) {
        const int y = e.y1 + run.row;
        if (y < clip.top || y >= clip.bottom)
            continue;
        for (int x = e.x1 + run.column; x < e.x1 + run.column + run.length; ++x)
            if (x >= clip.left && x < clip.right)
                p.at(x, y) = run.brush ? e.brush : e.pixel;
    }
}

// The element drawn plainly into want and laid into the raster.
void drawBoth(Picture& want, LineRaster& raster, const Element& e, const Stamps& stamps, const PixelRect& clip) {
    drawPlainly(want, e, stamps, clip);
    if (e.stamp) {
        const auto& shape = stamps.shapes[static_cast<std::size_t>(e.width)];
        raster.stamp(shape.data(), shape.size(), e.x1, e.y1, e.pixel, e.brush);
    } else {
        raster.line(e.x1, e.y1, e.x2, e.y2, e.width, e.pixel);
    }
}

// How many pixels the two pictures hold differently, within the given margin around them.
int differingPixels(Picture& want, Picture& got, int margin = 0) {
    int n = 0;
    for (int y = -margin; y < H + margin; ++y)
        for (int x = -margin; x < W + margin; ++x)
            n += want.at(x, y) != got.at(x, y);
    return n;
}

// Runs of elements with other drawing between them: long lines that pile up in two colours,
// short ones, wide ones, lines far outside, markers among them, and elements repeated.
std::vector<std::vector<Element>> randomRuns(unsigned seed) {
    std::mt19937 random(seed);
    auto in = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const std::uint32_t colours[] = {0xff000000u, 0xffc81414u, 0xff1414c8u};
    std::vector<std::vector<Element>> runs;
    for (int r = 0; r < 6; ++r) {
        std::vector<Element> run;
        const int count = r == 0 ? 30 : in(200, 2500);
        for (int i = 0; i < count; ++i) {
            Element e;
            const int what = in(0, 99);
            e.pixel = colours[in(0, 99) < 80 ? 0 : in(1, 2)];
            if (what < 10) {
                e.stamp = true;
                e.x1 = in(-10, W + 5);
                e.y1 = in(-10, H + 5);
                e.width = in(0, 1);
                e.brush = colours[in(0, 2)];
            } else if (what < 60) { // across the picture
                e.x1 = in(-30, W + 30);
                e.y1 = in(-30, H + 30);
                e.x2 = in(-30, W + 30);
                e.y2 = in(-30, H + 30);
                e.width = in(0, 99) < 85 ? 1 : in(2, 5);
            } else if (what < 75 && !run.empty() && !run.back().stamp) {
                // A line again, either way round, in its colour: left out while only lines of its
                // colour came between, drawn again where another colour or a marker did.
                const int back = in(0, 1) == 0 ? in(1, std::min<int>(8, static_cast<int>(run.size())))
                                               : in(1, static_cast<int>(run.size()));
                e = run[run.size() - static_cast<std::size_t>(back)];
                if (in(0, 1) == 1 && !e.stamp) {
                    std::swap(e.x1, e.x2);
                    std::swap(e.y1, e.y2);
                }
            } else if (what < 95) { // short, as in a mesh
                e.x1 = in(-5, W + 5);
                e.y1 = in(-5, H + 5);
                e.x2 = e.x1 + in(-6, 6);
                e.y2 = e.y1 + in(-6, 6);
                e.width = in(1, 3);
            } else { // far outside, or ends far off
                e.x1 = in(-100000, 100000);
                e.y1 = in(-100000, 100000);
                e.x2 = in(-100, W + 100);
                e.y2 = in(-100000, 100000);
                e.width = in(1, 2);
            }
            run.push_back(e);
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

struct BandCase {
    std::string name;
    bool twoBands;
    std::optional<int> split; // none: the raster's own choice
    std::size_t startAfter;
    std::size_t longestRun;
};

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}

class LineRasterBands : public testing::TestWithParam<BandCase> {};

} // namespace

// Each pixel ends as when every element is drawn on its own, in order, on one band: wherever the
// bands part (on a block border or not, at the clipping's edge), whether the worker starts at the
// first element or later, when a run is cut for its length, and across finishes with other
// drawing in between (the masks must forget it).
TEST_P(LineRasterBands, DrawTheSamePixelsAsEachElementDrawnInTurn) {
    const BandCase& c = GetParam();
    const Stamps stamps;
    const PixelRect clip{4, 9, W - 6, H - 3};
    Picture want;
    Picture got;
    LineRaster::Options options;
    options.twoBands = c.twoBands;
    options.split = c.split;
    options.startAfter = c.startAfter;
    options.longestRun = c.longestRun;
    options.minAverageRows = 0;
    LineRaster raster(got.image(clip), options);
    std::mt19937 random(3);
    for (const std::vector<Element>& run : randomRuns(7)) {
        for (const Element& e : run)
            drawBoth(want, raster, e, stamps, clip);
        raster.finish();
        // Other drawing: a box of white over what the lines set.
        const int bx = std::uniform_int_distribution<int>(clip.left, clip.right - 20)(random);
        const int by = std::uniform_int_distribution<int>(clip.top, clip.bottom - 40)(random);
        for (int y = by; y < by + 40; ++y)
            for (int x = bx; x < bx + 20; ++x)
                want.at(x, y) = got.at(x, y) = 0xffffffffu;
    }
    EXPECT_EQ(differingPixels(want, got, Picture::MARGIN), 0);
    if (c.twoBands && BandWorker::available())
        EXPECT_GE(raster.bandedRuns(), 5u);
    else
        EXPECT_EQ(raster.bandedRuns(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineRasterBands,
    testing::Values(BandCase{"one_band", false, std::nullopt, 0, 1u << 20},
                    BandCase{"own_split", true, std::nullopt, 0, 1u << 20},
                    BandCase{"split_on_block_border", true, 160, 0, 1u << 20},
                    BandCase{"split_inside_a_block", true, 131, 0, 1u << 20},
                    BandCase{"split_below_the_first_row", true, 10, 0, 1u << 20},
                    BandCase{"split_at_the_clippings_top", true, 9, 0, 1u << 20},
                    BandCase{"split_at_the_clippings_bottom", true, H - 3, 0, 1u << 20},
                    BandCase{"worker_starts_later", true, 150, 100, 1u << 20},
                    BandCase{"runs_cut_for_length", true, 150, 0, 700}),
    [](const auto& info) { return info.param.name; });

// Whether a run goes to two bands follows how far its first elements reach: lines across the
// picture do, short ones and markers (a mesh of neighbouring points) stay with the caller.
TEST(LineRaster, BandsOnlyRunsOfLongElements) {
    if (!BandWorker::available())
        GTEST_SKIP() << "one core";
    const Stamps stamps;
    const auto& stamp = stamps.shapes[0];
    for (const bool longLines : {false, true}) {
        Picture got;
        LineRaster raster(got.image(PixelRect{0, 0, W, H}));
        for (int i = 0; i < 3000; ++i) {
            const int x = i * 7 % (W - 10);
            const int y = i * 13 % (H - 10);
            if (longLines)
                raster.line(x, 0, W - 1 - x, H - 1, 1, 0xff000000u);
            else if (i % 2 == 0)
                raster.line(x, y, x + 5, y + 3, 1, 0xff000000u);
            else
                raster.stamp(stamp.data(), stamp.size(), x, y, 0xff000000u, 0xff00ff00u);
        }
        raster.finish();
        EXPECT_EQ(raster.bandedRuns(), longLines ? 1u : 0u) << (longLines ? "long" : "short");
    }
}

// A line laid in again is left out only while lines of its colour alone came between: after a
// line of another colour, a marker or other drawing over it, it is drawn again (either way round).
TEST(LineRaster, DrawsALineAgainOverWhatCameBetween) {
    const Stamps stamps;
    const PixelRect clip{0, 0, W, H};
    const std::uint32_t black = 0xff000000u, red = 0xffc81414u, blue = 0xff1414c8u;
    const Element line{false, 10, 10, 200, 150, 2, black};
    Element reversed = line;
    std::swap(reversed.x1, reversed.x2);
    std::swap(reversed.y1, reversed.y2);
    const Element crossing{false, 10, 150, 200, 10, 3, red};
    const Element marker{true, 100, 75, 0, 0, 0, red, blue};
    const Element sameColour{false, 0, 80, W, 80, 1, black};
    for (const Element& between : {crossing, marker, sameColour}) {
        for (const Element& again : {line, reversed}) {
            const char* what = between.stamp ? "marker" : between.pixel == red ? "red line" : "black line";
            Picture want;
            Picture got;
            LineRaster raster(got.image(clip));
            drawBoth(want, raster, line, stamps, clip);
            drawBoth(want, raster, between, stamps, clip);
            drawBoth(want, raster, again, stamps, clip);
            raster.finish();
            EXPECT_EQ(differingPixels(want, got), 0) << what;
            // Other drawing over the line, then the line again.
            want.at(105, 79) = got.at(105, 79) = 0xffffffffu;
            drawBoth(want, raster, again, stamps, clip);
            raster.finish();
            EXPECT_EQ(differingPixels(want, got), 0) << what << ", then other drawing";
            EXPECT_EQ(got.at(105, 79), black);
        }
    }
}

// On two bands a line repeated tens of thousands of lines later, beyond what the recent lines
// keep, is left out while only lines of its colour came between, and drawn again after a line of
// another colour or a marker.
TEST(LineRaster, LeavesOutALineRepeatedFarBackOnlyOverItsOwnColour) {
    if (!BandWorker::available())
        GTEST_SKIP() << "one core";
    const Stamps stamps;
    const PixelRect clip{0, 0, W, H};
    const std::uint32_t black = 0xff000000u, red = 0xffc81414u, blue = 0xff1414c8u;
    const Element line{false, 10, 10, 200, 290, 1, black};
    const Element crossing{false, 10, 290, 200, 10, 3, red};
    const Element marker{true, 101, 145, 0, 0, 0, red, blue};
    for (const std::optional<Element>& between :
         {std::optional<Element>{}, std::optional<Element>{crossing}, std::optional<Element>{marker}}) {
        Picture want;
        Picture got;
        LineRaster::Options options;
        options.split = H / 2;
        options.startAfter = 0;
        options.minAverageRows = 0;
        LineRaster raster(got.image(clip), options);
        // The first element goes to one band, and the run to two after it.
        drawBoth(want, raster, Element{false, 0, 0, 5, 300, 1, black}, stamps, clip);
        drawBoth(want, raster, line, stamps, clip);
        // Lines of the same colour, each of other ends.
        for (int i = 0; i < 30000; ++i) {
            const int x = i % 150, y = i / 150;
            drawBoth(want, raster, Element{false, x, y, x + 40, y + 100, 1, black}, stamps, clip);
        }
        const std::size_t leftOut = raster.linesLeftOut();
        if (between)
            drawBoth(want, raster, *between, stamps, clip);
        drawBoth(want, raster, line, stamps, clip);
        raster.finish();
        const char* what = !between ? "nothing" : between->stamp ? "a marker" : "a red line";
        EXPECT_EQ(differingPixels(want, got), 0) << what << " between";
        EXPECT_EQ(raster.bandedRuns(), 1u);
        EXPECT_EQ(raster.linesLeftOut() - leftOut, between ? 0u : 1u) << what << " between";
    }
}

// A marker's runs need only stay until the raster finishes: runs written anew at the same place
// (a painter's next shape) are laid in as they are then, inside the clipping and across its edge.
TEST(LineRaster, TakesAMarkersRunsAnewAfterAFinish) {
    const PixelRect clip{0, 0, W, H};
    const std::uint32_t red = 0xffc81414u, blue = 0xff1414c8u;
    Stamps stamps;
    std::vector<StampRun>& runs = stamps.shapes[0];
    Picture want;
    Picture got;
    LineRaster raster(got.image(clip));
    const Element inside{true, 50, 60, 0, 0, 0, red, blue};
    const Element acrossTheEdge{true, W - 4, 100, 0, 0, 0, blue, red};
    for (const Element& e : {inside, acrossTheEdge})
        drawBoth(want, raster, e, stamps, clip);
    raster.finish();
    // The same number of runs, each a row lower and the pen's and the brush's parts swapped.
    for (StampRun& run : runs) {
        ++run.row;
        run.brush = !run.brush;
    }
    for (const Element& e : {inside, acrossTheEdge})
        drawBoth(want, raster, e, stamps, clip);
    raster.finish();
    EXPECT_EQ(differingPixels(want, got), 0);
}

// Too few rows for two bands: everything is drawn by the calling thread.
TEST(LineRaster, DrawsShortClippingsOnOneBand) {
    Picture got;
    LineRaster::Options options;
    options.startAfter = 0;
    LineRaster raster(got.image(PixelRect{0, 0, W, 100}), options);
    for (int i = 0; i < 2000; ++i)
        raster.line(0, i % 100, W, 99 - i % 100, 1, 0xff000000u);
    raster.finish();
    EXPECT_EQ(raster.bandedRuns(), 0u);
    EXPECT_EQ(got.at(0, 0), 0xff000000u);
    EXPECT_EQ(got.at(0, 100), 0xffffffffu);
}

namespace {

// A region filled solid by lines of one colour, so that its tiles and blocks of tiles are known
// full, then the case's elements: each pixel must end as when everything is drawn in turn.
struct FullRegionCase {
    std::string name;
    std::vector<Element> after;
};

void PrintTo(const FullRegionCase& c, std::ostream* os) {
    *os << c.name;
}

class LineRasterOverFullRegion : public testing::TestWithParam<FullRegionCase> {};

constexpr std::uint32_t GREY = 0xff757575u;
constexpr std::uint32_t RED = 0xffc81414u;

Element lineOf(int x1, int y1, int x2, int y2, int width, std::uint32_t pixel) {
    Element e;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.width = width;
    e.pixel = pixel;
    return e;
}

} // namespace

TEST_P(LineRasterOverFullRegion, DrawsTheSamePixelsAsEachElementDrawnInTurn) {
    const Stamps stamps;
    // The clipping starts inside a tile, so the region's first tiles reach beyond it.
    const PixelRect clip{3, 5, W - 2, H - 7};
    for (const bool twoBands : {false, true}) {
        Picture want;
        Picture got;
        LineRaster::Options options;
        options.twoBands = twoBands;
        options.split = 96;
        options.startAfter = 0;
        options.minAverageRows = 0;
        LineRaster raster(got.image(clip), options);
        auto draw = [&](const Element& e) { drawBoth(want, raster, e, stamps, clip); };
        // Rows 0..160 of columns 20..128, from above the clipping's top: many whole tiles and
        // blocks, filled by level lines and then crossed by slanted ones of the same colour.
        for (int y = 0; y < 160; ++y)
            draw(lineOf(20, y, 128, y, 1, GREY));
        for (int x = 20; x < 128; x += 3)
            draw(lineOf(x, 0, 147 - x, 159, 1, GREY));
        for (const Element& e : GetParam().after)
            draw(e);
        raster.finish();
        EXPECT_EQ(differingPixels(want, got, Picture::MARGIN), 0)
            << (twoBands ? "two bands" : "one band");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineRasterOverFullRegion,
    testing::Values(
        FullRegionCase{"another_colour_through_it",
                       {lineOf(10, 2, 120, 150, 1, RED), lineOf(5, 80, 125, 90, 3, RED),
                        lineOf(64, 0, 64, 159, 1, RED)}},
        FullRegionCase{"same_colour_partly_outside",
                       {lineOf(20, 20, 190, 250, 1, GREY), lineOf(100, 150, 200, 170, 1, GREY),
                        lineOf(120, 10, 126, 300, 1, GREY)}},
        FullRegionCase{"same_colour_level_just_beyond_its_sides",
                       {lineOf(12, 40, 90, 44, 1, GREY), lineOf(70, 50, 133, 53, 1, GREY),
                        lineOf(17, 100, 132, 101, 1, GREY), lineOf(40, 157, 120, 163, 1, GREY),
                        lineOf(100, 33, 140, 63, 1, GREY), lineOf(90, 70, 131, 150, 1, GREY)}},
        FullRegionCase{"same_colour_wide",
                       {lineOf(30, 30, 180, 140, 4, GREY), lineOf(60, 100, 70, 290, 5, GREY),
                        lineOf(0, 158, 200, 162, 2, GREY)}},
        FullRegionCase{"same_colour_along_the_clippings_edges",
                       {lineOf(3, 0, 3, H, 1, GREY), lineOf(0, 5, W, 5, 1, GREY),
                        lineOf(W - 3, 0, W - 3, H, 2, GREY), lineOf(0, H - 8, W, H - 8, 1, GREY),
                        lineOf(-50, -40, 150, 400, 1, GREY)}},
        FullRegionCase{"a_stamp_then_the_same_colour",
                       {[] {
                            Element e;
                            e.stamp = true;
                            e.x1 = 40;
                            e.y1 = 40;
                            e.width = 0;
                            e.pixel = RED;
                            e.brush = 0xff1414c8u;
                            return e;
                        }(),
                        lineOf(20, 20, 100, 100, 1, GREY), lineOf(43, 0, 43, 150, 1, GREY)}},
        FullRegionCase{"another_colour_then_the_same_again",
                       {lineOf(0, 64, 127, 64, 1, RED), lineOf(0, 60, 127, 70, 1, GREY),
                        lineOf(10, 0, 110, 159, 1, GREY)}}),
    [](const auto& info) { return info.param.name; });
