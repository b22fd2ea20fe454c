#include "zel/shell/gui/main_frame.h"

namespace zel {

MainFrame::MainFrame()
    : wxMDIParentFrame(nullptr, wxID_ANY, "ZEL", wxDefaultPosition, wxSize(750, 550),
                       wxDEFAULT_FRAME_STYLE | wxVSCROLL | wxHSCROLL, "frame") {}

void MainFrame::addView(MeshView* view) { views_.insert(view); }
void MainFrame::removeView(MeshView* view) { views_.erase(view); }
void MainFrame::newModel() {}
void MainFrame::openModel() {}
void MainFrame::openFile(const wxString&) {}
bool MainFrame::closeAll() { return views_.empty(); }
void MainFrame::rebuildFileMenu() {}
void MainFrame::defaultPlacement(MeshView*) {}

} // namespace zel
