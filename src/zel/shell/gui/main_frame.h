#pragma once

#include <vector>

#include <wx/aui/tabmdi.h>
#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include "zel/shell/gui/prompts.h"

class wxMenu;

namespace zel {

class MeshView;

// The top-level window: every open model lives in a MeshView inside it. The models are tabs of
// one notebook; tiling splits the notebook so models are seen side by side, cascading puts them
// back into one row of tabs.
class MainFrame : public wxAuiMDIParentFrame {
public:
    MainFrame();
    ~MainFrame() override;

    void addView(MeshView* view);
    void removeView(MeshView* view);
    // The open model windows, in the order they were opened.
    const std::vector<MeshView*>& views() const { return views_; }
    MeshView* activeView() const;

    void newModel();
    void openModel();
    // Activates a view already showing that path, else loads the file and opens a view.
    void openFile(const wxString& path);
    bool closeAll();
    // The recent-file items of this frame's File menu and of every model window's.
    void rebuildFileMenu();
    void defaultPlacement(MeshView* view);
    // Opens the settings dialog, or brings the open one to the front.
    void showSettings();
    void importSettings();
    void exportSettings();
    void showAbout();

    wxMenu* fileMenu() const { return fileMenu_; }

    // The menu bar in force is the active model window's, or the frame's own without one.
    void SetMenuBar(wxMenuBar* bar) override;
    // Makes the keys of the enabled items of the menu bar in force work wherever the focus is in
    // the frame; called whenever a model window enables or relabels its commands.
    void updateAccelerators();

    // Puts all models back into one row of tabs.
    void Cascade() override;
    // Gives every model its own part of the frame: side by side for wxVERTICAL, one above the
    // other for wxHORIZONTAL.
    void Tile(wxOrientation orient = wxHORIZONTAL) override;
    wxAuiMDIClientWindow* OnCreateClient() override;

    // The modal questions of the frame and its model windows; tests answer them directly.
    Prompts prompts = Prompts::dialogs();

private:
    void onClose(wxCloseEvent& e);

    std::vector<MeshView*> views_;
    wxMenu* fileMenu_ = nullptr;
    // The modeless dialogs, found again while they exist.
    wxWeakRef<wxDialog> settingsDialog_;
    wxWeakRef<wxDialog> aboutDialog_;
    unsigned nextModelNumber_ = 1;
};

} // namespace zel
