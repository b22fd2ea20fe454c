/*
 * Fills a 32-bit bitmap with a background colour, lets the caller draw on it through a memory DC,
 * and returns the result as an image.
 */
#include "zel/display/gui/render_image.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "zel/display/gui/colour.h"

namespace zel {

wxImage renderImage(wxSize size, Color background, const std::function<void(wxDC&)>& draw) {
    if (size.x <= 0 || size.y <= 0)
        return wxImage();
    wxBitmap bitmap(size, 32);
    {
        // The DC lives only in this block, so it lets go of the bitmap before the bitmap is
        // converted.
        wxMemoryDC dc(bitmap);
        const wxColour colour = toWxColour(background);
        dc.SetBrush(wxBrush(colour));
        // A pen of the same colour keeps the rectangle's outline from showing against its fill.
        dc.SetPen(wxPen(colour, 1));
        dc.DrawRectangle(0, 0, size.x, size.y);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

} // namespace zel
