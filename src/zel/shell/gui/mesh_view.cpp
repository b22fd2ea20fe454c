/*
 * Implements one model window. It owns a MeshDocument with its undo history, a toolbar, a menu
 * bar, a canvas, an animation window, and an animation-frequencies window that is made on first
 * use. Menu and toolbar commands reach their handlers through bindCommand, which records each id
 * so that enableCommand keeps unbound ids disabled. Editing commands start an Action that previews
 * its result on the canvas. The action reports back through actionAccepted, actionCommitted,
 * actionRejected and actionChanged, and results enter the history through commitState. Each later
 * change to the document is followed by refreshView, which updates the title, the dependent
 * windows, the canvas and the state and labels of the commands.
 */
#include "zel/shell/gui/mesh_view.h"

#include <array>
#include <utility>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "zel/animation/gui/animation_frame.h"
#include "zel/display/gui/canvas.h"
#include "zel/display/gui/draw_ctx.h"
#include "zel/display/gui/render_image.h"
#include "zel/display/gui/scene.h"
#include "zel/animation/gui/anim_freqs_frame.h"
#include "zel/editing/gui/action.h"
#include "zel/editing/gui/add_dirs_action.h"
#include "zel/editing/gui/add_shape_action.h"
#include "zel/editing/gui/dirs_table.h"
#include "zel/editing/gui/edges_table.h"
#include "zel/editing/gui/pivot_action.h"
#include "zel/editing/gui/remove_action.h"
#include "zel/editing/gui/transform_action.h"
#include "zel/editing/gui/vertices_table.h"
#include "zel/editing/selection.h"
#include "zel/editing/number_format.h"
#include "zel/model/atomic_file.h"
#include "zel/model/model_file.h"
#include "zel/model/strings.h"
#include "zel/shell/gui/app.h"
#include "zel/shell/gui/main_frame.h"
#include "zel/shell/gui/menus.h"
#include "zel/shell/gui/recovery_keeper.h"
#include "zel/shell/gui/resource_bitmaps.h"

namespace zel {

namespace {
// Each view flag has a check item in the View menu and a check tool on the toolbar.
struct FlagControls {
    int menuId;
    int toolId;
    // A pointer to member: flags_.*flag reads or writes the one ViewFlags field that both controls
    // stand for.
    bool ViewFlags::*flag;
};
// One entry per view flag. buildMenuBar, buildToolBar, the constructor and setFlag all walk this
// table, so the check item, the check tool and the flag stay in step.
constexpr std::array<FlagControls, 8> flagControls{{
    {cmd::SHOW_VERTICES, cmd::TOOL_SHOW_VERTICES, &ViewFlags::showVertices},
    {cmd::SHOW_EDGES, cmd::TOOL_SHOW_EDGES, &ViewFlags::showEdges},
    {cmd::SHOW_DIRS, cmd::TOOL_SHOW_DIRS, &ViewFlags::showDirs},
    {cmd::SHOW_VERTEX_LABELS, cmd::TOOL_SHOW_VERTEX_LABELS, &ViewFlags::showVertexLabels},
    {cmd::SHOW_DIR_LABELS, cmd::TOOL_SHOW_DIR_LABELS, &ViewFlags::showDirLabels},
    {cmd::SHOW_AXES, cmd::TOOL_SHOW_AXES, &ViewFlags::showAxes},
    {cmd::SHOW_GRID, cmd::TOOL_SHOW_GRID, &ViewFlags::showGrid},
    {cmd::SHOW_PIVOT, cmd::TOOL_SHOW_PIVOT, &ViewFlags::showPivot},
}};

// Matches either id of an entry and returns null for any other id. For example, cmd::SHOW_TOOLBAR
// has a menu item but no entry here, so it gets null.
const FlagControls* flagControlsFor(int id) {
    for (const auto& f : flagControls)
        if (f.menuId == id || f.toolId == id)
            return &f;
    return nullptr;
}

// Logical size of the tool bitmaps; buildToolBar scales its width with FromDIP to get the
// toolbar's minimum width.
const wxSize toolSize(24, 24);
} // namespace

MeshView::MeshView(MainFrame* mainFrame, MeshDocument document)
    : mainFrame_(mainFrame), document_(std::move(document)), blinkTimer_(this), toolBarTimer_(this) {
    // Created here rather than by the base's constructor, so that the window is realised with
    // this class's GTKHandleRealized.
    Create(mainFrame, wxID_ANY, toWx(document_.name), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
           "frame");
    // The animation window exists, hidden, before the canvas first asks whether it is shown.
    animationFrame_ = new AnimationFrame(this, this);
    canvas_ = new Canvas(this, this);
    buildToolBar();
    // A child frame of the tabbed frame has no toolbar of its own, so the toolbar sits above
    // the canvas in the window's sizer.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(toolBar_, wxSizerFlags(0).Expand());
    sizer->Add(canvas_, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    // No action exists yet, so this fits the camera to the same model that shownModel() would
    // return.
    canvas_->autoscale(document_.model);
    // Needs toolBar_ to exist, since it binds the toolbar's size event.
    keepToolBarOverflowReachable();

    buildMenuBar();
    // A tab shows the icon of the toolkit's standard size only, one of the small ones.
    SetIcons(appSmallIconBundle());

    // Each bindCommand both binds the handler and records the id in boundCommands_. An id never
    // bound here stays disabled, whatever updateMenus asks for it.
    bindCommand(wxID_SAVE, [this] { save(); });
    bindCommand(wxID_SAVEAS, [this] { saveAs(); });
    bindCommand(wxID_CLOSE, [this] { queryClose(); });
    bindCommand(cmd::SCREENSHOT, [this] { takeScreenshot(); });
    bindCommand(cmd::SETTINGS, [this] { mainFrame_->showSettings(); });
    bindCommand(wxID_UNDO, [this] { undo(); });
    bindCommand(wxID_REDO, [this] { redo(); });
    // Fits what is shown, including a running action's preview.
    bindCommand(cmd::AUTOSCALE, [this] { canvas_->autoscale(shownModel()); });
    bindCommand(cmd::PLAY, [this] {
        // Starting the animation shows its window; pausing leaves it as it is.
        if (!animationFrame_->running() && !animationFrame_->IsShown())
            animationFrame_->Show();
        // togglePlay comes after Show, so a first press both opens the window and starts playing.
        animationFrame_->togglePlay();
    });
    bindCommand(cmd::STOP, [this] { animationFrame_->stop(); });
    bindCommand(cmd::ANIMATION_CONTROLS, [this] { animationFrame_->toggleShown(); });
    // Editing commands build on what the window shows: the preview of a running action, if any.
    bindCommand(cmd::DELETE_VERTICES,
                [this] { startAction(std::make_shared<RemoveVerticesAction>(this, shownModel())); });
    bindCommand(cmd::DELETE_EDGES,
                [this] { startAction(std::make_shared<RemoveEdgesAction>(this, shownModel())); });
    bindCommand(cmd::DELETE_DIRS,
                [this] { startAction(std::make_shared<RemoveDirsAction>(this, shownModel())); });
    bindCommand(cmd::ADD_DIRS, [this] { startAction(std::make_shared<AddDirsAction>(this, shownModel())); });
    bindCommand(cmd::VERTICES, [this] { startAction(std::make_shared<VerticesAction>(this, shownModel())); });
    bindCommand(cmd::EDGES, [this] { startAction(std::make_shared<EdgesAction>(this, shownModel())); });
    bindCommand(cmd::DIRS, [this] { startAction(std::make_shared<DirsAction>(this, shownModel())); });
    // animFreqsFrame() creates the window on first use; Raise brings an already shown one to the
    // front.
    bindCommand(cmd::ANIM_FREQS, [this] {
        animFreqsFrame()->Show();
        animFreqsFrame()->Raise();
    });
    bindGeometryCommands();
    // The View menu item and the toolbar tool of each flag both go to setFlag, which checks the
    // other control too. For example, clicking TOOL_SHOW_GRID (164) sets flags_.showGrid and
    // checks SHOW_GRID (156).
    for (const auto& f : flagControls) {
        for (int id : {f.menuId, f.toolId}) {
            Bind(
                wxEVT_MENU, [this, id](wxCommandEvent& e) { setFlag(id, e.IsChecked()); }, id);
            boundCommands_.insert(id);
        }
    }
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            // Stored in the settings, which each window created later reads back when it is
            // constructed.
            updateSettings([&e](Settings& s) { s.showToolbar = e.IsChecked(); });
            showToolbar(e.IsChecked());
        },
        cmd::SHOW_TOOLBAR);
    boundCommands_.insert(cmd::SHOW_TOOLBAR);
    // onClose decides between asking to save and leaving at once, depending on whether the close
    // can be vetoed.
    Bind(wxEVT_CLOSE_WINDOW, &MeshView::onClose, this);
    // Another tab coming to the front hides this canvas, and a tooltip with it.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        // Skip lets the toolkit's own activation handling run as well.
        e.Skip();
        canvas_->updateToolTip();
    });
    // The wheel zooms wherever it turns over the window, not only over the canvas.
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) { canvas_->zoom(e.GetWheelRotation()); });
    // The blink timer has its own handler; the toolbar timer's handler is bound in
    // keepToolBarOverflowReachable, and the two are told apart by timer id.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { onBlink(); }, blinkTimer_.GetId());

    // Runs after buildMenuBar, because showToolbar also sets the Show toolbar menu check.
    showToolbar(App::get().settings()->showToolbar);
    animationFrame_->buildLayout();
    // Applies playEnabled_ and stopEnabled_, which setAnimationControls stores even when it cannot
    // yet update the controls.
    updateMenus();
    // A zero delay makes the first blink come right away; each onBlink then schedules the next one
    // 500 ms later.
    blinkTimer_.StartOnce(0);
}

#ifdef __WXGTK__
void MeshView::GTKHandleRealized() {
    // What the toolkit's own MDI child does: skip the top-level window's part.
    wxWindow::GTKHandleRealized();
}
#endif

MeshView::~MeshView() {
    // Both timers are stopped before the members they touch go away.
    blinkTimer_.Stop();
    toolBarTimer_.Stop();
    // The animation window asks this window for its model and canvas: it goes first.
    delete animationFrame_;
    animationFrame_ = nullptr;
    // leave() also calls this, so the main frame is told whether or not the window was closed
    // first.
    mainFrame_->removeView(this);
    // A window destroyed without being closed (its frame went) still lets its action go.
    if (const auto action = currentAction_)
        action->reject();
}

void MeshView::buildMenuBar() {
    auto* bar = new wxMenuBar;
    // Kept in fileMenu_ so that rebuildFileMenu can later replace its recent-file items.
    fileMenu_ = buildFileMenu(true);
    bar->Append(fileMenu_, _("&File"));
    bar->Append(buildEditMenu(), _("&Edit"));
    bar->Append(buildSelectMenu(), _("&Select"));
    bar->Append(buildRefMenu(), _("&Ref"));
    bar->Append(buildAnimateMenu(), _("A&nimate"));
    bar->Append(buildViewMenu(), _("&View"));
    bar->Append(buildHelpMenu(), _("&Help"));
    insertWindowMenu(bar);
    // Menu checks start from flags_, the same values buildToolBar gives the tools.
    for (const auto& f : flagControls)
        bar->Check(f.menuId, flags_.*f.flag);
    SetMenuBar(bar);
    // Needs fileMenu_ set above; fills in the current recent files.
    rebuildFileMenu();
}

void MeshView::buildToolBar() {
    toolBar_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTB_HORIZONTAL | wxTB_FLAT, "toolbar");
    // Kept hidden while tools are added, realised and toggled, then shown once complete.
    toolBar_->Hide();
    // Each tool uses its help text as both label and short help. Bitmaps come as bundles at
    // toolSize, so they scale with the display.
    const auto tool = [this](int id, const char* bitmap, const wxString& help,
                             wxItemKind kind = wxITEM_NORMAL) {
        toolBar_->AddTool(id, help, resourceBitmapBundle(bitmap, toolSize), help, kind);
    };
    tool(wxID_NEW, "file_new", _("New"));
    tool(wxID_OPEN, "file_open", _("Open"));
    tool(wxID_SAVE, "file_save", _("Save"));
    tool(wxID_SAVEAS, "file_save_as", _("Save as"));
    tool(wxID_CLOSE, "file_close", _("Close"));
    tool(cmd::SETTINGS, "file_settings", _("Settings"));
    toolBar_->AddSeparator();
    tool(cmd::ANIM_FREQS, "edit_anim_freqs", _("Edit animation frequencies"));
    toolBar_->AddSeparator();
    tool(cmd::PLAY, "animate_play", _("Play"));
    tool(cmd::STOP, "animate_stop", _("Stop"));
    tool(cmd::ANIMATION_CONTROLS, "animate_controls", _("Animation controls"));
    tool(cmd::AUTOSCALE, "view_autoscale", _("Autoscale"));
    toolBar_->AddSeparator();
    tool(cmd::TOOL_SHOW_VERTICES, "show_vertices", _("Show points"), wxITEM_CHECK);
    tool(cmd::TOOL_SHOW_EDGES, "show_edges", _("Show lines"), wxITEM_CHECK);
    tool(cmd::TOOL_SHOW_DIRS, "show_dirs", _("Show directions"), wxITEM_CHECK);
    tool(cmd::TOOL_SHOW_GRID, "show_grid", _("Show grid"), wxITEM_CHECK);
    tool(cmd::TOOL_SHOW_AXES, "show_axes", _("Show axes"), wxITEM_CHECK);
    tool(cmd::TOOL_SHOW_PIVOT, "show_pivot", _("Show pivot"), wxITEM_CHECK);
    toolBar_->AddSeparator();
    tool(cmd::TOOL_SHOW_VERTEX_LABELS, "show_vertex_labels", _("Show point labels"), wxITEM_CHECK);
    tool(cmd::TOOL_SHOW_DIR_LABELS, "show_dir_labels", _("Show direction labels"), wxITEM_CHECK);
    toolBar_->Realize();
    // The toolkit hides the overflow arrow each time it is asked for the toolbar's best size;
    // with a minimum size of its own the toolbar is never asked while the window is laid out.
    toolBar_->SetMinSize(wxSize(toolBar_->FromDIP(toolSize.x), toolBar_->GetBestSize().y));
    // Toggle states are taken from flags_, matching the View menu checks.
    for (const auto& f : flagControls)
        toolBar_->ToggleTool(f.toolId, flags_.*f.flag);
    toolBar_->Show();
}

void MeshView::keepToolBarOverflowReachable() {
    // Tools that do not fit go behind an overflow arrow at the end of the toolbar. The toolkit
    // measures that arrow as nothing while it is hidden, so the layout that first needs it gives
    // it no room: the last tools are cut off with no arrow to reach them. A moment after a change
    // of width, when the toolkit has laid the window out, a tool's picture is set again: that
    // lays the toolbar out once more, now with the arrow shown.
    toolBar_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        // Each size event restarts the single-shot 100 ms timer. A drag of the window edge
        // therefore re-lays the toolbar once, 100 ms after the last size change.
        toolBarTimer_.StartOnce(100);
    });
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            // Uses the last tool. buildToolBar has added tools before this handler can run, so the
            // count is not zero.
            const wxToolBarToolBase* last = toolBar_->GetToolByPos(toolBar_->GetToolsCount() - 1);
            // Setting the same bitmap again is enough to make the toolkit lay the toolbar out
            // anew.
            toolBar_->SetToolNormalBitmap(last->GetId(), last->GetNormalBitmapBundle());
        },
        toolBarTimer_.GetId());
}

void MeshView::bindGeometryCommands() {
    // Shapes, transformations and the ref point: each an action on the model shown.
    const auto start = [this]<class A>(int id) {
        // A generic lambda with an explicit template parameter: start.operator()<A>(id) binds id
        // to make an A from shownModel(), so each command builds on any running preview.
        bindCommand(id, [this] { startAction(std::make_shared<A>(this, shownModel())); });
    };
    start.operator()<AddBoxAction>(cmd::ADD_BOX);
    start.operator()<AddCircleAction>(cmd::ADD_CIRCLE);
    start.operator()<AddLineAction>(cmd::ADD_LINE);
    start.operator()<AddGridAction>(cmd::ADD_GRID);
    start.operator()<AddSphereAction>(cmd::ADD_SPHERE);
    start.operator()<TranslateAction>(cmd::TRANSLATE);
    start.operator()<RotateAction>(cmd::ROTATE);
    start.operator()<ScaleAction>(cmd::SCALE);
    start.operator()<MirrorAction>(cmd::MIRROR);
    start.operator()<PivotOriginAction>(cmd::PIVOT_ORIGIN);
    start.operator()<PivotSelectionAction>(cmd::PIVOT_SELECTION);
    start.operator()<PivotCoordsAction>(cmd::PIVOT_COORDS);
    start.operator()<PivotMoveAction>(cmd::PIVOT_MOVE);

    // Selections.
    bindCommand(cmd::SELECT_ALL_VERTICES, [this] { selectPoints(_("Select all points"), allVertexNames); });
    // The deselect commands pass a function that ignores the mesh and returns an empty set.
    bindCommand(cmd::SELECT_NO_VERTICES,
                [this] { selectPoints(_("Deselect all points"), [](const EditorMesh&) { return NameSet{}; }); });
    bindCommand(cmd::SELECT_ALL_DIRS, [this] { selectDirs(_("Select all directions"), allDirIds); });
    bindCommand(cmd::SELECT_NO_DIRS,
                [this] { selectDirs(_("Deselect all directions"), [](const EditorMesh&) { return IdSet{}; }); });
    bindCommand(cmd::SELECT_NOTHING, [this] { selectNothing(); });
    bindCommand(cmd::SELECT_INVERT, [this] { selectPoints(_("Invert selection"), invertedVertexSelection); });
    bindCommand(cmd::SELECT_CONNECTED, [this] { selectPoints(_("Select connected"), connectedVertexSelection); });
    bindCommand(cmd::SELECT_MORE, [this] { selectPoints(_("Select more"), grownVertexSelection); });
    bindCommand(cmd::SELECT_LESS, [this] { selectPoints(_("Select less"), shrunkVertexSelection); });
}

// While an action runs, the selection goes to the action, and only if it accepts vertex
// selections. It is computed from the action's preview, and nothing reaches the history. Otherwise
// f works on the document's model, and the new selection becomes one undoable step called name.
void MeshView::selectPoints(const wxString& name, const std::function<NameSet(const EditorMesh&)>& f) {
    if (const auto action = currentAction_) {
        if (action->acceptsVertexSelection())
            action->setVertexSelection(f(action->result()));
        return;
    }
    commitState(name, document_.model.selectedVertices(f(document_.model)));
}

// Same as selectPoints, for directions and acceptsDirSelection.
void MeshView::selectDirs(const wxString& name, const std::function<IdSet(const EditorMesh&)>& f) {
    if (const auto action = currentAction_) {
        if (action->acceptsDirSelection())
            action->setDirSelection(f(action->result()));
        return;
    }
    commitState(name, document_.model.selectedDirs(f(document_.model)));
}

// Without an action, both clears are chained on one model, so they form a single undo step rather
// than two.
void MeshView::selectNothing() {
    if (const auto action = currentAction_) {
        // Actions that take no selection ignore these.
        action->setVertexSelection({});
        action->setDirSelection({});
        return;
    }
    commitState(_("Deselect everything"), document_.model.selectedVertices({}).selectedDirs({}));
}

// Wraps the handler for wxEVT_MENU and records the id. The toolbar's tools send the same event
// type with the same ids, so one binding serves both menu item and tool.
void MeshView::bindCommand(int id, std::function<void()> handler) {
    Bind(
        wxEVT_MENU, [handler = std::move(handler)](wxCommandEvent&) { handler(); }, id);
    boundCommands_.insert(id);
}

// The result is enable and bound. For example, a cmd::SETTINGS call with true enables it because
// the constructor bound it, while an id that was never bound stays disabled. An id absent from the
// menu bar or the toolbar is skipped there.
void MeshView::enableCommand(int id, bool enable) {
    const bool on = enable && boundCommands_.contains(id);
    if (wxMenuBar* bar = GetMenuBar(); bar && bar->FindItem(id))
        bar->Enable(id, on);
    if (toolBar_->FindById(id))
        toolBar_->EnableTool(id, on);
}

// Called from both the menu item and the tool; ids with no table entry are ignored. Setting both
// controls keeps them in step whichever one was clicked.
void MeshView::setFlag(int id, bool on) {
    const FlagControls* f = flagControlsFor(id);
    if (!f)
        return;
    flags_.*f->flag = on;
    if (wxMenuBar* bar = GetMenuBar())
        bar->Check(f->menuId, on);
    toolBar_->ToggleTool(f->toolId, on);
    // Repaints with the new flag values.
    canvas_->Refresh();
}

// Also sets the menu check, for the call the constructor makes from the settings. The sizer hides
// or shows the toolbar, and Layout gives its room to the canvas.
void MeshView::showToolbar(bool show) {
    if (wxMenuBar* bar = GetMenuBar())
        bar->Check(cmd::SHOW_TOOLBAR, show);
    GetSizer()->Show(toolBar_, show);
    Layout();
}

void MeshView::setAnimationControls(bool playEnabled, bool playing, bool stopEnabled) {
    // Stored first, so updateMenus can apply the states later even if this call comes before the
    // controls exist.
    playEnabled_ = playEnabled;
    stopEnabled_ = stopEnabled;
    if (!toolBar_ || !GetMenuBar())
        return; // the window is still being built: updateMenus applies it
    enableCommand(cmd::PLAY, playEnabled);
    enableCommand(cmd::STOP, stopEnabled);
    // The PLAY id toggles: while playing, its bitmap, tooltip and menu label all show Pause.
    const char* bitmap = playing ? "animate_pause" : "animate_play";
    const wxString help = playing ? _("Pause") : _("Play");
    toolBar_->SetToolNormalBitmap(cmd::PLAY, resourceBitmapBundle(bitmap, toolSize));
    toolBar_->SetToolShortHelp(cmd::PLAY, help);
    GetMenuBar()->SetLabel(cmd::PLAY, playing ? _("&Pause\tSpace") : _("&Play\tSpace"));
    // Enabled states and a label carrying an accelerator changed, so the main frame rebuilds its
    // accelerator table.
    mainFrame_->updateAccelerators();
}

void MeshView::startAction(std::shared_ptr<Action> action) {
    if (currentAction_) {
        // The new command builds on what the user did so far: the running action is kept.
        const auto previous = currentAction_;
        previous->accept();
    }
    currentAction_ = action;
    // currentAction_ is set before initialize, so callbacks made from it pass the identity checks
    // in the action* methods.
    action->initialize();
    updateMenus();
    canvas_->Refresh();
}

void MeshView::actionAccepted(Action* action) {
    wxASSERT_MSG(action == currentAction_.get(), "action == this->currentAction.get()");
    if (action != currentAction_.get())
        return;
    // Holds the action alive while the reset below drops currentAction_, since this call may be
    // made from one of the action's own methods.
    const auto keep = currentAction_;
    // commitState adds the step and refreshes while the action is still current. The refreshView
    // after the reset updates the menus again with the action gone.
    commitState(action->changeName(), action->result());
    action->deinitialize();
    currentAction_.reset();
    refreshView();
}

// The result enters the history, but the action stays current and keeps previewing.
void MeshView::actionCommitted(Action* action) {
    wxASSERT_MSG(action == currentAction_.get(), "action == this->currentAction.get()");
    if (action != currentAction_.get())
        return;
    commitState(action->changeName(), action->result());
}

void MeshView::actionRejected(Action* action) {
    wxASSERT_MSG(action == currentAction_.get(), "action == this->currentAction.get()");
    if (action != currentAction_.get())
        return;
    // Same keep-alive as in actionAccepted. Nothing is committed; the preview is simply dropped.
    const auto keep = currentAction_;
    action->deinitialize();
    currentAction_.reset();
    updateMenus();
    canvas_->Refresh();
}

void MeshView::actionChanged(Action* action) {
    wxASSERT_MSG(action == currentAction_.get(), "action == this->currentAction.get()");
    if (action != currentAction_.get())
        return;
    // Only the preview changed, so the menus are left as they are.
    canvas_->Refresh();
}

SettingsPtr MeshView::settings() const {
    return App::get().settings();
}

Project MeshView::project() const {
    return canvas_->getProject();
}

EditorMesh MeshView::shownModel() const {
    // Returns a copy: the running action's preview if there is one, otherwise the document's
    // model.
    return currentAction_ ? currentAction_->result() : document_.model;
}

AnimFreqsFrame* MeshView::animFreqsFrame() {
    // Made when first asked for: most model windows never show it.
    if (!animFreqsFrame_)
        animFreqsFrame_ = new AnimFreqsFrame(this, this, [this] { return document_.model; });
    return animFreqsFrame_;
}

bool MeshView::animationShown() const {
    // False once the destructor has deleted the animation window, and while it is hidden.
    return animationFrame_ && animationFrame_->IsShown();
}

void MeshView::animationSetRenamed(const std::string& from, const std::string& to) {
    if (animationFrame_)
        animationFrame_->renameSet(from, to);
}

void MeshView::refreshCanvas() {
    // Guards calls made before the canvas is created in the constructor.
    if (canvas_)
        canvas_->Refresh();
}

std::optional<wxString> MeshView::chooseSaveFile(wxWindow* parent, const wxString& message,
                                                 const wxString& dir, const wxString& file,
                                                 const wxString& wildcard) {
    // Save dialog that asks before overwriting an existing file.
    return mainFrame_->prompts.chooseFile(parent, {message, dir, file, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT});
}

void MeshView::draw(DrawCtx& ctx) {
    // Three exclusive modes, in this priority: animation tiles, then the running action's own
    // drawing, then the document with its topology.
    if (animationShown()) {
        animationFrame_->paintTiles(ctx, shownModel());
        return;
    }
    if (currentAction_) {
        // A blinking action gets blinkPhase_, which onBlink flips every 500 ms.
        if (currentAction_->wantsBlinking())
            currentAction_->drawBlinking(ctx, blinkPhase_);
        else
            currentAction_->draw(ctx);
        return;
    }
    drawBackground(ctx, document_.model);
    drawMeshStandard(ctx, document_.model, topology_);
}

void MeshView::onCanvasClick(const Project& project, float x, float y, bool ctrl) {
    // A click goes to the animation tiles, otherwise to the running action. Only when neither
    // takes it does the click change the document's selection.
    if (animationShown()) {
        animationFrame_->selectTileAt(project, x, y);
        return;
    }
    if (currentAction_) {
        currentAction_->onClick(project, x, y, ctrl);
        return;
    }
    // A direction is looked for only where no point is.
    std::optional<std::string> vertexId;
    std::optional<unsigned> dirId;
    if (const auto v = project.pickVertex(document_.model.vertices(), x, y))
        vertexId = v->id;
    else if (const auto d = project.pickDir(document_.model, x, y))
        dirId = d->id;
    // At most one of vertexId and dirId is set here. selectByClick returns the updated document,
    // and refreshView shows it.
    document_ = selectByClick(std::move(document_), vertexId, dirId, ctrl);
    refreshView();
}

void MeshView::onCanvasDoubleClick(const Project& project, float x, float y, bool ctrl) {
    if (animationShown())
        return;
    if (const auto action = currentAction_)
        action->onDoubleClick(project, x, y, ctrl);
}

// No tooltip over the animation tiles or away from a point. Coordinates are picked in the shown
// model and printed in the length unit from the settings.
std::optional<wxString> MeshView::hoverText(const Project& project, float x, float y) const {
    if (animationShown())
        return std::nullopt;
    const EditorMesh model = shownModel();
    const auto v = project.pickVertex(model.vertices(), x, y);
    if (!v)
        return std::nullopt;
    const LengthUnit unit = App::get().settings()->lengthUnit;
    return wxString::Format(_("Point %s: (%s %s %s) [%s]"), toWx(v->id),
                            formatNumber(v->x.to(unit).value), formatNumber(v->y.to(unit).value),
                            formatNumber(v->z.to(unit).value), unitDisplayName(unit));
}

void MeshView::commitState(const wxString& name, const EditorMesh& model) {
    // An equal model adds no step. For example, Select all points with every point already
    // selected leaves the history and the modified mark untouched.
    if (model == document_.model)
        return;
    document_ = commitChange(std::move(document_), name, model);
    refreshView();
}

void MeshView::undo() {
    stepHistory(&undoChange);
}

void MeshView::redo() {
    stepHistory(&redoChange);
}

// Shared by undo and redo; step is undoChange or redoChange.
void MeshView::stepHistory(MeshDocument (*step)(MeshDocument)) {
    // A running action is rejected first, so the step applies to the document and not to a
    // preview.
    if (currentAction_)
        currentAction_->reject();
    document_ = step(std::move(document_));
    refreshView();
}

void MeshView::updateMenus() {
    const bool idle = !currentAction_;
    // Ids 117 to 133 cover the delete, table, add-directions, transform, frequencies and add-shape
    // commands. ANIM_FREQS (128) lies in that range, which is why it is switched back on just
    // below.
    for (int id = cmd::DELETE_VERTICES; id <= cmd::ADD_SPHERE; ++id)
        enableCommand(id, idle);
    // Ids 143 to 146 are the four pivot commands.
    for (int id = cmd::PIVOT_ORIGIN; id <= cmd::PIVOT_MOVE; ++id)
        enableCommand(id, idle);
    // Showing the list of frequencies changes nothing; its buttons end a running action first.
    enableCommand(cmd::ANIM_FREQS, true);
    // Selection commands stay usable during an action that takes that kind of selection.
    const bool vertexSelection = idle || currentAction_->acceptsVertexSelection();
    const bool dirSelection = idle || currentAction_->acceptsDirSelection();
    for (int id : {cmd::SELECT_ALL_VERTICES, cmd::SELECT_NO_VERTICES, cmd::SELECT_INVERT,
                   cmd::SELECT_CONNECTED, cmd::SELECT_MORE, cmd::SELECT_LESS})
        enableCommand(id, vertexSelection);
    for (int id : {cmd::SELECT_ALL_DIRS, cmd::SELECT_NO_DIRS})
        enableCommand(id, dirSelection);
    enableCommand(cmd::SELECT_NOTHING, vertexSelection || dirSelection);
    // Commands whose windows come later are shown, and disabled until they are bound.
    for (int id : {int(cmd::SETTINGS), int(cmd::ANIMATION_CONTROLS)})
        enableCommand(id, true);
    enableCommand(cmd::PLAY, playEnabled_);
    enableCommand(cmd::STOP, stopEnabled_);

    wxMenuBar* bar = GetMenuBar();
    // The Undo label names the current state's change and the Redo label names the last redo
    // entry. Both are enabled only with no action running, and fall back to plain disabled labels
    // when their list is empty.
    if (!document_.undo.empty()) {
        bar->SetLabel(wxID_UNDO, wxString::Format(_("&Undo %s\tCtrl-Z"), document_.current.name));
        enableCommand(wxID_UNDO, idle);
    } else {
        bar->SetLabel(wxID_UNDO, _("Undo"));
        enableCommand(wxID_UNDO, false);
    }
    if (!document_.redo.empty()) {
        bar->SetLabel(wxID_REDO,
                      wxString::Format(_("&Redo %s\tCtrl-Y"), document_.redo.back().name));
        enableCommand(wxID_REDO, idle);
    } else {
        bar->SetLabel(wxID_REDO, _("Redo"));
        enableCommand(wxID_REDO, false);
    }
    // Recent files live in the shared settings, so each update refreshes this window's list.
    rebuildFileMenu();
    mainFrame_->updateAccelerators();
}

void MeshView::refreshView() {
    wxString title = toWx(document_.name);
    // A trailing asterisk marks unsaved changes. SetTitle is called only when the text actually
    // differs.
    if (document_.modified)
        title += "*";
    if (GetTitle() != title)
        SetTitle(title);
    // The animation list and, if it was ever made, the frequencies window are refilled from the
    // changed document.
    animationFrame_->fillList();
    if (animFreqsFrame_)
        animFreqsFrame_->fill();
    canvas_->Refresh();
    updateMenus();
}

void MeshView::rebuildFileMenu() {
    rebuildRecentFiles(fileMenu_, App::get().settings()->recentFiles);
}

void MeshView::onBlink() {
    // The phase flips on every tick, but the canvas repaints only for a blinking action. The timer
    // restarts itself until leave or the destructor stops it.
    blinkPhase_ = !blinkPhase_;
    if (currentAction_ && currentAction_->wantsBlinking())
        canvas_->Refresh();
    blinkTimer_.StartOnce(500);
}

void MeshView::save() {
    // A document with no path yet goes through the save dialog instead.
    if (document_.path)
        saveTo(toWx(*document_.path));
    else
        saveAs();
}

bool MeshView::saveAs() {
    const SettingsPtr settings = App::get().settings();
    const auto path = mainFrame_->prompts.chooseFile(this, {_("Save as"), settings->lastSaveDir,
                                                            toWx(document_.name), modelFileFilter(),
                                                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT});
    // Cancelling the dialog returns false. The chosen folder is remembered even if the write that
    // follows fails.
    if (!path)
        return false;
    updateSettings([&path](Settings& s) { s.lastSaveDir = wxFileName(*path).GetPath(); });
    return saveTo(*path);
}

bool MeshView::saveTo(const wxString& path) {
    const wxRect r = GetRect();
    // The window's position, size and maximized state are saved along with the model and the
    // camera.
    const WindowRect rect{r.x, r.y, r.width, r.height, IsMaximized()};
    // On failure the document keeps its modified mark and its old path.
    if (!saveModel(toUtf8(path), document_.model, canvas_->camera(), rect))
        return false;
    App::get().addRecentFile(path);
    // markSaved records the path and clears the modified mark; refreshView then drops the asterisk
    // from the title.
    document_ = markSaved(std::move(document_), toUtf8(path));
    refreshView();
    if (RecoveryKeeper* recovery = App::get().recovery())
        recovery->saved(this);
    return true;
}

wxImage MeshView::renderCanvas() {
    // Screenshots always take the fast context: what the file shows must not depend on the
    // anti-aliasing the screen happened to use.
    return renderImage(canvas_->GetClientSize(), App::get().settings()->backgroundColor,
                       [this](wxDC& dc) { canvas_->draw(dc, false); });
}

void MeshView::takeScreenshot() {
    const wxImage image = renderCanvas();
    // Nothing is asked or written if rendering failed.
    if (!image.IsOk())
        return;

    const SettingsPtr settings = App::get().settings();
    const auto path = mainFrame_->prompts.chooseFile(
        this, {_("Save screenshot as"), settings->lastScreenshotSaveDir,
               wxString::Format(_("screenshot %s.png"), toWx(document_.name)),
               _("PNG files (*.png)|*.png|All files|*.*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT});
    if (!path)
        return;
    updateSettings([&path](Settings& s) { s.lastScreenshotSaveDir = wxFileName(*path).GetPath(); });
    // Written whole or not at all: a failed write keeps an older picture of that name.
    wxMemoryOutputStream png;
    if (!image.SaveFile(png, wxBITMAP_TYPE_PNG))
        return; // the image handler has said why
    // writeFileAtomically returns a message only on failure, and it is logged as an error.
    if (const auto failure = writeFileAtomically(toUtf8(*path), png))
        wxLogError("%s", *failure);
}

bool MeshView::queryClose() {
    if (document_.modified) {
        // Yes saves to the known path or asks for one. No closes without saving. Any other answer,
        // like a failed or cancelled save, keeps the window open and returns false.
        const int answer = mainFrame_->prompts.reallyClose(this);
        if (answer == wxID_YES) {
            if (document_.path ? !saveTo(toWx(*document_.path)) : !saveAs())
                return false;
        } else if (answer != wxID_NO) {
            return false;
        }
    }
    // The recovery keeper is told before leave() destroys the window.
    if (RecoveryKeeper* recovery = App::get().recovery())
        recovery->closed(this);
    leave();
    return true;
}

// Rejects any running action, stops both timers and unregisters from the main frame. Destroy
// deletes the window later, and the destructor then repeats these steps.
void MeshView::leave() {
    if (currentAction_)
        currentAction_->reject();
    blinkTimer_.Stop();
    toolBarTimer_.Stop();
    mainFrame_->removeView(this);
    Destroy();
}

void MeshView::onClose(wxCloseEvent& e) {
    // A close that cannot be vetoed skips the save question and leaves at once.
    if (e.CanVeto()) {
        if (!queryClose())
            e.Veto();
        return;
    }
    leave();
}

} // namespace zel
