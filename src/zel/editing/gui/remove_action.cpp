#include "zel/editing/gui/remove_action.h"

#include <wx/intl.h>

#include "zel/shell/gui/mesh_view.h"

namespace zel {

RemoveAction::RemoveAction(MeshView* view, const wxString& changeName, const EditorMesh& base,
                           std::shared_ptr<const RemovalRule> rule)
    : ConfirmAction(view, view, wxGetTranslation(changeName), _("Confirm deletion")), base_(base),
      rule_(std::move(rule)) {}

DeletionSummary RemoveAction::deletionSummary() const { return zel::deletionSummary(base_, *rule_); }

std::optional<wxString> RemoveAction::question() const {
    const DeletionSummary s = deletionSummary();
    if (s == DeletionSummary{})
        return std::nullopt;
    return deletionQuestion(s);
}

EditorMesh RemoveAction::result() const { return applyRemoval(base_, *rule_); }

RemoveVerticesAction::RemoveVerticesAction(MeshView* view, const EditorMesh& base)
    : RemoveAction(view, wxTRANSLATE("Delete points"), base, std::make_shared<VertexRemoval>(base)) {}

RemoveEdgesAction::RemoveEdgesAction(MeshView* view, const EditorMesh& base)
    : RemoveAction(view, wxTRANSLATE("Delete lines"), base, std::make_shared<EdgeRemoval>(base)) {}

RemoveDirsAction::RemoveDirsAction(MeshView* view, const EditorMesh& base)
    : RemoveAction(view, wxTRANSLATE("Delete directions"), base, std::make_shared<DirRemoval>(base)) {}

RemoveAnimFreqsAction::RemoveAnimFreqsAction(MeshView* view, const EditorMesh& base, std::set<unsigned> ids)
    : RemoveAction(view, wxTRANSLATE("Delete animation frequencies"), base,
                   std::make_shared<AnimFreqRemoval>(std::move(ids))) {}

} // namespace zel
