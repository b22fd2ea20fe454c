/*
 * A dialog action that adds directions to listed points. It keeps its own base_ model and the
 * params_. Every input edits params_ and calls change(), and the host then redraws the preview
 * that addDirsPreview computes from the two. "Add" folds the preview into base_ and commits it as
 * one history step while the dialog stays open. While blinking, the added directions appear only
 * in one phase, and the targets stay marked in both.
 */
#include "zel/editing/gui/add_dirs_action.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "zel/display/gui/scene.h"
#include "zel/editing/gui/action_host.h"
#include "zel/editing/gui/gui_input_builders.h"
#include "zel/editing/gui/layout.h"

namespace zel {

// The targets start as base's selected points, in the set's iteration order. Both angles start at
// zero in the settings' angle unit.
AddDirsAction::AddDirsAction(ActionHost* host, const EditorMesh& base)
    : DialogAction(host, wxTRANSLATE("Add directions"), "add_dirs"), base_(base) {
    params_.targets.assign(base.selectedVertices().begin(), base.selectedVertices().end());
    const AngleUnit unit = host->settings()->angleUnit;
    params_.azim = Angle{0.0, unit};
    params_.elev = Angle{0.0, unit};
}

EditorMesh AddDirsAction::result() const { return addDirsPreview(base_, params_, true); }

// Returns true even when no point was hit, so clicks never pass through to the host while this
// runs.
bool AddDirsAction::onClick(const Project& project, float x, float y, bool) {
    if (const auto v = project.pickVertex(base_.vertices(), x, y)) {
        params_.targets = toggleTarget(std::move(params_.targets), v->id);
        change();
    }
    return true;
}

// The steady picture always includes the new directions; the dark blink phase passes add false and
// shows none.
void AddDirsAction::draw(DrawCtx& ctx) { drawPreview(ctx, true); }

void AddDirsAction::drawBlinking(DrawCtx& ctx, bool phase) { drawPreview(ctx, phase); }

// The preview is recomputed on each draw. The selection colours come from the preview's selection,
// which addDirsPreview sets to the targets and the added directions.
void AddDirsAction::drawPreview(DrawCtx& ctx, bool add) {
    const EditorMesh mesh = addDirsPreview(base_, params_, add);
    const Settings& s = ctx.settings;
    const NameSet& points = mesh.selectedVertices();
    const IdSet& dirs = mesh.selectedDirs();
    drawBackground(ctx, mesh);
    // Lines never take the selection colour here: the directions about to be added are what the
    // eye should find.
    drawMeshWith(
        ctx, mesh,
        [&](const Vertex& v) { return points.contains(v.id) ? s.vertexSelectColor : v.color.value_or(s.vertexNormalColor); },
        [&](const Edge& e) { return e.color.value_or(s.edgeNormalColor); },
        [&](const Dir& d) { return dirs.contains(d.id) ? s.dirSelectColor : d.color.value_or(s.dirNormalColor); },
        vertexPosition);
}

// The list order, and so the numbering order, follows the set's iteration order.
void AddDirsAction::setVertexSelection(const NameSet& names) {
    params_.targets.assign(names.begin(), names.end());
    change();
}

// All points of base_, in the model's order.
void AddDirsAction::selectAll() {
    params_.targets.clear();
    for (const Vertex& v : base_.vertices())
        params_.targets.push_back(v.id);
    change();
}

void AddDirsAction::selectNone() {
    params_.targets.clear();
    change();
}

// base_ becomes the preview and the targets stay, so the next batch builds on this one. Pressing
// "Add" again with the same angles adds nothing, since each point already has a direction with
// exactly those angles.
void AddDirsAction::onOk() {
    base_ = addDirsPreview(base_, params_, true);
    commit();
}

wxString AddDirsAction::okLabel() const {
    // TRANSLATORS: the button that adds the previewed directions and keeps the dialog open
    return _("Add");
}

wxString AddDirsAction::closeLabel() const {
    // TRANSLATORS: ends adding directions; the batches already added stay
    return _("Close");
}

void AddDirsAction::setMode(AddDirsMode mode) {
    params_.mode = mode;
    refreshMode();
}

// A preset switches to absolute angles and keeps each field's current unit.
void AddDirsAction::applyPreset(AddDirsPreset preset) {
    params_.mode = AddDirsMode::ABSOLUTE;
    std::tie(params_.azim, params_.elev) = presetAngles(preset, params_.azim.unit, params_.elev.unit);
    // The inputs read the angles only when they are built.
    buildAngles();
    refreshMode();
}

// The widgets are null until buildInputs runs. The index of each radio button equals its mode's
// enum value.
void AddDirsAction::refreshMode() {
    if (anglesPanel_)
        anglesPanel_->Enable(params_.mode == AddDirsMode::ABSOLUTE);
    for (std::size_t i = 0; i < modeButtons_.size(); ++i)
        if (modeButtons_[i])
            modeButtons_[i]->SetValue(static_cast<std::size_t>(params_.mode) == i);
    change();
}

// The old inputs are destroyed and built anew. Both setters write to params_ and ask for a redraw.
void AddDirsAction::buildAngles() {
    anglesPanel_->DestroyChildren();
    auto* azim = buildAngleInput(
        anglesPanel_, [this] { return params_.azim; },
        [this](const Angle& a) {
            params_.azim = a;
            change();
        });
    auto* elev = buildAngleInput(
        anglesPanel_, [this] { return params_.elev; },
        [this](const Angle& a) {
            params_.elev = a;
            change();
        });
    anglesPanel_->SetSizer(stackTight({buildLabelRow(anglesPanel_, _("Azimuth"), azim),
                                       buildLabelRow(anglesPanel_, _("Elevation"), elev)}));
    anglesPanel_->Layout();
    // The new inputs can change the panel's size, so the dialog's layout is redone too.
    if (wxWindow* parent = anglesPanel_->GetParent())
        parent->Layout();
}

wxSizer* AddDirsAction::buildInputs() {
    wxPanel* parent = panel();
    const auto radio = [parent](const wxString& label, long style) {
        return new wxRadioButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, style,
                                 wxDefaultValidator, "radioButton");
    };
    // Created one after the other, so they form one group wherever they are placed.
    modeButtons_ = {radio(_("Absolute angles"), wxRB_GROUP), radio(_("From ref"), 0), radio(_("To ref"), 0)};
    // Same order as modeButtons_, so that index i maps to mode i here and in refreshMode.
    const AddDirsMode modes[] = {AddDirsMode::ABSOLUTE, AddDirsMode::FROM_REF, AddDirsMode::TO_REF};
    for (std::size_t i = 0; i < modeButtons_.size(); ++i)
        modeButtons_[i]->Bind(wxEVT_RADIOBUTTON, [this, mode = modes[i]](wxCommandEvent&) { setMode(mode); });

    anglesPanel_ = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    buildAngles();
    auto* anglesRow = new wxBoxSizer(wxHORIZONTAL);
    anglesRow->Add(anglesPanel_, wxSizerFlags(1).Expand().Border(wxLEFT, 2 * wxSizerFlags::GetDefaultBorder()));

    const auto preset = [this, parent](const wxString& label, AddDirsPreset p) {
        auto* button = new wxButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "button");
        // Caps each preset button at 50 DIP wide, so the two rows of three stay narrow.
        button->SetMaxSize(wxSize(parent->FromDIP(50), -1));
        button->Bind(wxEVT_BUTTON, [this, p](wxCommandEvent&) { applyPreset(p); });
        return button;
    };
    auto* presets = stackTight({
        stackColumnsBottom({preset(_("+ X"), AddDirsPreset::PLUS_X), preset(_("+ Y"), AddDirsPreset::PLUS_Y),
                            preset(_("+ Z"), AddDirsPreset::PLUS_Z)}),
        stackColumnsBottom({preset(_("- X"), AddDirsPreset::MINUS_X), preset(_("- Y"), AddDirsPreset::MINUS_Y),
                            preset(_("- Z"), AddDirsPreset::MINUS_Z)}),
    });
    auto* presetsRow = new wxBoxSizer(wxHORIZONTAL);
    presetsRow->Add(presets, wxSizerFlags(0).Border(wxLEFT, 2 * wxSizerFlags::GetDefaultBorder()));

    auto* all = new wxButton(parent, wxID_ANY, _("Select all"), wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "button");
    auto* none = new wxButton(parent, wxID_ANY, _("Select none"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "button");
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { selectAll(); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { selectNone(); });

    // Absolute mode sits above its angles and presets, then the two ref modes side by side, then
    // the selection buttons.
    wxSizer* sizer = stackRows({
        stackRows({modeButtons_[0], anglesRow, presetsRow}),
        stackColumns({modeButtons_[1], modeButtons_[2]}),
        stackColumns({all, none}),
    });
    // Sets the first radio state and whether the angles panel is enabled.
    refreshMode();
    return sizer;
}

} // namespace zel
