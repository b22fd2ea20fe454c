#pragma once

#include "zel/animation/anim_freq_rows.h"
#include "zel/editing/gui/editor_mesh_table.h"
#include "zel/editing/gui/table_action.h"

namespace zel {

class AnimFreqAction;

// The phasors of one animation frequency as rows: direction, amplitude and phase, shown and typed
// in the quantity, unit and kind the dialog is set to.
class AnimFreqTable : public EditorMeshTable<AnimFreqRow, AnimFreqAction> {
public:
    AnimFreqTable(const EditorMesh& model, unsigned id, FrequencyUnit frequencyUnit, const AmplitudeUnits& units,
                  AngleUnit angleUnit);

    int GetNumberCols() override { return 3; }
    wxString GetValue(int row, int col) override;
    wxString GetColLabelValue(int col) override;
    wxString GetTypeName(int row, int col) override;
    bool CanGetValueAs(int row, int col, const wxString& typeName) override;
    bool CanSetValueAs(int row, int col, const wxString& typeName) override;
    long GetValueAsLong(int row, int col) override;
    void SetValueAsLong(int row, int col, long value) override;
    AnimFreqRow makeRow(std::size_t pos) override;
    bool apply(EditorMesh& model, TableErrors& errors) override;
    DeletionSummary deletionSummary(const std::vector<std::size_t>& rows) const override;

    // The set name and the frequency as typed; a new frequency keeps the amplitudes shown.
    void setSetName(const std::string& name);
    void setFrequency(const Frequency& freq);
    void setAmplitudeType(AmplitudeType type);
    void setAmplitudeKind(AmplitudeKind kind);
    // A direction clicked in the view: its rows change their selection, else a row without a
    // direction gets it, else a new row does.
    void clickDir(unsigned dir);

    AnimFreqHeader header;
    AmplitudeUnits units;
    AngleUnit angleUnit;
    AmplitudeType amplitudeType = AmplitudeType::ACCELERATION;
    AmplitudeKind amplitudeKind = AmplitudeKind::ZERO_PEAK;

protected:
    bool setCell(std::size_t row, unsigned col, const wxString& text) override;
};

// The "Animation frequency" dialog: one frequency of a set and its phasors.
class AnimFreqAction : public TableAction<AnimFreqTable> {
public:
    // The frequency with the id is edited; an id the model lacks makes a new one.
    AnimFreqAction(ActionHost* host, const EditorMesh& model, unsigned id);

    bool onClick(const Project& project, float x, float y, bool ctrl) override;
    void draw(DrawCtx& ctx) override;

    const EditorMesh& model() const { return model_; }

protected:
    wxSizer* buildInputs() override;
    bool hasColorInput() const override { return false; }

private:
    EditorMesh model_;
};

} // namespace zel
