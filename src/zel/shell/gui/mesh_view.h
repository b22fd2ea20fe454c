#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <wx/aui/tabmdi.h>
#include <wx/timer.h>

#include "zel/display/camera.h"
#include "zel/display/project.h"
#include "zel/model/mesh_document.h"

class wxToolBar;
class wxMenu;

namespace zel {

class Action;
class Canvas;
class DrawCtx;
class MainFrame;

// The window of one model inside the main frame: the model's document with its history, the 3D
// canvas, the menus and the toolbar of the model's commands, and the one action in progress.
class MeshView : public wxAuiMDIChildFrame {
public:
    MeshView(MainFrame* mainFrame, MeshDocument document);
    ~MeshView() override;

    const MeshDocument& document() const { return document_; }
    Canvas* canvas() const { return canvas_; }
    wxToolBar* toolBar() const { return toolBar_; }
    wxMenu* fileMenu() const { return fileMenu_; }
    const ViewFlags& flags() const { return flags_; }

    // Actions (the action calls these in the order its state machine allows).
    std::shared_ptr<Action> currentAction() const { return currentAction_; }
    void startAction(std::shared_ptr<Action> action);
    void actionAccepted(Action* action);
    void actionCommited(Action* action);
    void actionRejected(Action* action);
    void actionChanged(Action* action);

    // The canvas asks these on every paint and mouse event.
    // The preview of the current action, else the document's model.
    EditorMesh shownModel() const;
    void draw(DrawCtx& ctx);
    void onCanvasClick(const Project& project, float x, float y, bool ctrl);
    std::optional<wxString> hoverText(const Project& project, float x, float y) const;
    // The animation window takes over the canvas while it is shown.
    bool animationShown() const { return false; }

    // A change enters the history only when it really changed the model.
    void commitState(const wxString& name, const EditorMesh& model);
    void undo();
    void redo();
    void updateMenus();
    void refreshView();
    void rebuildFileMenu();

    void save();
    bool saveAs();
    bool saveTo(const wxString& path);
    void takeScreenshot();
    // Asks before a modified model is closed; true when the window has gone.
    bool queryClose();

    // The animation window reports its state: Play turns into Pause while it plays.
    void setAnimationControls(bool playEnabled, bool playing, bool stopEnabled);

    // Toggles one of the view flags by its menu id, as the menu or the toolbar does.
    void setFlag(int menuId, bool on);
    void showToolbar(bool show);

protected:
    // A command of this window: the handler is bound and the command takes part in the
    // enabling of updateMenus. Commands without a handler stay disabled.
    void bindCommand(int id, std::function<void()> handler);

private:
    void buildMenuBar();
    void buildToolBar();
    void keepToolBarOverflowReachable();
    void enableCommand(int id, bool enable);
    // Undo and redo: the current entry goes to one list and the last entry of the other becomes
    // the current one.
    void stepHistory(std::vector<HistoryEntry>& from, std::vector<HistoryEntry>& to);
    void onBlink();
    void onClose(wxCloseEvent& e);
    void leave();

    MainFrame* mainFrame_;
    MeshDocument document_;
    std::shared_ptr<Action> currentAction_;
    wxMenu* fileMenu_ = nullptr;
    Canvas* canvas_ = nullptr;
    wxToolBar* toolBar_ = nullptr;
    ViewFlags flags_;
    wxTimer blinkTimer_;
    // Lays the toolbar out once more after its width has changed.
    wxTimer toolBarTimer_;
    bool blinkPhase_ = true;
    std::set<int> boundCommands_;
};

} // namespace zel
