/*
 * Shows a fixed background with the version text and, when the lgo setting is 1, a logo. A click
 * hides it, and as a splash a one-shot timer hides it too.
 */
#include "zel/shell/gui/about_dialog.h"

#include <wx/dcbuffer.h>

#include "zel/model/settings.h"
#include "zel/shell/gui/resource_bitmaps.h"

namespace zel {

AboutDialog::AboutDialog(wxWindow* parent, bool splash, wxWindowID id)
    : wxDialog(parent, id, _("About"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog"),
      background_(resourceImage("about_background")), timer_(this) {
    // Any other value leaves logo_ empty, so showsLogo reports false and no logo is drawn.
    if (currentSettings()->lgo == 1)
        logo_ = wxBitmap(resourceImage("about_logo"));
    // The paint handler clears and draws the whole client area through a buffered DC, which this
    // style allows.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (background_.IsOk())
        SetClientSize(background_.GetWidth(), background_.GetHeight());

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { onPaint(); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Hide(); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Hide(); });
    // Only a splash starts the timer, whose event hides the dialog.
    if (splash)
        timer_.StartOnce(splashMilliseconds);
}

wxString AboutDialog::versionText() {
    return wxString::Format(_("Version %u.%u.%u"), versionMajor, versionMinor, versionPatch);
}

void AboutDialog::onPaint() {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (background_.IsOk())
        dc.DrawBitmap(background_, 0, 0);
    // The picture is light whatever the desktop theme, so the text is dark on it.
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(GetFont());
    dc.DrawText(versionText(), 10, 210);
    if (logo_.IsOk())
        dc.DrawBitmap(logo_, 345, 215, true);
}

} // namespace zel
