// The yardstick of scripts/startup-time.sh: the smallest toolkit program that shows a frame,
// saying "painted" on standard output and ending once the frame has been painted.
#include <cstdio>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

// Outside an unnamed namespace: the application macro declares wxGetApp() returning it, which
// would otherwise be an unused function of this file only.
class MinimalApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "minimal", wxDefaultPosition, wxSize(750, 550));
        auto* panel = new wxPanel(frame);
        panel->Bind(wxEVT_PAINT, [this, panel](wxPaintEvent&) {
            wxPaintDC dc(panel);
            dc.DrawLine(0, 0, 100, 100);
            CallAfter([this] {
                std::puts("painted");
                std::fflush(stdout);
                ExitMainLoop();
            });
        });
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
