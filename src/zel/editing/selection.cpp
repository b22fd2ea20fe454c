/*
 * Each selection command reads the model's points, lines and current selection and returns a new
 * set, leaving the model alone. Connected selection walks a neighbour map built from the lines.
 * Growing and shrinking look only one line away from the current selection.
 */
#include "zel/editing/selection.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace zel {

namespace {

// For each point name, the other ends of the lines touching it. Views into the model's lines,
// which outlive the map.
using Neighbours = std::unordered_map<std::string_view, std::vector<std::string_view>>;

// Each line is entered under both of its ends. A line from a point to itself lists that point
// twice among its own neighbours.
Neighbours neighbours(const EditorMesh& model) {
    Neighbours n;
    for (const Edge& e : model.edges()) {
        n[e.a].push_back(e.b);
        n[e.b].push_back(e.a);
    }
    return n;
}

} // namespace

NameSet allVertexNames(const EditorMesh& model) {
    NameSet names;
    for (const Vertex& v : model.vertices())
        names.insert(names.end(), v.id);
    return names;
}

IdSet allDirIds(const EditorMesh& model) {
    IdSet ids;
    for (const Dir& d : model.dirs())
        ids.insert(d.id);
    return ids;
}

NameSet invertedVertexSelection(const EditorMesh& model) {
    const NameSet& selected = model.selectedVertices();
    NameSet names;
    for (const Vertex& v : model.vertices())
        if (!selected.contains(v.id))
            names.insert(v.id);
    return names;
}

NameSet connectedVertexSelection(const EditorMesh& model) {
    const Neighbours n = neighbours(model);
    NameSet result;
    // A depth-first walk that starts from every selected name. result doubles as the visited set:
    // a failed emplace means the name was already reached, and its neighbours are not pushed
    // again.
    std::vector<std::string_view> stack(model.selectedVertices().begin(), model.selectedVertices().end());
    while (!stack.empty()) {
        const std::string_view name = stack.back();
        stack.pop_back();
        if (!result.emplace(name).second)
            continue;
        if (const auto it = n.find(name); it != n.end())
            stack.insert(stack.end(), it->second.begin(), it->second.end());
    }
    return result;
}

NameSet grownVertexSelection(const EditorMesh& model) {
    const NameSet& selected = model.selectedVertices();
    NameSet result = selected;
    for (const Edge& e : model.edges())
        if (selected.contains(e.a) || selected.contains(e.b)) {
            result.insert(e.a);
            result.insert(e.b);
        }
    return result;
}

NameSet shrunkVertexSelection(const EditorMesh& model) {
    const NameSet& selected = model.selectedVertices();
    NameSet result = selected;
    for (const Edge& e : model.edges())
        if (selected.contains(e.a) != selected.contains(e.b)) {
            // A line leaving the selection takes its selected end out.
            result.erase(e.a);
            result.erase(e.b);
        }
    return result;
}

} // namespace zel
