#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "zel/model/editor_mesh.h"

namespace zel {

// One state of a model in its window's history.
struct HistoryEntry {
    wxDateTime time;  // when the change was made
    wxString name;    // the change, as the Undo and Redo labels show it
    EditorMesh model;
};

// The document of one model window: the model with its history, its name and its file.
// Models are shared values, so the history holds whole snapshots cheaply.
struct MeshDocument {
    std::string name;                // the window title (UTF-8)
    std::optional<std::string> path; // the file it was loaded from or last saved to (UTF-8)
    std::vector<HistoryEntry> undo;  // states before the current one, oldest first
    std::vector<HistoryEntry> redo;  // undone states, the next one to redo last
    HistoryEntry current;            // the state the model was last committed to
    EditorMesh model;                // what is shown and edited: the current entry's model, plus
                                     // selection changes made by clicking
    bool modified = false;           // changed since it was loaded, made or last saved
};

// A document whose history holds one entry, stamped now, with the change name and the model.
MeshDocument makeMeshDocument(std::string name, std::optional<std::string> path,
                              const wxString& changeName, const EditorMesh& model);

// The history rules of a model window, each a new document made from the old one.

// A change enters the history only when it really changed the model shown: the current entry goes
// to the undo list, the redo list is dropped and the document is modified.
[[nodiscard]] MeshDocument commitChange(MeshDocument doc, const wxString& name,
                                        const EditorMesh& model,
                                        const wxDateTime& time = wxDateTime::Now());
// Undo and redo: the current entry goes to one list and the last entry of the other becomes the
// current one. A step is a change, even back to the saved state; with nothing to step the
// document stays as it was.
[[nodiscard]] MeshDocument undoChange(MeshDocument doc);
[[nodiscard]] MeshDocument redoChange(MeshDocument doc);
// The document was written to a file (UTF-8 path): not modified, named after the file.
[[nodiscard]] MeshDocument markSaved(MeshDocument doc, const std::string& path);
// A click in the canvas edits the selection of the shown model directly: no history entry, and
// the document is not marked modified. A click on a point toggles it, else one on a direction
// toggles that; without Ctrl everything else is deselected (a click on nothing clears it all).
[[nodiscard]] MeshDocument selectByClick(MeshDocument doc,
                                         const std::optional<std::string>& vertexId,
                                         const std::optional<unsigned>& dirId, bool ctrl);

} // namespace zel
