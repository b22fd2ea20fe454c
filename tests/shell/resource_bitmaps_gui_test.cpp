#include <gtest/gtest.h>

#include <wx/image.h>

#include "zel/shell/gui/resource_bitmaps.h"

namespace {

// Counts the pixels that are not fully transparent: an SVG that the renderer cannot parse gives a
// bitmap of the right size with nothing drawn on it.
int paintedPixels(const wxImage& image) {
    int painted = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (!image.HasAlpha() || image.GetAlpha(x, y) > 0)
                ++painted;
    return painted;
}

} // namespace

TEST(ResourceBitmaps, EveryToolbarIconDrawsAtSmallAndLargeSizes) {
    for (const char* name :
         {"file_new", "file_open", "file_save", "file_save_as", "file_close", "file_settings",
          "edit_anim_freqs", "animate_play", "animate_pause", "animate_stop", "animate_controls",
          "view_autoscale", "show_vertices", "show_edges", "show_dirs", "show_grid", "show_axes",
          "show_pivot", "show_vertex_labels", "show_dir_labels", "aaaaaa"}) {
        SCOPED_TRACE(name);
        const wxBitmapBundle bundle = zel::resourceBitmapBundle(name, wxSize(24, 24));
        ASSERT_TRUE(bundle.IsOk());
        EXPECT_EQ(bundle.GetDefaultSize(), wxSize(24, 24));
        for (int side : {16, 24, 48}) {
            const wxImage image = bundle.GetBitmap(wxSize(side, side)).ConvertToImage();
            ASSERT_EQ(image.GetSize(), wxSize(side, side));
            // Drawn, but not a filled square either.
            EXPECT_GT(paintedPixels(image), side * side / 10);
            EXPECT_LT(paintedPixels(image), side * side);
        }
    }
}

TEST(ResourceBitmaps, AboutPicturesKeepTheirOwnSize) {
    const wxImage background = zel::resourceImage("about_background");
    ASSERT_TRUE(background.IsOk());
    EXPECT_EQ(background.GetSize(), wxSize(460, 250));
    const wxImage logo = zel::resourceImage("about_logo");
    ASSERT_TRUE(logo.IsOk());
    // The logo sits at (345, 215) and must stay inside the background.
    EXPECT_LE(345 + logo.GetWidth(), background.GetWidth());
    EXPECT_LE(215 + logo.GetHeight(), background.GetHeight());
}

TEST(ResourceBitmaps, ApplicationIconComesInSeveralSizes) {
    const wxIconBundle icons = zel::appIconBundle();
    ASSERT_FALSE(icons.IsEmpty());
    EXPECT_TRUE(icons.GetIcon(wxSize(16, 16), wxIconBundle::FALLBACK_NONE).IsOk());
    EXPECT_TRUE(icons.GetIcon(wxSize(48, 48), wxIconBundle::FALLBACK_NONE).IsOk());
    EXPECT_TRUE(icons.GetIcon(wxSize(256, 256), wxIconBundle::FALLBACK_NONE).IsOk());
    EXPECT_TRUE(zel::appIcon().IsOk());
    // The small set for the start holds the toolkit's standard size and nothing large; making
    // the whole set leaves it so.
    const wxIconBundle small = zel::appSmallIconBundle();
    EXPECT_EQ(small.GetIconCount(), 2u);
    EXPECT_TRUE(small.GetIcon(wxSize(32, 32), wxIconBundle::FALLBACK_NONE).IsOk());
    EXPECT_TRUE(small.GetIcon(wxSize(16, 16), wxIconBundle::FALLBACK_NONE).IsOk());
    EXPECT_FALSE(small.GetIcon(wxSize(48, 48), wxIconBundle::FALLBACK_NONE).IsOk());
    EXPECT_EQ(icons.GetIconCount(), 7u);
}
