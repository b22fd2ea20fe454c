#pragma once

#include <functional>
#include <set>

#include <wx/dialog.h>

#include "zel/model/editor_mesh.h"

class wxButton;
class wxListCtrl;

namespace zel {

class ActionHost;

// "Animation frequencies": every frequency of the model by set, and the buttons that edit them.
// One per model window, hidden and shown; closing it only hides it.
class AnimFreqsFrame : public wxDialog {
public:
    // The model listed is the document's (never a preview); the actions start in the host.
    AnimFreqsFrame(wxWindow* parent, ActionHost* host, std::function<EditorMesh()> documentModel);
    ~AnimFreqsFrame() override;

    // The list again from the document's model; the selected frequencies stay selected.
    void fill();

    wxListCtrl* list() const { return list_; }
    // The ids of the selected rows, in list order.
    std::vector<unsigned> selectedIds() const;

    // What the buttons do.
    void insertFreq();
    void editFreq();
    void editFreq(unsigned id);
    void deleteFreqs();
    void renameSet();

private:
    ActionHost* host_;
    std::function<EditorMesh()> documentModel_;
    wxListCtrl* list_ = nullptr;
};

} // namespace zel
