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

constexpr double REF_SIZE_FACTOR = 2.0;

// A direction's number as its label: the toolkit's formatting costs more than drawing the label.
wxString numberLabel(unsigned n) {
    wchar_t digits[16];
    int first = 16;
    do {
        digits[--first] = static_cast<wchar_t>(L'0' + n % 10);
        n /= 10;
    } while (n != 0);
    return wxString(digits + first, static_cast<std::size_t>(16 - first));
}

int lineWidth(const Edge& e, const Settings& settings) {
    if (!e.thickness)
        return settings.edgeThickness;
    return static_cast<int>(std::min<unsigned>(*e.thickness, std::numeric_limits<int>::max()));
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

void drawMeshWith(DrawCtx& ctx, const EditorMesh& mesh, const VertexColorFn& vertexColor,
                  const EdgeColorFn& edgeColor, const DirColorFn& dirColor,
                  const PositionFn& position) {
    const ViewFlags& flags = ctx.flags;
    if (!flags.showEdges && !flags.showVertices && !flags.showDirs)
        return;
    const VertexList& vertices = mesh.vertices();
    std::vector<glm::vec3> positions;
    positions.reserve(vertices.size());
    for (const Vertex& v : vertices)
        positions.push_back(position(v));
    drawMeshAt(ctx, mesh, vertexColor, edgeColor, dirColor, positions);
}

void drawMeshAt(DrawCtx& ctx, const EditorMesh& mesh, const VertexColorFn& vertexColor,
                const EdgeColorFn& edgeColor, const DirColorFn& dirColor,
                const std::vector<glm::vec3>& positions) {
    const ViewFlags& flags = ctx.flags;
    if (!flags.showEdges && !flags.showVertices && !flags.showDirs)
        return;

    // Each point is positioned once and found by name through one map, however many lines and
    // directions hang on it.
    const VertexList& vertices = mesh.vertices();
    wxASSERT_MSG(positions.size() == vertices.size(), "one position per point");
    if (positions.size() != vertices.size())
        return;
    std::optional<VertexNameIndex> index;
    if (flags.showEdges || flags.showDirs)
        index.emplace(vertices);
    auto positionOf = [&](const std::string& name) -> const glm::vec3* {
        const std::optional<std::size_t> at = index->find(name);
        if (!at) {
            wxFAIL_MSG("a line or direction names a point that is not in the model");
            return nullptr;
        }
        return &positions[*at];
    };

    if (flags.showEdges) {
        for (const Edge& e : mesh.edges()) {
            const glm::vec3* a = positionOf(e.a);
            const glm::vec3* b = positionOf(e.b);
            if (a && b)
                drawEdgeLine(ctx, lineWidth(e, ctx.settings), *a, *b, edgeColor(e));
        }
    }

    if (flags.showVertices) {
        // Names are converted only when they are drawn.
        const bool labels = flags.showVertexLabels;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const Vertex& v = vertices[i];
            drawVertexGlyph(ctx, positions[i], vertexColor(v), false, 1.0,
                            labels ? toWx(v.id) : wxString());
        }
    }

    if (flags.showDirs) {
        const bool labels = flags.showDirLabels;
        for (const Dir& d : mesh.dirs()) {
            if (const glm::vec3* at = positionOf(d.vert_id))
                drawDirGlyph(ctx, labels ? numberLabel(d.id) : wxString(), *at,
                             dirVector(d), dirColor(d));
        }
    }
}

namespace {
// The usual colours: selected, else the element's own colour, else normal.
template <class Draw> void withStandardColors(DrawCtx& ctx, const EditorMesh& mesh, Draw draw) {
    const Settings& s = ctx.settings;
    const NameSet& selectedVertices = mesh.selectedVertices();
    const IdSet& selectedDirs = mesh.selectedDirs();
    auto isSelected = [&](const std::string& name) {
        return !selectedVertices.empty() && selectedVertices.count(name) > 0;
    };
    draw(
        [&](const Vertex& v) {
            if (isSelected(v.id))
                return s.vertexSelectColor;
            return v.color.value_or(s.vertexNormalColor);
        },
        [&](const Edge& e) {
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

void drawMeshStandard(DrawCtx& ctx, const EditorMesh& mesh, const PositionFn& position) {
    withStandardColors(ctx, mesh, [&](const auto& vertexColor, const auto& edgeColor, const auto& dirColor) {
        drawMeshWith(ctx, mesh, vertexColor, edgeColor, dirColor, position);
    });
}

void drawMeshStandardAt(DrawCtx& ctx, const EditorMesh& mesh, const std::vector<glm::vec3>& positions) {
    withStandardColors(ctx, mesh, [&](const auto& vertexColor, const auto& edgeColor, const auto& dirColor) {
        drawMeshAt(ctx, mesh, vertexColor, edgeColor, dirColor, positions);
    });
}

} // namespace zel
