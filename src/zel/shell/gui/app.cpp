#include "zel/shell/gui/app.h"

#include <wx/frame.h>

namespace zel {

bool App::OnInit() {
    if (!wxApp::OnInit())
        return false;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "ZEL", wxDefaultPosition, wxSize(750, 550));
    frame->Show();
    return true;
}

} // namespace zel
