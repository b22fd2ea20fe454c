#pragma once

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace zel::test {

// A bitmap with a memory DC drawing on it: white, or with depth 32 fully transparent.
struct BitmapSurface {
    BitmapSurface(int w, int h, int depth = 24) : bitmap(w, h, depth), dc(bitmap) {
        if (depth == 32) {
            wxImage clear(w, h);
            clear.InitAlpha();
            std::fill_n(clear.GetAlpha(), w * h, 0);
            bitmap = wxBitmap(clear, 32);
            dc.SelectObject(bitmap);
        } else {
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
        }
    }
    // Ends the drawing: call after the last context on the DC is gone.
    wxImage image() {
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
    wxBitmap bitmap;
    wxMemoryDC dc;
};

inline bool isWhite(const wxImage& img, int x, int y) {
    return img.GetRed(x, y) == 255 && img.GetGreen(x, y) == 255 && img.GetBlue(x, y) == 255;
}

// Pixels drawn on: not white, or where the image has alpha, not transparent.
inline int inkedPixels(const wxImage& img) {
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            n += img.HasAlpha() ? img.GetAlpha(x, y) != 0 : !isWhite(img, x, y);
    return n;
}

} // namespace zel::test
