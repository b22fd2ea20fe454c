#include "zel/model/mesh_document.h"

#include <utility>

namespace zel {

MeshDocument makeMeshDocument(std::string name, std::optional<std::string> path,
                              const wxString& changeName, const EditorMesh& model) {
    MeshDocument doc;
    doc.name = std::move(name);
    doc.path = std::move(path);
    doc.current = HistoryEntry{wxDateTime::Now(), changeName, model};
    doc.model = model;
    return doc;
}

} // namespace zel
