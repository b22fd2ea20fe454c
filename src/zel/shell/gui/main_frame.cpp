#include "zel/shell/gui/main_frame.h"

#include <algorithm>

#include <wx/accel.h>
#include <wx/aui/auibook.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

#include "zel/display/gui/canvas.h"
#include "zel/editing/gui/window_geometry.h"
#include "zel/model/atomic_file.h"
#include "zel/model/model_file.h"
#include "zel/model/strings.h"
#include "zel/shell/gui/about_dialog.h"
#include "zel/shell/gui/app.h"
#include "zel/shell/gui/menus.h"
#include "zel/shell/gui/recovery_keeper.h"
#include "zel/shell/gui/mesh_view.h"
#include "zel/shell/gui/resource_bitmaps.h"
#include "zel/shell/gui/settings_dialog.h"
#include "zel/shell/settings.h"

namespace zel {

namespace {
// The notebook holding the model windows. Splitting it is the toolkit's; putting the pieces back
// together is ours.
class ModelNotebook : public wxAuiMDIClientWindow {
public:
    explicit ModelNotebook(wxAuiMDIParentFrame* parent) : wxAuiMDIClientWindow(parent) {}

    // Moves every page into the tab row of the first page, keeping their order.
    void unsplit() {
        if (GetPageCount() < 2)
            return;
        wxWindow* selected = GetCurrentPage();
        wxAuiTabCtrl* target = nullptr;
        int index = 0;
        if (!FindTab(GetPage(0), &target, &index))
            return;
        bool moved = false;
        for (size_t i = 1; i < GetPageCount(); ++i) {
            wxWindow* page = GetPage(i);
            wxAuiTabCtrl* source = nullptr;
            if (!FindTab(page, &source, &index) || source == target)
                continue;
            wxAuiNotebookPage info = source->GetPage(static_cast<size_t>(index));
            info.active = false;
            source->RemovePage(page);
            target->AddPage(page, info);
            moved = true;
        }
        if (!moved)
            return;
        RemoveEmptyTabFrames();
        DoSizing();
        target->DoShowHide();
        target->Refresh();
        // Forces the selection to be set again, which shows the right page in the joined row.
        m_curPage = -1;
        if (selected)
            SetSelectionToWindow(selected);
    }

    // One tab row per page, the rows next to each other in the direction given.
    void tile(int direction) {
        unsplit();
        const size_t n = GetPageCount();
        if (n < 2)
            return;
        wxWindow* selected = GetCurrentPage();
        for (size_t i = 1; i < n; ++i)
            Split(i, direction);
        // Split docks every new row at the edge of the frame; the rows are renumbered so the
        // pages keep their order from the middle one outwards (row 0 lies at the edge), each with
        // the same share of the frame.
        const wxSize client = GetClientSize();
        const int share =
            direction == wxRIGHT ? client.x / static_cast<int>(n) : client.y / static_cast<int>(n);
        for (size_t i = 1; i < n; ++i) {
            wxAuiTabCtrl* tabs = nullptr;
            int index = 0;
            if (!FindTab(GetPage(i), &tabs, &index))
                continue;
            wxAuiPaneInfo& pane = m_mgr.GetPane(GetTabFrameFromTabCtrl(tabs));
            if (!pane.IsOk())
                continue;
            pane.Layer(0).Row(static_cast<int>(n - 1 - i)).Position(0);
            if (direction == wxRIGHT)
                pane.BestSize(share, client.y);
            else
                pane.BestSize(client.x, share);
        }
        m_mgr.Update();
        if (selected)
            SetSelection(static_cast<size_t>(GetPageIndex(selected)));
    }
};
} // namespace

MainFrame::MainFrame() {
    // The two-step creation lets the frame make its own notebook (OnCreateClient).
    Create(nullptr, wxID_ANY, "ZEL", wxDefaultPosition, wxSize(750, 550),
           wxDEFAULT_FRAME_STYLE | wxVSCROLL | wxHSCROLL, "frame");
    // Every menu bar gets a Window menu of its own, placed before Help.
    SetWindowMenu(nullptr);

    auto* bar = new wxMenuBar;
    fileMenu_ = buildFileMenu(false);
    bar->Append(fileMenu_, _("&File"));
    bar->Append(buildHelpMenu(), _("&Help"));
    insertWindowMenu(bar);
    SetMenuBar(bar);
    rebuildFileMenu();

    rememberWindowGeometry("main", this);
    // The other sizes follow once start-up has drawn the first model (App).
    SetIcons(appSmallIconBundle());

    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { newModel(); }, wxID_NEW);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { openModel(); }, wxID_OPEN);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { showSettings(); }, cmd::SETTINGS);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { importSettings(); }, cmd::IMPORT_SETTINGS);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { exportSettings(); }, cmd::EXPORT_SETTINGS);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            const auto recent = App::get().settings()->recentFiles;
            const auto j = static_cast<std::size_t>(e.GetId() - cmd::RECENT_FIRST);
            if (j < recent.size())
                openFile(recent[j]);
        },
        cmd::RECENT_FIRST, cmd::RECENT_LAST);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { showAbout(); }, wxID_ABOUT);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (closeAll())
                Close();
        },
        wxID_EXIT);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Cascade(); }, wxID_MDI_WINDOW_CASCADE);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Tile(wxHORIZONTAL); }, wxID_MDI_WINDOW_TILE_HORZ);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Tile(wxVERTICAL); }, wxID_MDI_WINDOW_TILE_VERT);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ActivateNext(); }, wxID_MDI_WINDOW_NEXT);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ActivatePrevious(); }, wxID_MDI_WINDOW_PREV);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::onClose, this);
}

MainFrame::~MainFrame() {
    // Model windows still inside (the frame destroyed without being closed) go first, while the
    // frame they report to on their way out is still whole. The frame shows its own menu bar
    // again before any of theirs is deleted.
    SetChildMenuBar(nullptr);
    if (wxAuiMDIClientWindow* notebook = GetClientWindow()) {
        while (notebook->GetPageCount() > 0) {
            delete notebook->GetPage(0);
            SetChildMenuBar(nullptr);
        }
    }
    views_.clear();
}

wxAuiMDIClientWindow* MainFrame::OnCreateClient() {
    m_pClientWindow = new ModelNotebook(this);
    return m_pClientWindow;
}

void MainFrame::Cascade() {
    static_cast<ModelNotebook*>(GetClientWindow())->unsplit();
}

void MainFrame::Tile(wxOrientation orient) {
    static_cast<ModelNotebook*>(GetClientWindow())->tile(orient == wxVERTICAL ? wxRIGHT : wxBOTTOM);
}

void MainFrame::SetMenuBar(wxMenuBar* bar) {
    wxAuiMDIParentFrame::SetMenuBar(bar);
    updateAccelerators();
}

void MainFrame::updateAccelerators() {
    // The toolkit hands a printable key pressed in a window that draws itself (the canvas) to
    // the input method, which takes it as typed text before any menu hears of it: plain letters
    // and Space would never reach their commands. A table of the frame's own is looked up first,
    // from whichever window inside the frame has the focus. Dialogs and other top-level windows
    // end that lookup, so their text fields keep every letter.
    const wxMenuBar* bar = GetMenuBar();
    SetAcceleratorTable(bar ? enabledAccelerators(*bar) : wxAcceleratorTable());
}

void MainFrame::addView(MeshView* view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end())
        views_.push_back(view);
    view->Show();
    view->Activate();
    // The new model takes the keyboard: its keys work without a click into it first.
    view->canvas()->SetFocus();
}

void MainFrame::removeView(MeshView* view) {
    std::erase(views_, view);
}

MeshView* MainFrame::activeView() const {
    return dynamic_cast<MeshView*>(GetActiveChild());
}

void MainFrame::newModel() {
    const wxString name = wxString::Format(_("Model %u"), nextModelNumber_++);
    auto* view = new MeshView(this, newDocument(toUtf8(name)).document);
    defaultPlacement(view);
    addView(view);
}

void MainFrame::openModel() {
    const SettingsPtr settings = App::get().settings();
    const auto path =
        prompts.chooseFile(this, {_("Open"), settings->lastOpenDir, wxString(), modelFileFilter(),
                                  wxFD_OPEN | wxFD_FILE_MUST_EXIST});
    if (!path)
        return;
    updateSettings([&path](Settings& s) { s.lastOpenDir = wxFileName(*path).GetPath(); });
    openFile(*path);
}

void MainFrame::openFile(const wxString& path) {
    // A relative path from the command line would point elsewhere once the program is started
    // from another folder, and would not match the same file opened through the dialog.
    wxFileName name(path);
    name.MakeAbsolute();
    const wxString fullPath = name.GetFullPath();
    const std::string bytes = toUtf8(fullPath);
    for (MeshView* view : views_) {
        if (view->document().path == bytes) {
            view->Activate();
            return;
        }
    }
    auto record = loadModel(bytes);
    if (!record)
        return;
    App::get().addRecentFile(fullPath);
    auto* view = new MeshView(this, std::move(record->document));
    if (record->camera)
        view->canvas()->setCamera(*record->camera);
    // A model window fills its tab, so a stored window rectangle has nothing to place.
    if (!record->windowRect)
        defaultPlacement(view);
    addView(view);
}

bool MainFrame::closeAll() {
    const auto open = views_;
    for (MeshView* view : open) {
        if (std::find(views_.begin(), views_.end(), view) == views_.end())
            continue;
        view->Activate();
        if (!view->queryClose())
            break;
    }
    return views_.empty();
}

void MainFrame::rebuildFileMenu() {
    const auto& recent = App::get().settings()->recentFiles;
    rebuildRecentFiles(fileMenu_, recent);
    for (MeshView* view : views_)
        view->rebuildFileMenu();
}

void MainFrame::defaultPlacement(MeshView* view) {
    // Tabbed model windows are always maximised; the rule stays for frames that are not.
    if (view->IsMaximized())
        return;
    const wxSize client = GetClientSize();
    view->SetSize(wxSize(static_cast<int>(client.x * 0.618), static_cast<int>(client.y * 0.618)));
}

void MainFrame::importSettings() {
    const auto path =
        prompts.chooseFile(this, {_("Import settings"), wxString(), wxString(),
                                  _("INI files (*.ini)|*.ini"), wxFD_OPEN | wxFD_FILE_MUST_EXIST});
    if (!path)
        return;
    wxFileInputStream in(*path);
    if (!in.IsOk())
        return; // the stream has told the user why
    wxFileConfig config(in);
    App::get().setSettings(readSettings(config));
    rebuildFileMenu();
}

void MainFrame::exportSettings() {
    const auto path =
        prompts.chooseFile(this, {_("Export settings"), wxString(), wxString(),
                                  _("INI files (*.ini)|*.ini"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT});
    if (!path)
        return;
    wxStringInputStream nothing(wxString{});
    wxFileConfig config(nothing);
    writeSettings(config, *App::get().settings());
    wxMemoryOutputStream text;
    config.Save(text);
    if (const auto failure = writeFileAtomically(toUtf8(*path), text)) {
        wxLogError(_("Could not write the settings to %s."), *path);
        wxLogError("%s", *failure);
    }
}

void MainFrame::showSettings() {
    if (settingsDialog_) {
        settingsDialog_->Raise();
        return;
    }
    settingsDialog_ = new SettingsDialog(this, wxID_ANY, &App::get());
    settingsDialog_->Show();
}

void MainFrame::showAbout() {
    if (aboutDialog_)
        aboutDialog_->Destroy();
    aboutDialog_ = new AboutDialog(this, false);
    aboutDialog_->CentreOnParent();
    aboutDialog_->Show();
}

void MainFrame::onClose(wxCloseEvent& e) {
    if (e.CanVeto()) {
        if (!closeAll()) {
            e.Veto();
            return;
        }
    } else {
        // Nobody is left to answer a question (the session is ending): the unsaved models stay in
        // their recovery files, offered at the next start.
        if (RecoveryKeeper* recovery = App::get().recovery())
            recovery->writeAllNow();
        const auto open = views_;
        views_.clear();
        for (MeshView* view : open)
            view->Destroy();
    }
    e.Skip();
}

} // namespace zel
