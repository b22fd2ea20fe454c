#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zel/editing/gui/dialog_action.h"
#include "zel/measurement/imported_freqs.h"
#include "zel/measurement/measurement_file.h"

class wxWindow;

namespace zel {

class FrespPlot;
class OrdaPlot;

// The modal questions of an import that a test cannot reach through the toolkit's own windows:
// the native file chooser and message box. Replaced by tests, the real dialogs otherwise.
struct ImportPrompts {
    // The chosen path, or nothing when the user cancelled.
    std::function<std::optional<wxString>(wxWindow* parent, const wxString& defaultDir)> chooseFile;
    // The "Undefined values" message, shown modally.
    std::function<void(wxWindow* parent, const wxString& text)> showUndefinedValues;

    static ImportPrompts dialogs();
};
// The prompts in force.
ImportPrompts& importPrompts();

// An import of measured frequencies into an animation set of the model it started from. Its
// result is that model with the imported frequencies after its own; OK reports the undefined
// amplitudes and phases among them, once, before the frequencies enter the history.
class ImportAction : public DialogAction {
public:
    ImportAction(ActionHost* host, const wxString& title, const wxString& placementKey, EditorMesh base);

    EditorMesh result() const override;
    // The frequencies the dialog would import now, with ids free in the base model.
    virtual std::vector<AnimFreq> importedFreqs() const = 0;
    const EditorMesh& base() const { return base_; }

protected:
    void onOk() override;

    EditorMesh base_;
};

// A single-frequency file: one frequency with a phasor per channel.
class ImportApsAction : public ImportAction {
public:
    ImportApsAction(ActionHost* host, EditorMesh base, std::string setName, std::span<const MeasurementRecord> records);
    std::vector<AnimFreq> importedFreqs() const override;
    const std::vector<ApsEntry>& entries() const { return entries_; }

protected:
    wxSizer* buildInputs() override;

private:
    std::string setName_;
    std::vector<ApsEntry> entries_;
};

// A frequency-response file: the lines picked on its spectrum.
class ImportFrespAction : public ImportAction {
public:
    ImportFrespAction(ActionHost* host, EditorMesh base, std::string setName,
                      std::span<const MeasurementRecord> records);
    std::vector<AnimFreq> importedFreqs() const override;
    FrespPlot* plot() const { return plot_; }

protected:
    wxSizer* buildInputs() override;

private:
    FrespPlot* plot_ = nullptr;
};

// An order analysis: the orders selected on its bars.
class ImportOrdaAction : public ImportAction {
public:
    ImportOrdaAction(ActionHost* host, EditorMesh base, std::string setName,
                     std::span<const MeasurementRecord> records);
    std::vector<AnimFreq> importedFreqs() const override;
    OrdaPlot* plot() const { return plot_; }

protected:
    wxSizer* buildInputs() override;

private:
    OrdaPlot* plot_ = nullptr;
};

// The import started by the "Import" button of the animation frequencies window: asks for the
// receiving set's name (and, for an existing set, whether to merge into it or replace it), then
// for the file, and starts the action that fits the file's kind in view.
void importAnimSet(wxWindow* parent, ActionHost* view);

} // namespace zel
