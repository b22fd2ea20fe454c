#pragma once

#include <memory>
#include <set>

#include "zel/editing/gui/confirm_action.h"
#include "zel/editing/removal.h"

namespace zel {

// A deletion that first says what goes with it ("Confirm deletion"). What it deletes is its rule;
// with nothing to delete it asks nothing and leaves the model as it is.
class RemoveAction : public ConfirmAction {
public:
    // The change name is a catalogue key.
    RemoveAction(ActionHost* host, const wxString& changeName, const EditorMesh& base,
                 std::shared_ptr<const RemovalRule> rule);

    EditorMesh result() const override;
    std::optional<wxString> question() const override;
    DeletionSummary deletionSummary() const;

    const RemovalRule& rule() const { return *rule_; }

private:
    EditorMesh base_;
    std::shared_ptr<const RemovalRule> rule_;
};

// The selected points with their lines and directions.
class RemoveVerticesAction : public RemoveAction {
public:
    RemoveVerticesAction(ActionHost* host, const EditorMesh& base);
};

// Lines with both ends selected.
class RemoveEdgesAction : public RemoveAction {
public:
    RemoveEdgesAction(ActionHost* host, const EditorMesh& base);
};

// The selected directions, with their phasors.
class RemoveDirsAction : public RemoveAction {
public:
    RemoveDirsAction(ActionHost* host, const EditorMesh& base);
};

// Animation frequencies by id, with their phasors.
class RemoveAnimFreqsAction : public RemoveAction {
public:
    RemoveAnimFreqsAction(ActionHost* host, const EditorMesh& base, std::set<unsigned> ids);
};

} // namespace zel
