#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

namespace zel {

// The About box: the program's picture with its version. As a splash at start-up it hides
// itself after a while; a click hides it at any time.
class AboutDialog : public wxDialog {
public:
    static constexpr unsigned versionMajor = 1;
    static constexpr unsigned versionMinor = 10;
    static constexpr unsigned versionPatch = 0;
    static constexpr int splashMilliseconds = 2000;

    AboutDialog(wxWindow* parent, bool splash, wxWindowID id = wxID_ANY);

    // The text drawn below the picture, translated.
    static wxString versionText();
    bool showsLogo() const { return logo_.IsOk(); }
    bool splashTimerRunning() const { return timer_.IsRunning(); }

private:
    void onPaint();

    wxBitmap background_;
    wxBitmap logo_;
    wxTimer timer_;
};

} // namespace zel
