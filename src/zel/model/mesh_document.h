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

} // namespace zel
