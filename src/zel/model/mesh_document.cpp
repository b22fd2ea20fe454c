/*
 * Builds and steps a model window's document by value: each function takes a document and returns
 * a changed copy. The undo and redo lists sit around the current entry; committing pushes the old
 * current entry onto undo and empties redo, and undo and redo move entries between the lists
 * through one shared helper.
 */
#include "zel/model/mesh_document.h"

#include <utility>

#include <wx/filename.h>

#include "zel/model/strings.h"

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

MeshDocument commitChange(MeshDocument doc, const wxString& name, const EditorMesh& model,
                          const wxDateTime& time) {
    // Compared with the shown model, selection included, so a change that reproduces it adds no
    // entry and keeps the redo list.
    if (model == doc.model)
        return doc;
    doc.redo.clear();
    doc.undo.push_back(doc.current);
    doc.current = HistoryEntry{time, name, model};
    doc.model = model;
    doc.modified = true;
    return doc;
}

namespace {
MeshDocument stepHistory(MeshDocument doc, std::vector<HistoryEntry> MeshDocument::*from,
                         std::vector<HistoryEntry> MeshDocument::*to) {
    if ((doc.*from).empty())
        return doc;
    (doc.*to).push_back(std::move(doc.current));
    doc.current = std::move((doc.*from).back());
    (doc.*from).pop_back();
    // The shown model becomes the entry's model, which drops any selection made by clicking since
    // then.
    doc.model = doc.current.model;
    doc.modified = true;
    return doc;
}
} // namespace

MeshDocument undoChange(MeshDocument doc) {
    return stepHistory(std::move(doc), &MeshDocument::undo, &MeshDocument::redo);
}

MeshDocument redoChange(MeshDocument doc) {
    return stepHistory(std::move(doc), &MeshDocument::redo, &MeshDocument::undo);
}

MeshDocument markSaved(MeshDocument doc, const std::string& path) {
    doc.modified = false;
    doc.path = path;
    doc.name = toUtf8(wxFileName(toWx(path)).GetName());
    return doc;
}

MeshDocument selectByClick(MeshDocument doc, const std::optional<std::string>& vertexId,
                           const std::optional<unsigned>& dirId, bool ctrl) {
    const EditorMesh& model = doc.model;
    NameSet vertices = ctrl ? model.selectedVertices() : NameSet{};
    IdSet dirs = ctrl ? model.selectedDirs() : IdSet{};
    if (vertexId) {
        // The test reads the model's own selection, not the working set: without Ctrl, clicking a
        // point that is already selected erases it from an empty set, so nothing stays selected.
        if (model.selectedVertices().contains(*vertexId))
            vertices.erase(*vertexId);
        else
            vertices.insert(*vertexId);
    } else if (dirId) {
        if (model.selectedDirs().contains(*dirId))
            dirs.erase(*dirId);
        else
            dirs.insert(*dirId);
    }
    doc.model = model.selectedVertices(std::move(vertices)).selectedDirs(std::move(dirs));
    return doc;
}

} // namespace zel
