/*
 * Draws an editor model into a view: the background (grid, axes, ref point) and then the model's
 * lines, points and directions in colours chosen per element. Each public entry point computes or
 * takes one position per point and passes it to drawMeshAtWith. That function projects each point
 * once, then draws lines, then points, then directions, as the view flags ask. MeshTopology
 * caches, for one set of list objects, the point index of each line end and direction point.
 * update must run before those indices or looks() are read for a mesh. When a topology is given
 * and nothing is selected, colours come from the topology's cached looks instead of per-element
 * std::function calls.
 */
#include "zel/display/gui/scene.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include <wx/debug.h>

#include "zel/display/gui/glyphs.h"
#include "zel/model/strings.h"
#include "zel/model/vertex_name_index.h"

namespace zel {

namespace {

// Scale of the ref point's glyph; a point's glyph in drawMeshAtWith uses 1.0.
constexpr double REF_SIZE_FACTOR = 2.0;

// A direction's number as its label: the toolkit's formatting costs more than drawing the label.
wxString numberLabel(unsigned n) {
    // Room for the 10 digits of a 32-bit unsigned, filled from the end backwards.
    wchar_t digits[16];
    int first = 16;
    // do-while so that 0 still yields "0". For n = 305 the digits land in slots 15, 14 and 13,
    // first ends at 13, and the label is the last 3 slots.
    do {
        digits[--first] = static_cast<wchar_t>(L'0' + n % 10);
        n /= 10;
    } while (n != 0);
    return wxString(digits + first, static_cast<std::size_t>(16 - first));
}

// Whether the view shows lines, points or directions at all.
bool drawsAnyElement(const ViewFlags& flags) {
    return flags.showEdges || flags.showVertices || flags.showDirs;
}

// A line's own width, -1 where it has none.
int ownLineWidth(const Edge& e) {
    // No width of its own gives -1, which lineWidth replaces with the settings' thickness.
    if (!e.thickness)
        return -1;
    // Clamped so that a huge unsigned thickness cannot wrap to a negative int and read as "none".
    return static_cast<int>(std::min<unsigned>(*e.thickness, std::numeric_limits<int>::max()));
}

int lineWidth(int own, const Settings& settings) {
    return own < 0 ? settings.edgeThickness : own;
}

// Where each point is drawn.
std::vector<glm::vec3> positionsOf(const VertexList& vertices, const PositionFn& position) {
    std::vector<glm::vec3> positions;
    positions.reserve(vertices.size());
    for (const Vertex& v : vertices)
        positions.push_back(position(v));
    return positions;
}

} // namespace

void drawBackground(DrawCtx& ctx, const EditorMesh& mesh) {
    if (ctx.flags.showGrid)
        drawGrid(ctx);
    if (ctx.flags.showAxes)
        drawOrientationAxes(ctx);
    if (ctx.flags.showPivot) {
        // The ref's "R" is a symbol, the same in every language.
        drawVertexGlyph(ctx, pivotPosition(mesh.pivot()), ctx.settings.pivotColor, true,
                        REF_SIZE_FACTOR, "R");
    }
}

void MeshTopology::update(const EditorMesh& mesh) {
    // The cached indices are kept only while the mesh's vertex, edge and direction lists are the
    // very objects seen last time, compared by address.
    if (mesh_ && &mesh_->vertices() == &mesh.vertices() && &mesh_->edges() == &mesh.edges() &&
        &mesh_->dirs() == &mesh.dirs())
        return;
    mesh_ = mesh;
    // The lazy caches are invalidated, so the next ownPositions() or looks() call rebuilds them
    // from the new lists.
    ownPositions_.clear();
    ownPositionsKnown_ = false;
    looks_ = Looks{};
    looksKnown_ = false;
    const VertexNameIndex index(mesh.vertices());
    // A name missing from the point list maps to NONE, which drawMeshAtWith later skips with an
    // assertion.
    auto at = [&index](const std::string& name) {
        const std::optional<std::size_t> i = index.find(name);
        return i ? static_cast<std::uint32_t>(*i) : NONE;
    };
    edgeEnds_.clear();
    // Two entries per line: edge k's ends sit at 2k and 2k+1.
    edgeEnds_.reserve(2 * mesh.edges().size());
    for (const Edge& e : mesh.edges()) {
        edgeEnds_.push_back(at(e.a));
        edgeEnds_.push_back(at(e.b));
    }
    dirPoints_.clear();
    dirPoints_.reserve(mesh.dirs().size());
    dirVectors_.clear();
    dirVectors_.reserve(mesh.dirs().size());
    for (const Dir& d : mesh.dirs()) {
        dirPoints_.push_back(at(d.vert_id));
        dirVectors_.push_back(dirVector(d));
    }
}

const std::vector<glm::vec3>& MeshTopology::ownPositions() {
    // Built once per update; before any update (no mesh_) an empty vector is returned.
    if (!ownPositionsKnown_ && mesh_) {
        ownPositions_ = positionsOf(mesh_->vertices(), vertexPosition);
        ownPositionsKnown_ = true;
    }
    return ownPositions_;
}

const MeshTopology::Looks& MeshTopology::looks() {
    if (!looksKnown_ && mesh_) {
        // looks_ was reset to empty by update, so these push_backs fill each vector from index 0.
        looks_.vertexColors.reserve(mesh_->vertices().size());
        for (const Vertex& v : mesh_->vertices())
            looks_.vertexColors.push_back(v.color);
        looks_.edgeColors.reserve(mesh_->edges().size());
        looks_.edgeWidths.reserve(mesh_->edges().size());
        for (const Edge& e : mesh_->edges()) {
            looks_.edgeColors.push_back(e.color);
            looks_.edgeWidths.push_back(ownLineWidth(e));
        }
        looks_.dirColors.reserve(mesh_->dirs().size());
        for (const Dir& d : mesh_->dirs())
            looks_.dirColors.push_back(d.color);
        looksKnown_ = true;
    }
    return looks_;
}

void drawMeshWith(DrawCtx& ctx, const EditorMesh& mesh, const VertexColorFn& vertexColor,
                  const EdgeColorFn& edgeColor, const DirColorFn& dirColor,
                  const PositionFn& position, MeshTopology* topology) {
    // Checked before positionsOf so that a view showing nothing pays for no positions.
    if (!drawsAnyElement(ctx.flags))
        return;
    drawMeshAt(ctx, mesh, vertexColor, edgeColor, dirColor, positionsOf(mesh.vertices(), position),
               topology);
}

namespace {

// A line's width and colour.
struct EdgeLook {
    int width;
    Color color;
};

// drawMeshAt with the colours' functions known to the compiler, asked by the elements' places in
// their lists: a large model's elements each ask them, and the usual colours are cheap where the
// call itself is not.
template <class VertexColorAt, class EdgeLookAt, class DirColorAt>
void drawMeshAtWith(DrawCtx& ctx, const EditorMesh& mesh, const VertexColorAt& vertexColor,
                    const EdgeLookAt& edgeLook, const DirColorAt& dirColor,
                    const std::vector<glm::vec3>& positions, MeshTopology* topology) {
    const ViewFlags& flags = ctx.flags;
    if (!drawsAnyElement(flags))
        return;

    // Each point is positioned once and found by name once per model, however many lines and
    // directions hang on it.
    const VertexList& vertices = mesh.vertices();
    wxASSERT_MSG(positions.size() == vertices.size(), "one position per point");
    // A mismatch asserts in debug builds; otherwise nothing is drawn, since screen[i] would index
    // past the end.
    if (positions.size() != vertices.size())
        return;
    std::optional<MeshTopology> ownTopology;
    // Only lines and directions need indices by name. Without a caller's topology, a local one is
    // built for this call alone, which repeats the name lookups on every paint.
    if (flags.showEdges || flags.showDirs) {
        if (!topology)
            topology = &ownTopology.emplace();
        topology->update(mesh);
    }
    // Each point is projected once, however many lines and directions hang on it: the same
    // projection the glyphs would make of it.
    std::vector<glm::vec2> screen;
    screen.reserve(positions.size());
    for (const glm::vec3& p : positions)
        screen.push_back(ctx.project(p));
    // Skips an element whose point was not found (NONE), asserting in debug builds.
    auto known = [](std::uint32_t at) {
        if (at == MeshTopology::NONE) {
            wxFAIL_MSG("a line or direction names a point that is not in the model");
            return false;
        }
        return true;
    };
    // One empty label shared by every glyph when labels are off.
    const wxString noLabel;

    if (flags.showEdges) {
        const std::vector<std::uint32_t>& ends = topology->edgeEnds();
        const std::size_t count = mesh.edges().size();
        for (std::size_t k = 0; k < count; ++k) {
            // Layout from MeshTopology::update: a then b for each line.
            const std::uint32_t a = ends[2 * k];
            const std::uint32_t b = ends[2 * k + 1];
            if (known(a) && known(b)) {
                const EdgeLook look = edgeLook(k);
                drawEdgeLineAt(ctx, look.width, screen[a], screen[b], look.color);
            }
        }
    }

    if (flags.showVertices) {
        // Names are converted only when they are drawn.
        const bool labels = flags.showVertexLabels;
        // Point i uses screen[i]; the id is converted to a wxString only when labels are shown.
        for (std::size_t i = 0; i < vertices.size(); ++i)
            drawVertexGlyphAt(ctx, screen[i], vertexColor(i), false, 1.0,
                              labels ? toWx(vertices[i].id) : noLabel);
    }

    if (flags.showDirs) {
        const bool labels = flags.showDirLabels;
        const DirList& dirs = mesh.dirs();
        const std::vector<std::uint32_t>& points = topology->dirPoints();
        const std::vector<glm::vec3>& vectors = topology->dirVectors();
        for (std::size_t k = 0; k < dirs.size(); ++k) {
            const std::uint32_t at = points[k];
            // The direction glyph receives both the point's model position and its projected
            // position.
            if (known(at))
                drawDirGlyphAt(ctx, labels ? numberLabel(dirs[k].id) : noLabel, positions[at],
                               screen[at], vectors[k], dirColor(k));
        }
    }
}

// drawMeshAtWith with colours chosen from the elements themselves.
template <class VertexColor, class EdgeColor, class DirColor>
void drawMeshByElements(DrawCtx& ctx, const EditorMesh& mesh, const VertexColor& vertexColor,
                        const EdgeColor& edgeColor, const DirColor& dirColor,
                        const std::vector<glm::vec3>& positions, MeshTopology* topology) {
    const VertexList& vertices = mesh.vertices();
    const EdgeList& edges = mesh.edges();
    const DirList& dirs = mesh.dirs();
    // Adapts colour functions taking an element into functions taking its index, as drawMeshAtWith
    // asks.
    drawMeshAtWith(
        ctx, mesh, [&](std::size_t i) { return vertexColor(vertices[i]); },
        [&](std::size_t k) {
            const Edge& e = edges[k];
            // The line's own width, else the settings' thickness.
            return EdgeLook{lineWidth(ownLineWidth(e), ctx.settings), edgeColor(e)};
        },
        [&](std::size_t k) { return dirColor(dirs[k]); }, positions, topology);
}

} // namespace

void drawMeshAt(DrawCtx& ctx, const EditorMesh& mesh, const VertexColorFn& vertexColor,
                const EdgeColorFn& edgeColor, const DirColorFn& dirColor,
                const std::vector<glm::vec3>& positions, MeshTopology* topology) {
    // Instantiated with std::function callables, so each colour query goes through a std::function
    // call.
    drawMeshByElements(ctx, mesh, vertexColor, edgeColor, dirColor, positions, topology);
}

namespace {
// The usual colours: selected, else the element's own colour, else normal.
template <class Draw> void withStandardColors(DrawCtx& ctx, const EditorMesh& mesh, Draw draw) {
    const Settings& s = ctx.settings;
    const NameSet& selectedVertices = mesh.selectedVertices();
    const IdSet& selectedDirs = mesh.selectedDirs();
    auto isSelected = [&](const std::string& name) {
        // The emptiness test spares a set lookup per element when nothing is selected.
        return !selectedVertices.empty() && selectedVertices.count(name) > 0;
    };
    draw(
        [&](const Vertex& v) {
            if (isSelected(v.id))
                return s.vertexSelectColor;
            return v.color.value_or(s.vertexNormalColor);
        },
        [&](const Edge& e) {
            // A line counts as selected only when both of its end points are selected.
            if (isSelected(e.a) && isSelected(e.b))
                return s.edgeSelectColor;
            return e.color.value_or(s.edgeNormalColor);
        },
        [&](const Dir& d) {
            if (!selectedDirs.empty() && selectedDirs.count(d.id) > 0)
                return s.dirSelectColor;
            return d.color.value_or(s.dirNormalColor);
        });
}
} // namespace

void drawMeshStandard(DrawCtx& ctx, const EditorMesh& mesh, const PositionFn& position,
                      MeshTopology* topology) {
    if (!drawsAnyElement(ctx.flags))
        return;
    // The positions come from the given function, and the topology only caches indices.
    drawMeshStandardAt(ctx, mesh, positionsOf(mesh.vertices(), position), topology);
}

void drawMeshStandard(DrawCtx& ctx, const EditorMesh& mesh, MeshTopology& topology) {
    if (!drawsAnyElement(ctx.flags))
        return;
    // Must precede ownPositions() so the cached positions belong to this mesh's lists.
    topology.update(mesh);
    drawMeshStandardAt(ctx, mesh, topology.ownPositions(), &topology);
}

void drawMeshStandardAt(DrawCtx& ctx, const EditorMesh& mesh, const std::vector<glm::vec3>& positions,
                        MeshTopology* topology) {
    // Fast path: needs a topology and no selected points or directions, since the cached looks
    // carry no selection colour.
    if (topology && mesh.selectedVertices().empty() && mesh.selectedDirs().empty()) {
        // Nothing selected: each element in its own colour, else the normal one, as the
        // topology keeps them.
        topology->update(mesh);
        const MeshTopology::Looks& looks = topology->looks();
        const Settings& s = ctx.settings;
        drawMeshAtWith(
            ctx, mesh,
            [&](std::size_t i) { return looks.vertexColors[i].value_or(s.vertexNormalColor); },
            [&](std::size_t k) {
                return EdgeLook{lineWidth(looks.edgeWidths[k], s),
                                looks.edgeColors[k].value_or(s.edgeNormalColor)};
            },
            [&](std::size_t k) { return looks.dirColors[k].value_or(s.dirNormalColor); },
            positions, topology);
        return;
    }
    // Otherwise each element is asked its colour through the selection-aware functions.
    withStandardColors(ctx, mesh, [&](const auto& vertexColor, const auto& edgeColor, const auto& dirColor) {
        drawMeshByElements(ctx, mesh, vertexColor, edgeColor, dirColor, positions, topology);
    });
}

} // namespace zel
