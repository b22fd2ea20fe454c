#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

namespace zel {

class ImageTarget;
struct LabelFont;
struct LabelGlyph;

// Draws one-line labels by copying the coverage of each character, rendered once per font through
// the toolkit and kept for the life of the program, straight into the image the DC draws on.
// Laying a label out through the toolkit costs about 9 us, and a large model shows tens of
// thousands of point and direction labels in every paint.
//
// Characters are placed by their widths and the widths of each pair of neighbours (so kerning is
// kept) and blended exactly as the toolkit's own text drawing blends them. Texts that need shaping
// (combining marks, scripts whose letters join or reorder) are left to the caller.
class LabelCompositor {
public:
    LabelCompositor();
    ~LabelCompositor();
    LabelCompositor(const LabelCompositor&) = delete;
    LabelCompositor& operator=(const LabelCompositor&) = delete;

    // Draws the text with its top-left corner at (x, y) in the context's coordinates. False when
    // the text has a character the compositor does not draw: nothing is drawn then.
    bool draw(ImageTarget& target, const wxString& text, int x, int y, const wxFont& font,
              const wxColour& colour);

private:
    void blend(ImageTarget& target, const LabelGlyph& glyph, int left, int top);
    LabelFont* fontFor(const wxFont& font);
    // Adds the coverage of the label's characters up into merged_; returns its left in the
    // context's coordinates.
    int merge();

    std::uint32_t colour_ = 0; // 0xRRGGBB of the label being drawn
    // The font of the last label and its glyphs, so a run of labels looks the font up once.
    const void* lastFontData_ = nullptr;
    LabelFont* lastFont_ = nullptr;
    // The characters of the label being drawn and where they go.
    struct Place {
        const LabelGlyph* glyph;
        int x;
    };
    std::vector<Place> places_;
    std::unique_ptr<LabelGlyph> merged_; // the label whose characters overlap
};

} // namespace zel
