#pragma once

#include <set>

#include <wx/mdi.h>
#include <wx/string.h>

class wxMenu;

namespace zel {

class MeshView;

// The top-level window: every open model lives in a MeshView inside it.
class MainFrame : public wxMDIParentFrame {
public:
    MainFrame();

    void addView(MeshView* view);
    void removeView(MeshView* view);
    const std::set<MeshView*>& views() const { return views_; }

    void newModel();
    void openModel();
    // Activates a view already showing that path, else loads the file and opens a view.
    void openFile(const wxString& path);
    bool closeAll();
    void rebuildFileMenu();
    void defaultPlacement(MeshView* view);

private:
    std::set<MeshView*> views_;
    wxMenu* fileMenu_ = nullptr;
    wxWindowID settingsDialogId_ = 0;
    wxWindowID aboutDialogId_ = 0;
    unsigned nextModelNumber_ = 1;
};

} // namespace zel
