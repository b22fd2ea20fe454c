/*
 * Builds the animation-frequencies dialog, a two-column report list of set name and frequency with
 * buttons that each start an action in the host. Each row stores its frequency's id as item data,
 * so selectedIds turns a selection back into ids without depending on row order. fill rebuilds
 * every row from documentModel_ and keeps rows selected by id. The buttons read the host's
 * shownModel at click time and pass that model to the action they start, while the list comes from
 * the separate documentModel_ source.
 */
#include "zel/animation/gui/anim_freqs_frame.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "zel/animation/anim_freq_rows.h"
#include "zel/animation/gui/anim_freq_action.h"
#include "zel/animation/gui/rename_anim_set_action.h"
#include "zel/editing/gui/action_host.h"
#include "zel/editing/gui/layout.h"
#include "zel/editing/gui/remove_action.h"
#include "zel/editing/gui/window_geometry.h"
#include "zel/measurement/gui/import_actions.h"
#include "zel/model/strings.h"

namespace zel {

AnimFreqsFrame::AnimFreqsFrame(wxWindow* parent, ActionHost* host, std::function<EditorMesh()> documentModel)
    : wxDialog(parent, wxID_ANY, _("Animation frequencies"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER, "animFreqs"),
      host_(host), documentModel_(std::move(documentModel)) {
    // The list uses report mode so it can show columns, and sizes given through FromDIP scale with
    // the screen's DPI.
    list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(260, 300)), wxLC_REPORT, wxDefaultValidator,
                           "list");
    list_->AppendColumn(_("Set"), wxLIST_FORMAT_LEFT, FromDIP(120));
    list_->AppendColumn(_("Frequency"), wxLIST_FORMAT_RIGHT, FromDIP(110));

    // Each button gets a window name as well as its label.
    const auto button = [this](const wxString& label, const char* name) {
        return new wxButton(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
    };
    wxButton* insert = button(_("Insert"), "insertButton");
    wxButton* edit = button(_("Edit"), "editButton");
    wxButton* remove = button(_("Delete"), "deleteButton");
    wxButton* rename = button(_("Rename set"), "renameButton");
    wxButton* import = button(_("Import"), "importButton");
    // wxID_CLOSE gives the Close button the standard close id.
    auto* close = new wxButton(this, wxID_CLOSE, _("Close"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                               "closeButton");

    insert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { insertFreq(); });
    edit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { editFreq(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { deleteFreqs(); });
    rename->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { renameSet(); });
    import->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { importAnimSet(this, host_); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); });
    // A vetoable close, such as the user's close box, only hides the dialog, so it keeps its state
    // for the next show. A close that cannot be vetoed is skipped, and default handling destroys
    // the window.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (!e.CanVeto()) {
            e.Skip();
            return;
        }
        e.Veto();
        Hide();
    });
    // Escape hides the window as its close box does.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // Escape with a modifier, such as Shift+Escape, is passed on instead of hiding the dialog.
        if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers())
            Hide();
        else
            e.Skip();
    });
    // Activating a row edits the frequency whose id that row stores, not the first selected row.
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) {
        editFreq(static_cast<unsigned>(list_->GetItemData(e.GetIndex())));
    });

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    // The stretch spacer after these buttons pushes Close to the bottom of the column.
    for (wxButton* b : {insert, edit, remove, rename, import})
        buttons->Add(b, wxSizerFlags(0).Expand().Border(wxBOTTOM));
    buttons->AddStretchSpacer(1);
    buttons->Add(close, wxSizerFlags(0).Expand());
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(list_, wxSizerFlags(1).Expand().Border(wxALL));
    sizer->Add(buttons, wxSizerFlags(0).Expand().Border(wxTOP | wxBOTTOM | wxRIGHT));
    SetSizerAndFit(sizer);
    rememberWindowGeometry("anim_freqs", this);
    // At construction nothing is selected yet, so the first fill selects no row.
    fill();
}

AnimFreqsFrame::~AnimFreqsFrame() = default;

std::vector<unsigned> AnimFreqsFrame::selectedIds() const {
    std::vector<unsigned> ids;
    // Starting from -1 finds the first selected item, and the loop ends when GetNextItem returns
    // -1.
    for (long i = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = list_->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        ids.push_back(static_cast<unsigned>(list_->GetItemData(i)));
    return ids;
}

void AnimFreqsFrame::fill() {
    // The selection is read before DeleteAllItems clears it. Because ids are compared rather than
    // row positions, a frequency that moved stays selected, and an id that no longer exists is
    // simply dropped.
    const std::vector<unsigned> selected = selectedIds();
    const std::set<unsigned> keep(selected.begin(), selected.end());
    const auto items = animFreqListItems(documentModel_(), host_->settings()->frequencyUnit);
    // Freeze and Thaw stop the list from redrawing after every inserted row.
    list_->Freeze();
    list_->DeleteAllItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const long row = list_->InsertItem(static_cast<long>(i), toWx(items[i].setName));
        list_->SetItem(row, 1, items[i].freqText);
        list_->SetItemData(row, static_cast<long>(items[i].id));
        if (keep.contains(items[i].id))
            list_->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    list_->Thaw();
}

void AnimFreqsFrame::insertFreq() {
    const EditorMesh model = host_->shownModel();
    // The first free id is one the shown model lacks, so the action starts a new frequency rather
    // than editing one.
    host_->startAction(std::make_shared<AnimFreqAction>(host_, model, model.freeAnimFreqIds(1).front()));
}

void AnimFreqsFrame::editFreq() {
    const std::vector<unsigned> ids = selectedIds();
    // With several rows selected, only the first in list order is edited.
    if (!ids.empty())
        editFreq(ids.front());
}

void AnimFreqsFrame::editFreq(unsigned id) {
    host_->startAction(std::make_shared<AnimFreqAction>(host_, host_->shownModel(), id));
}

void AnimFreqsFrame::deleteFreqs() {
    const std::vector<unsigned> ids = selectedIds();
    if (ids.empty())
        return;
    // Every selected id goes into one set, so a single action removes them all.
    host_->startAction(std::make_shared<RemoveAnimFreqsAction>(host_, host_->shownModel(),
                                                               std::set<unsigned>(ids.begin(), ids.end())));
}

void AnimFreqsFrame::renameSet() {
    const EditorMesh model = host_->shownModel();
    // original stays empty when nothing is selected or the selected id is missing from the shown
    // model.
    std::string original;
    if (const std::vector<unsigned> ids = selectedIds(); !ids.empty())
        for (const AnimFreq& f : model.animFreqs())
            if (f.id == ids.front())
                original = f.anim_set_id;
    host_->startAction(std::make_shared<RenameAnimSetAction>(host_, model, original));
}

} // namespace zel
