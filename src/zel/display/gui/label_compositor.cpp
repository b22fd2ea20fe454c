#include "zel/display/gui/label_compositor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/module.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zel/display/gui/image_target.h"

namespace zel {

namespace {

// Characters up to here are kept per font; beyond, and for any character that needs shaping,
// labels go to the toolkit.
constexpr wxUniChar::value_type GLYPH_TABLE_SIZE = 0x530;
// Pairs of these characters are kept in a table, others in a map.
constexpr wxUniChar::value_type PAIR_TABLE_SIZE = 0x80;
// Fonts kept for the life of the program: the label fonts of the settings a session goes through.
constexpr std::size_t MAX_FONTS = 16;
// Fonts taller than this (pixels) are left to the toolkit.
constexpr double MAX_LINE_HEIGHT = 96.0;
// Pairs kept in the map per font before it starts again.
constexpr std::size_t MAX_PAIRS = 1 << 16;
// How far a pixel drawn by the toolkit may be from the coverage of the two characters added up,
// for the pair to count as the two characters side by side.
constexpr int PAIR_TOLERANCE = 2;

// Letters that are drawn alone as they are drawn in a word: Latin, Greek and Cyrillic without
// combining marks. Control characters are not.
bool standsAlone(wxUniChar::value_type c) {
    return (c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0x2af) || (c >= 0x370 && c <= 0x482) ||
           (c >= 0x48a && c < GLYPH_TABLE_SIZE);
}

// A text drawn white on black by the toolkit: the red of each pixel is its coverage. The text's
// line box starts at (margin, margin); the margin catches what reaches beyond the box (slanted
// and overhanging letters).
struct Coverage {
    int width = 0;
    int height = 0;
    int margin = 0;
    std::vector<unsigned char> values;
    unsigned char at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return values[static_cast<std::size_t>(y) * width + x];
    }
};

Coverage coverageOf(const wxFont& font, const wxString& text, double textWidth, double lineHeight) {
    Coverage c;
    c.margin = static_cast<int>(std::ceil(lineHeight)) + 2;
    c.width = static_cast<int>(std::ceil(textWidth)) + 2 * c.margin;
    c.height = static_cast<int>(std::ceil(lineHeight)) + 2 * c.margin;
    wxBitmap bitmap(c.width, c.height, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        wxGraphicsContext* gc = dc.GetGraphicsContext();
        if (!gc)
            return Coverage{};
        gc->SetFont(font, *wxWHITE);
        gc->DrawText(text, c.margin, c.margin);
    }
    const wxImage image = bitmap.ConvertToImage();
    const unsigned char* rgb = image.GetData();
    c.values.resize(static_cast<std::size_t>(c.width) * c.height);
    for (std::size_t i = 0; i < c.values.size(); ++i)
        c.values[i] = rgb[3 * i];
    return c;
}

} // namespace

struct LabelGlyph {
    bool drawable = false; // false: in another font or with other line metrics; labels with it go to the toolkit
    double width = 0.0;    // of the character alone
    // The coverage, relative to the top-left corner of the character's line box.
    int left = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;
    // Rows of `stride` values: the columns, then zeros, so that four values can be read from any
    // covered pixel on.
    int stride = 0;
    std::vector<unsigned char> coverage;
    // The covered part of each row, from its first to its last covered pixel.
    struct Row {
        int row;
        int first;
        int end;
    };
    std::vector<Row> covered;

    void findCoveredRows() {
        covered.clear();
        for (int row = 0; row < rows; ++row) {
            const unsigned char* cover = coverage.data() + static_cast<std::size_t>(row) * stride;
            int first = 0;
            int end = columns;
            while (first < end && cover[first] == 0)
                ++first;
            while (end > first && cover[end - 1] == 0)
                --end;
            if (first < end)
                covered.push_back({row, first, end});
        }
    }
};

struct LabelPair {
    bool known = false;
    bool apart = false; // drawn as the two characters side by side (no ligature, no joining)
    float width = 0.0f; // of the two together
};

struct LabelFont {
    // Measured on an image in memory, as the labels are drawn: the toolkit's measuring context
    // follows the screen's font settings, which may place characters differently.
    explicit LabelFont(const wxFont& f) : font(f), measureBitmap(1, 1, 24), measureDc(measureBitmap) {
        measure = measureDc.GetGraphicsContext();
        if (measure) {
            measure->SetFont(font, *wxWHITE);
            double w = 0.0;
            measure->GetTextExtent("x", &w, &lineHeight, &descent, nullptr);
        }
    }

    // Characters of very large fonts would each keep a large image: such labels are few on a
    // screen, and the toolkit draws them.
    bool usable() const { return measure && lineHeight > 0.0 && lineHeight <= MAX_LINE_HEIGHT; }

    const LabelGlyph& glyph(wxUniChar::value_type c) {
        std::optional<LabelGlyph>& slot = glyphs[c];
        if (!slot)
            slot = render(c);
        return *slot;
    }

    const LabelPair& pair(wxUniChar::value_type a, wxUniChar::value_type b) {
        if (a < PAIR_TABLE_SIZE && b < PAIR_TABLE_SIZE) {
            LabelPair& slot = asciiPairs[a * PAIR_TABLE_SIZE + b];
            if (!slot.known)
                slot = measurePair(a, b);
            return slot;
        }
        const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
        if (const auto found = otherPairs.find(key); found != otherPairs.end())
            return found->second;
        if (otherPairs.size() >= MAX_PAIRS)
            otherPairs.clear();
        return otherPairs.emplace(key, measurePair(a, b)).first->second;
    }

private:
    LabelGlyph render(wxUniChar::value_type c) const {
        LabelGlyph g;
        if (!measure || !standsAlone(c))
            return g;
        const wxString text(wxUniChar{c});
        double w = 0.0, h = 0.0, d = 0.0, l = 0.0;
        measure->GetTextExtent(text, &w, &h, &d, &l);
        g.width = w;
        // A character from a fallback font lines up differently inside a word than alone.
        if (h != lineHeight || d != descent)
            return g;
        const Coverage drawn = coverageOf(font, text, w, lineHeight);
        if (drawn.values.empty())
            return g;
        int left = drawn.width, top = drawn.height, right = -1, bottom = -1;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x)
                if (drawn.at(x, y) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        g.drawable = true;
        if (right < 0)
            return g; // a space
        g.left = left - drawn.margin;
        g.top = top - drawn.margin;
        g.columns = right - left + 1;
        g.rows = bottom - top + 1;
        g.stride = g.columns + 4;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x < left + g.stride; ++x)
                g.coverage.push_back(x <= right ? drawn.at(x, y) : 0);
        g.findCoveredRows();
        return g;
    }

    // The width of two neighbours together places the second as the toolkit would, kerning
    // included; a pair the toolkit draws as one shape (a ligature) is not drawn apart.
    LabelPair measurePair(wxUniChar::value_type a, wxUniChar::value_type b) {
        LabelPair p;
        p.known = true;
        wxString text;
        text << wxUniChar(a) << wxUniChar(b);
        double w = 0.0, h = 0.0, d = 0.0, l = 0.0;
        measure->GetTextExtent(text, &w, &h, &d, &l);
        p.width = static_cast<float>(w);
        const LabelGlyph& first = glyph(a);
        const LabelGlyph& second = glyph(b);
        if (!first.drawable || !second.drawable || h != lineHeight || d != descent)
            return p;
        const Coverage drawn = coverageOf(font, text, w, lineHeight);
        if (drawn.values.empty())
            return p;
        const int secondAt = static_cast<int>(std::floor(w - second.width + 0.5));
        auto coverOf = [](const LabelGlyph& g, int x, int y) -> int {
            x -= g.left;
            y -= g.top;
            if (x < 0 || y < 0 || x >= g.columns || y >= g.rows)
                return 0;
            return g.coverage[static_cast<std::size_t>(y) * g.stride + x];
        };
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x) {
                const int bx = x - drawn.margin;
                const int by = y - drawn.margin;
                const int ca = coverOf(first, bx, by);
                const int cb = coverOf(second, bx - secondAt, by);
                const int composed = std::min(255, ca + cb);
                if (std::abs(composed - drawn.at(x, y)) > PAIR_TOLERANCE)
                    return p;
            }
        p.apart = true;
        return p;
    }

public:
    wxFont font;
    wxBitmap measureBitmap;
    wxMemoryDC measureDc;
    wxGraphicsContext* measure = nullptr; // the DC's own
    double lineHeight = 0.0;
    double descent = 0.0;

private:
    std::vector<std::optional<LabelGlyph>> glyphs =
        std::vector<std::optional<LabelGlyph>>(GLYPH_TABLE_SIZE);
    std::vector<LabelPair> asciiPairs = std::vector<LabelPair>(PAIR_TABLE_SIZE * PAIR_TABLE_SIZE);
    std::unordered_map<std::uint64_t, LabelPair> otherPairs;
};

namespace {

// Fonts by their description; main thread only, as all drawing.
std::unordered_map<std::string, std::unique_ptr<LabelFont>>& fontTable() {
    static std::unordered_map<std::string, std::unique_ptr<LabelFont>> table;
    return table;
}

// The fonts and their measuring contexts go with the toolkit, not after it.
class LabelFontModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { fontTable().clear(); }

private:
    wxDECLARE_DYNAMIC_CLASS(LabelFontModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(LabelFontModule, wxModule);

} // namespace

LabelCompositor::LabelCompositor() : merged_(std::make_unique<LabelGlyph>()) {}
LabelCompositor::~LabelCompositor() = default;

LabelFont* LabelCompositor::fontFor(const wxFont& font) {
    if (font.GetRefData() == lastFontData_ && lastFont_)
        return lastFont_;
    if (!font.IsOk())
        return nullptr;
    auto& table = fontTable();
    const std::string key = font.GetNativeFontInfoDesc().utf8_string();
    auto found = table.find(key);
    if (found == table.end()) {
        if (table.size() >= MAX_FONTS)
            return nullptr;
        found = table.emplace(key, std::make_unique<LabelFont>(font)).first;
    }
    if (!found->second->usable())
        return nullptr;
    lastFontData_ = font.GetRefData();
    lastFont_ = found->second.get();
    return lastFont_;
}

bool LabelCompositor::draw(ImageTarget& target, const wxString& text, int x, int y,
                           const wxFont& font, const wxColour& colour) {
    LabelFont* f = fontFor(font);
    if (!f)
        return false;
    // The characters' places first: nothing is drawn unless all of the label can be.
    places_.clear();
    double pen = 0.0;
    wxUniChar::value_type previous = 0;
    for (const wxUniChar ch : text) {
        const wxUniChar::value_type c = ch.GetValue();
        if (c >= GLYPH_TABLE_SIZE)
            return false;
        const LabelGlyph& g = f->glyph(c);
        if (!g.drawable)
            return false;
        if (!places_.empty()) {
            const LabelPair& p = f->pair(previous, c);
            if (!p.apart)
                return false;
            pen += p.width - g.width;
        }
        // Characters land on whole pixels, as the toolkit rounds them.
        places_.push_back({&g, x + static_cast<int>(std::floor(pen + 0.5))});
        previous = c;
    }
    colour_ = (std::uint32_t{colour.Red()} << 16) | (std::uint32_t{colour.Green()} << 8) |
              colour.Blue();
    // Characters that reach into each other are added up into one coverage first, as the
    // toolkit does, and put over the image once.
    bool overlapping = false;
    int reach = std::numeric_limits<int>::min();
    for (const Place& place : places_) {
        if (place.glyph->covered.empty())
            continue;
        overlapping = overlapping || place.x + place.glyph->left < reach;
        reach = std::max(reach, place.x + place.glyph->left + place.glyph->columns);
    }
    if (overlapping) {
        const int left = merge();
        blend(target, *merged_, left + target.offsetX(), y + merged_->top + target.offsetY());
        return true;
    }
    for (const Place& place : places_)
        if (!place.glyph->covered.empty())
            blend(target, *place.glyph, place.x + place.glyph->left + target.offsetX(),
                  y + place.glyph->top + target.offsetY());
    return true;
}

int LabelCompositor::merge() {
    int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
    int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    for (const Place& place : places_) {
        const LabelGlyph& g = *place.glyph;
        if (g.covered.empty())
            continue;
        left = std::min(left, place.x + g.left);
        right = std::max(right, place.x + g.left + g.columns);
        top = std::min(top, g.top);
        bottom = std::max(bottom, g.top + g.rows);
    }
    LabelGlyph& m = *merged_;
    m.left = 0; // the label's own left is returned
    m.top = top;
    m.columns = right - left;
    m.rows = bottom - top;
    m.stride = m.columns + 4;
    m.coverage.assign(static_cast<std::size_t>(m.stride) * m.rows, 0);
    for (const Place& place : places_) {
        const LabelGlyph& g = *place.glyph;
        for (const LabelGlyph::Row& r : g.covered) {
            unsigned char* to = m.coverage.data() +
                                static_cast<std::size_t>(r.row + g.top - top) * m.stride +
                                (place.x + g.left - left);
            const unsigned char* from = g.coverage.data() + static_cast<std::size_t>(r.row) * g.stride;
            for (int x = r.first; x < r.end; ++x)
                to[x] = static_cast<unsigned char>(std::min(255, to[x] + from[x]));
        }
    }
    m.findCoveredRows();
    return left;
}


namespace {

// Puts the colour over `count` pixels of a row by their coverage, as the toolkit composites
// text: each channel becomes colour * m / 255 + pixel * (255 - m) / 255, both rounded.
void blendRow(std::uint32_t* pixels, const unsigned char* cover, int count, std::uint32_t colour) {
    const std::uint32_t solid = 0xff000000u | colour;
    for (int x = 0; x < count; ++x) {
        const unsigned m = cover[x];
        // Full coverage leaves nothing of the pixel: mulPixel(p, 0) is 0.
        pixels[x] = mulPixel(solid, m) + mulPixel(pixels[x], 255 - m);
    }
}

#if defined(__SSE2__)
// The same four pixels at a time: count is rounded up to whole fours, so the pixels and coverage
// values up to there must exist (no coverage leaves a pixel as it is).
void blendRowByFours(std::uint32_t* pixels, const unsigned char* cover, int count,
                     std::uint32_t colour) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi16(0xff);
    const __m128i round = _mm_set1_epi16(0x0101);
    const __m128i colour16 =
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(0xff000000u | colour)), zero);
    auto mix = [&](__m128i p, __m128i m) {
        const __m128i keep = _mm_sub_epi16(full, m);
        const __m128i fore =
            _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(colour16, m), half), round);
        const __m128i back = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(p, keep), half), round);
        return _mm_add_epi16(fore, back);
    };
    for (int x = 0; x < count; x += 4) {
        std::uint32_t four;
        std::memcpy(&four, cover + x, 4);
        if (four == 0)
            continue;
        __m128i m = _mm_cvtsi32_si128(static_cast<int>(four));
        m = _mm_unpacklo_epi8(m, m);
        m = _mm_unpacklo_epi16(m, m); // each coverage in the four bytes of its pixel
        auto* at = reinterpret_cast<__m128i*>(pixels + x);
        const __m128i p = _mm_loadu_si128(at);
        const __m128i low = mix(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(m, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(m, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
}
#endif

} // namespace

void LabelCompositor::blend(ImageTarget& target, const LabelGlyph& g, int left, int top) {
    const int clipLeft = target.clipLeft();
    const int clipTop = target.clipTop();
    const int clipRight = target.clipRight();
    const int clipBottom = target.clipBottom();
    if (left >= clipRight || top >= clipBottom || left + g.columns <= clipLeft ||
        top + g.rows <= clipTop)
        return;
    for (const LabelGlyph::Row& r : g.covered) {
        const int y = top + r.row;
        if (y < clipTop || y >= clipBottom)
            continue;
        const int x0 = std::max(left + r.first, clipLeft);
        const int x1 = std::min(left + r.end, clipRight);
        if (x0 >= x1)
            continue;
        const unsigned char* cover =
            g.coverage.data() + static_cast<std::size_t>(r.row) * g.stride + (x0 - left);
#if defined(__SSE2__)
        // Whole fours when they stay inside the clipping (the row's zeros after its last covered
        // pixel make them up).
        if (x0 + ((x1 - x0 + 3) & ~3) <= clipRight) {
            blendRowByFours(target.row(y) + x0, cover, x1 - x0, colour_);
            continue;
        }
#endif
        blendRow(target.row(y) + x0, cover, x1 - x0, colour_);
    }
}

} // namespace zel
