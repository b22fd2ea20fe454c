#pragma once

#include <wx/string.h>

#include "zel/editing/gui/action.h"

namespace zel {

// An action without questions: it applies the moment it starts and never stays current.
class InstantAction : public Action {
public:
    // The change name is shown as given (already translated).
    InstantAction(ActionHost* host, const wxString& changeName, const EditorMesh& base)
        : Action(host), changeName_(changeName), base_(base) {}

    wxString changeName() const override { return changeName_; }

protected:
    // The model the action was started on.
    const EditorMesh& base() const { return base_; }

    void doInitialize() override { accept(); }
    void doDeinitialize() override {}

private:
    wxString changeName_;
    EditorMesh base_;
};

} // namespace zel
