/*
 * Implements the deletion actions. Each subclass only chooses a change name and a RemovalRule.
 * RemoveAction runs that one rule twice: through deletionSummary to build the question, and
 * through applyRemoval to build the result. The change name arrives as a catalogue key and is
 * translated here, and the shared rule is held for as long as the action lives.
 */
#include "zel/editing/gui/remove_action.h"

#include <wx/intl.h>

#include "zel/editing/gui/action_host.h"

namespace zel {

// Subclasses pass keys marked with wxTRANSLATE, and wxGetTranslation looks them up here. host is
// dereferenced for dialogParent before the base is built, so it must not be null.
RemoveAction::RemoveAction(ActionHost* host, const wxString& changeName, const EditorMesh& base,
                           std::shared_ptr<const RemovalRule> rule)
    : ConfirmAction(host, host->dialogParent(), wxGetTranslation(changeName),
                    _("Confirm deletion")),
      base_(base), rule_(std::move(rule)) {}

// Qualified with zel:: so that it calls the free function rather than this member of the same
// name.
DeletionSummary RemoveAction::deletionSummary() const { return zel::deletionSummary(base_, *rule_); }

std::optional<wxString> RemoveAction::question() const {
    const DeletionSummary s = deletionSummary();
    // A summary equal to a default-constructed one means nothing would be deleted, so no question
    // is asked.
    if (s == DeletionSummary{})
        return std::nullopt;
    return deletionQuestion(s);
}

// The rule is applied to the model as it was when the action started, on every call.
EditorMesh RemoveAction::result() const { return applyRemoval(base_, *rule_); }

RemoveVerticesAction::RemoveVerticesAction(ActionHost* host, const EditorMesh& base)
    : RemoveAction(host, wxTRANSLATE("Delete points"), base,
                   std::make_shared<VertexRemoval>(base)) {}

RemoveEdgesAction::RemoveEdgesAction(ActionHost* host, const EditorMesh& base)
    : RemoveAction(host, wxTRANSLATE("Delete lines"), base, std::make_shared<EdgeRemoval>(base)) {}

RemoveDirsAction::RemoveDirsAction(ActionHost* host, const EditorMesh& base)
    : RemoveAction(host, wxTRANSLATE("Delete directions"), base,
                   std::make_shared<DirRemoval>(base)) {}

// The ids are moved into the rule; unlike the other rules, this one is not given the base model.
RemoveAnimFreqsAction::RemoveAnimFreqsAction(ActionHost* host, const EditorMesh& base,
                                             std::set<unsigned> ids)
    : RemoveAction(host, wxTRANSLATE("Delete animation frequencies"), base,
                   std::make_shared<AnimFreqRemoval>(std::move(ids))) {}

} // namespace zel
