#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <wx/aui/tabmdi.h>
#include <wx/timer.h>

#include "zel/animation/gui/animation_host.h"
#include "zel/display/gui/canvas_owner.h"
#include "zel/display/gui/scene.h"
#include "zel/display/project.h"
#include "zel/editing/gui/action_host.h"
#include "zel/model/camera.h"
#include "zel/model/mesh_document.h"

class wxToolBar;
class wxMenu;

namespace zel {

class Action;
class AnimationFrame;
class AnimFreqsFrame;
class Canvas;
class DrawCtx;
class MainFrame;

// The window of one model inside the main frame: the model's document with its history, the 3D
// canvas, the menus and the toolbar of the model's commands, and the one action in progress. It
// owns the canvas and hosts the actions; the document's history rules are the functions beside
// MeshDocument, and this window only wires its events to them.
class MeshView : public wxAuiMDIChildFrame,
                 public CanvasOwner,
                 public ActionHost,
                 public AnimationHost {
public:
    MeshView(MainFrame* mainFrame, MeshDocument document);
    ~MeshView() override;

#ifdef __WXGTK__
    // The tabbed frame's child is a plain widget, not a GTK window: the toolkit's top-level
    // handling of its realisation would treat it as one and print warnings.
    void GTKHandleRealized() override;
#endif

    const MeshDocument& document() const { return document_; }
    Canvas* canvas() const { return canvas_; }
    wxToolBar* toolBar() const { return toolBar_; }
    wxMenu* fileMenu() const { return fileMenu_; }
    const ViewFlags& flags() const override { return flags_; }

    // ActionHost: the action calls these in the order its state machine allows.
    std::shared_ptr<Action> currentAction() const { return currentAction_; }
    void startAction(std::shared_ptr<Action> action) override;
    void actionAccepted(Action* action) override;
    void actionCommitted(Action* action) override;
    void actionRejected(Action* action) override;
    void actionChanged(Action* action) override;
    SettingsPtr settings() const override;
    wxWindow* dialogParent() override { return this; }
    Project project() const override;
    bool blinkPhase() const override { return blinkPhase_; }
    void animationSetRenamed(const std::string& from, const std::string& to) override;

    // CanvasOwner: the canvas asks these on every paint and mouse event.
    // The preview of the current action, else the document's model.
    EditorMesh shownModel() const override;
    void draw(DrawCtx& ctx) override;
    void onCanvasClick(const Project& project, float x, float y, bool ctrl) override;
    void onCanvasDoubleClick(const Project& project, float x, float y, bool ctrl) override;
    std::optional<wxString> hoverText(const Project& project, float x, float y) const override;
    // The animation window takes over the canvas while it is shown.
    bool animationShown() const;
    AnimationFrame* animationFrame() const { return animationFrame_; }
    // The animation frequencies window, made hidden the first time it is asked for.
    AnimFreqsFrame* animFreqsFrame();

    // AnimationHost: what the animation window asks of this window.
    EditorMesh documentModel() const override { return document_.model; }
    EditorMesh animatedModel() const override { return shownModel(); }
    wxString viewTitle() const override { return GetTitle(); }
    std::string documentName() const override { return document_.name; }
    void refreshCanvas() override;
    wxImage renderCanvas() override;
    void animationControlsChanged(bool playEnabled, bool playing, bool stopEnabled) override {
        setAnimationControls(playEnabled, playing, stopEnabled);
    }
    std::optional<wxString> chooseSaveFile(wxWindow* parent, const wxString& message,
                                           const wxString& dir, const wxString& file,
                                           const wxString& wildcard) override;

    // A change enters the history only when it really changed the model.
    void commitState(const wxString& name, const EditorMesh& model);
    // The selection commands: a new set made from the model shown. A running action that takes
    // a selection gets it; without an action it becomes the model's selection, a history step.
    void selectPoints(const wxString& name, const std::function<NameSet(const EditorMesh&)>& f);
    void selectDirs(const wxString& name, const std::function<IdSet(const EditorMesh&)>& f);
    // Deselect everything: both selections emptied at once.
    void selectNothing();
    void undo();
    void redo();
    void updateMenus();
    void refreshView();
    void rebuildFileMenu();

    void save();
    bool saveAs();
    bool saveTo(const wxString& path);
    void takeScreenshot() override;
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
    void bindGeometryCommands();
    void buildToolBar();
    void keepToolBarOverflowReachable();
    void enableCommand(int id, bool enable);
    // Undo and redo: a running action is rejected first.
    void stepHistory(MeshDocument (*step)(MeshDocument));
    void onBlink();
    void onClose(wxCloseEvent& e);
    void leave();

    MainFrame* mainFrame_;
    MeshDocument document_;
    // Where the lines' and directions' points are in the shown model, kept between paints.
    MeshTopology topology_;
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
    AnimationFrame* animationFrame_ = nullptr;
    AnimFreqsFrame* animFreqsFrame_ = nullptr;
    // What the animation window last reported: Play and Stop follow it.
    bool playEnabled_ = false;
    bool stopEnabled_ = false;
};

} // namespace zel
