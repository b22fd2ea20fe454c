/*
 * Implements the import actions and the entry point that starts them. importAnimSet asks for a set
 * name until the user gives a usable one or gives up, then asks for a file through importPrompts,
 * stores its directory in the settings, reads the file and starts the action that matches its
 * kind. Each action keeps the base model it started from; its result is that model with the
 * currently imported frequencies appended. The Fresp and Orda actions hand the picking to a plot
 * that is created in the constructor and laid out in buildInputs.
 */
#include "zel/measurement/gui/import_actions.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "zel/editing/gui/action_host.h"
#include "zel/editing/gui/gui_input_builders.h"
#include "zel/editing/gui/layout.h"
#include "zel/measurement/gui/fresp_plot.h"
#include "zel/measurement/gui/orda_plot.h"

namespace zel {

ImportPrompts ImportPrompts::dialogs() {
    ImportPrompts p;
    // The file chooser returns nothing unless the user closes it with OK, so a cancelled dialog
    // ends the import without reading any file.
    p.chooseFile = [](wxWindow* parent, const wxString& defaultDir) -> std::optional<wxString> {
        wxFileDialog dialog(parent, _("Import animation set"), defaultDir, wxString(), "*.*", wxFD_OPEN,
                            wxDefaultPosition, wxDefaultSize, "filedlg");
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return dialog.GetPath();
    };
    p.showUndefinedValues = [](wxWindow* parent, const wxString& text) {
        wxMessageDialog dialog(parent, text, _("Undefined values"), wxOK | wxICON_INFORMATION);
        dialog.ShowModal();
    };
    return p;
}

ImportPrompts& importPrompts() {
    // A function-local static, set to the real dialogs on first use; because a mutable reference
    // is returned, a caller can replace either prompt before an import runs.
    static ImportPrompts prompts = ImportPrompts::dialogs();
    return prompts;
}

ImportAction::ImportAction(ActionHost* host, const wxString& title, const wxString& placementKey, EditorMesh base)
    : DialogAction(host, title, placementKey), base_(std::move(base)) {}

// importedFreqs is recomputed on every call, so the result always follows the current picks; the
// imported entries come after the base model's own frequencies.
EditorMesh ImportAction::result() const { return withImportedFreqs(base_, importedFreqs()); }

// The message is informational only. undefinedValuesMessage returns nothing when no amplitude or
// phase is missing, and accept runs in both cases.
void ImportAction::onOk() {
    if (const auto text = undefinedValuesMessage(countUndefined(importedFreqs())))
        importPrompts().showUndefinedValues(dialog(), *text);
    accept();
}

ImportApsAction::ImportApsAction(ActionHost* host, EditorMesh base, std::string setName,
                                 std::span<const MeasurementRecord> records)
    : ImportAction(host, wxTRANSLATE("Import APS"), "import_aps", std::move(base)), setName_(std::move(setName)),
      entries_(decodeApsEntries(records)) {}

std::vector<AnimFreq> ImportApsAction::importedFreqs() const {
    // An APS file gives exactly one frequency, so exactly one free id is reserved.
    return {apsImportedFreq(entries_, setName_, base_.freeAnimFreqIds(1).front())};
}

wxSizer* ImportApsAction::buildInputs() {
    // Cast to unsigned to match the %u in the plural format.
    return buildMarkupText(panel(), phasorCountText(static_cast<unsigned>(entries_.size())));
}

namespace {

wxSizer* plotSizer(wxWindow* plot) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(plot, 1, wxEXPAND);
    return sizer;
}

} // namespace

// The plot's parent is the dialog's panel, so wx destroys it with the panel and plot_ is never
// deleted here. The base class is constructed first, so panel() is available in this initializer.
ImportFrespAction::ImportFrespAction(ActionHost* host, EditorMesh base, std::string setName,
                                     std::span<const MeasurementRecord> records)
    : ImportAction(host, wxTRANSLATE("Import Fresp"), "import_fresp", std::move(base)),
      plot_(new FrespPlot(panel(), std::move(setName), decodeFrespSpectra(records))) {}

std::vector<AnimFreq> ImportFrespAction::importedFreqs() const { return plot_->importedFreqs(base_); }

wxSizer* ImportFrespAction::buildInputs() {
    // layout creates the plot's controls and bindings, so it has to run before the plot is placed
    // in the sizer.
    plot_->layout();
    return plotSizer(plot_);
}

ImportOrdaAction::ImportOrdaAction(ActionHost* host, EditorMesh base, std::string setName,
                                   std::span<const MeasurementRecord> records)
    : ImportAction(host, wxTRANSLATE("Import Orda"), "import_orda", std::move(base)),
      plot_(new OrdaPlot(panel(), std::move(setName), decodeOrdaChannels(records))) {}

std::vector<AnimFreq> ImportOrdaAction::importedFreqs() const { return plot_->importedFreqs(base_); }

wxSizer* ImportOrdaAction::buildInputs() {
    plot_->layout();
    return plotSizer(plot_);
}

namespace {

// The name of the receiving set; nothing when the user gave up. name keeps what was typed.
bool askSetName(wxWindow* parent, std::string& name) {
    // The dialog lives on the stack and its panel and buttons are its children. The text input
    // reads and writes name by reference, so a re-prompt shows the text typed last time. Returns
    // true only when the dialog ends with OK.
    wxDialog dialog(parent, wxID_ANY, _("Import animation set"), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE, "dialog");
    auto* panel = new wxPanel(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                              "panel");
    wxTextCtrl* text = buildTextInput(
        panel, [&name] { return name; }, [&name](const std::string& s) { name = s; });
    panel->SetSizer(stackRows({buildMarkupText(panel, _("Please enter name for the imported animation set")),
                               buildLabelRow(panel, _("Animation set name"), text)}));
    auto* ok = new wxButton(&dialog, wxID_OK, _("OK"));
    auto* cancel = new wxButton(&dialog, wxID_CANCEL, _("Cancel"));
    ok->SetDefault();
    dialog.SetSizerAndFit(joinPanelAndButtons(panel, buildButtonBar({ok, cancel})));
    text->SetFocus();
    return dialog.ShowModal() == wxID_OK;
}

// MERGE and REPLACE match the button ids and the EndModal codes below, so the switch can map the
// modal result directly.
enum class ExistingSet { MERGE = 0, REPLACE = 1, CANCEL };

ExistingSet askMergeOrReplace(wxWindow* parent) {
    wxDialog dialog(parent, wxID_ANY, _("Animation set already exists"), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE, "dialog");
    auto* panel = new wxPanel(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                              "panel");
    panel->SetSizer(buildMarkupText(panel, _("This animation set already exists. Do you want to merge the imported\n"
                                             "frequencies into this set or replace the whole set?")));
    auto* merge = new wxButton(&dialog, 0, _("Merge"));
    auto* replace = new wxButton(&dialog, 1, _("Replace"));
    auto* cancel = new wxButton(&dialog, wxID_CANCEL, _("Cancel"));
    // Only wxID_OK and wxID_CANCEL close a dialog on their own, so the custom ids 0 and 1 end it
    // explicitly.
    merge->Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent&) { dialog.EndModal(0); });
    replace->Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent&) { dialog.EndModal(1); });
    dialog.SetSizerAndFit(joinPanelAndButtons(panel, buildButtonBar({merge, replace, cancel})));
    merge->SetFocus();
    // Cancel returns wxID_CANCEL, which, like closing the window, falls through to CANCEL.
    switch (dialog.ShowModal()) {
    case 0: return ExistingSet::MERGE;
    case 1: return ExistingSet::REPLACE;
    default: return ExistingSet::CANCEL;
    }
}

} // namespace

void importAnimSet(wxWindow* parent, ActionHost* view) {
    // The base is copied here so that a replace changes only the imported model and not the
    // view's.
    EditorMesh base = view->shownModel();
    std::string name;
    // Cancelling the name prompt abandons the import. An empty name asks again, and a new name
    // proceeds. For an existing set, Merge keeps the base, Replace first removes that set's
    // frequencies, and Cancel returns to the name prompt with the typed name kept.
    for (;;) {
        if (!askSetName(parent, name))
            return;
        if (name.empty())
            continue;
        if (!hasAnimSet(base, name))
            break;
        const ExistingSet answer = askMergeOrReplace(parent);
        if (answer == ExistingSet::CANCEL)
            continue;
        if (answer == ExistingSet::REPLACE)
            base = withoutAnimSet(base, name);
        break;
    }

    const std::optional<wxString> path = importPrompts().chooseFile(parent, currentSettings()->lastImportDir);
    if (!path)
        return;
    // The directory is stored before the file is read, so it is remembered even when reading the
    // file fails.
    const wxString dir = wxFileName(*path).GetPath();
    updateSettings([&dir](Settings& s) { s.lastImportDir = dir; });

    // A file that cannot be read ends the import without a message.
    std::optional<MeasurementFile> file = readMeasurementFile(*path);
    if (!file)
        return;
    // action stays empty when the kind matches no case, and only an action that was actually
    // created is started.
    std::shared_ptr<Action> action;
    switch (file->kind) {
    case MeasurementKind::ORDA:
        action = std::make_shared<ImportOrdaAction>(view, base, name, file->records);
        break;
    case MeasurementKind::APS:
        action = std::make_shared<ImportApsAction>(view, base, name, file->records);
        break;
    case MeasurementKind::FRESP:
        action = std::make_shared<ImportFrespAction>(view, base, name, file->records);
        break;
    }
    if (action)
        view->startAction(std::move(action));
}

} // namespace zel
