#include "zel/display/project.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <wx/debug.h>

#include "zel/model/vertex_name_index.h"

namespace zel {

namespace {

// Pick limits in pixels, beyond the marker's own radius for points.
constexpr float VERTEX_PICK_MARGIN = 12.0f;
constexpr float EDGE_PICK_LIMIT = 15.0f;
constexpr float DIR_PICK_LIMIT = 10.0f;
constexpr float DIR_PICK_LIMIT_WITH_LABELS = 20.0f;

// A direction label sits this far below and right of the direction's tip.
constexpr float DIR_LABEL_OFFSET = 3.0f;
// An upper-left point label is moved up and left by this much besides the marker's radius.
constexpr float LEFT_LABEL_OFFSET = 15.0f;

// What f makes of every point's position, found by the point's name: where the ends of lines and
// directions are looked up, computed once per pick instead of once per end.
template <class T> class ByName {
public:
    template <class F> ByName(const VertexList& vertices, F f) : index_(vertices) {
        values_.reserve(vertices.size());
        for (const Vertex& v : vertices)
            values_.push_back(f(vertexPosition(v)));
    }
    const T* find(std::string_view name) const {
        const std::optional<std::size_t> at = index_.find(name);
        return at ? &values_[*at] : nullptr;
    }

private:
    VertexNameIndex index_;
    std::vector<T> values_;
};

// The nearest of the candidates offered that is strictly nearer than the limit; of equally near
// candidates the first offered wins.
template <class T> class Nearest {
public:
    explicit Nearest(float limit) : best_(limit) {}
    void offer(const T& candidate, float distance) {
        if (distance < best_) {
            best_ = distance;
            found_ = &candidate;
        }
    }
    std::optional<T> result() const {
        if (!found_)
            return std::nullopt;
        return *found_;
    }

private:
    float best_;
    const T* found_ = nullptr;
};

} // namespace

glm::vec2 Project::project(const glm::vec3& p) const {
    const glm::mat4& m = matrix;
    const float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    const float sx = (m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0]) / w + width * 0.5f;
    const float sy = (m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1]) / w + height * 0.5f;
    return {sx, sy};
}

glm::vec3 Project::projectWithDepth(const glm::vec3& p) const {
    const glm::mat4& m = matrix;
    const float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    const float depth = (m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]) / w;
    const glm::vec2 s = project(p);
    return {s.x, s.y, depth};
}

glm::vec2 Project::dirTipBetween(const glm::vec2& u, const glm::vec2& v) const {
    const float k = static_cast<float>(settings.dirLength / camera.scale);
    return u + (v - u) * k;
}

glm::vec2 Project::projectDirTip(const glm::vec3& p, const glm::vec3& dir) const {
    return dirTipBetween(project(p), project(p + dir));
}

glm::vec2 Project::vertexLabelPosAt(const glm::vec2& s, double factor, bool left) const {
    const float o = static_cast<float>(settings.vertexSize * 0.5 * factor);
    if (left)
        return {s.x - o - LEFT_LABEL_OFFSET, s.y - LEFT_LABEL_OFFSET};
    return {s.x + o, s.y};
}

glm::vec2 Project::vertexLabelPos(double factor, float x, float y, float z, bool left) const {
    return vertexLabelPosAt(project(x, y, z), factor, left);
}

glm::vec2 Project::dirLabelPos(const glm::vec3& p, const glm::vec3& dir) const {
    return dirLabelPosAt(projectDirTip(p, dir));
}

glm::vec2 Project::dirLabelPosAt(const glm::vec2& tip) const {
    return tip + glm::vec2(DIR_LABEL_OFFSET, DIR_LABEL_OFFSET);
}

std::optional<Vertex> Project::pickVertex(const VertexList& vertices, float mx, float my) const {
    const glm::vec2 mouse(mx, my);
    Nearest<Vertex> nearest(static_cast<float>(settings.vertexSize * 0.5 + VERTEX_PICK_MARGIN));
    for (const Vertex& v : vertices) {
        const glm::vec2 s = project(vertexPosition(v));
        float d = glm::length(mouse - s);
        if (flags.showVertexLabels)
            d = std::min(d, glm::length(mouse - vertexLabelPosAt(s, 1.0, false)));
        nearest.offer(v, d);
    }
    return nearest.result();
}

std::optional<Edge> Project::pickEdge(const EditorMesh& mesh, float mx, float my) const {
    const ByName<glm::vec2> screen(mesh.vertices(),
                                   [this](const glm::vec3& p) { return project(p); });
    const glm::vec2 mouse(mx, my);
    Nearest<Edge> nearest(EDGE_PICK_LIMIT);
    for (const Edge& e : mesh.edges()) {
        const glm::vec2* a = screen.find(e.a);
        const glm::vec2* b = screen.find(e.b);
        if (!a || !b) {
            wxFAIL_MSG("line names a point that is not in the model");
            continue;
        }
        const glm::vec2 p1 = *a;
        const glm::vec2 p2 = *b;
        // A line whose ends land on one pixel has no direction to measure along.
        if (p1 == p2)
            continue;
        const glm::vec2 d = p2 - p1;
        const float t = glm::dot(mouse - p1, d) / glm::dot(d, d);
        if (!(t >= 0.0f && t <= 1.0f))
            continue;
        nearest.offer(e, glm::length(mouse - (p1 + t * d)));
    }
    return nearest.result();
}

std::optional<Dir> Project::pickDir(const EditorMesh& mesh, float mx, float my) const {
    const ByName<glm::vec3> model(mesh.vertices(), [](const glm::vec3& p) { return p; });
    const glm::vec2 mouse(mx, my);
    const bool labels = flags.showDirLabels;
    Nearest<Dir> nearest(labels ? DIR_PICK_LIMIT_WITH_LABELS : DIR_PICK_LIMIT);
    for (const Dir& dir : mesh.dirs()) {
        const glm::vec3* at = model.find(dir.vert_id);
        if (!at) {
            wxFAIL_MSG("direction names a point that is not in the model");
            continue;
        }
        const glm::vec2 tip = projectDirTip(*at, dirVector(dir));
        float d = glm::length(mouse - tip);
        if (labels)
            d = std::min(d, glm::length(mouse - dirLabelPosAt(tip)));
        nearest.offer(dir, d);
    }
    return nearest.result();
}

glm::vec3 vertexPosition(const Vertex& v) {
    return {static_cast<float>(v.x.toBase()), static_cast<float>(v.y.toBase()),
            static_cast<float>(v.z.toBase())};
}

glm::vec3 pivotPosition(const Pivot& p) {
    return {static_cast<float>(p.x.toBase()), static_cast<float>(p.y.toBase()),
            static_cast<float>(p.z.toBase())};
}

// Starting the box at zero keeps the origin in it, so an empty model shows the origin and the
// grid's centre stays on the screen.
glm::vec3 viewCentre(const EditorMesh& mesh) {
    glm::vec3 lo(0.0f);
    glm::vec3 hi(0.0f);
    for (const Vertex& v : mesh.vertices()) {
        const glm::vec3 p = vertexPosition(v);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return (lo + hi) * 0.5f;
}

glm::vec3 ViewCentreCache::of(const EditorMesh& mesh) {
    if (!mesh_ || &mesh_->vertices() != &mesh.vertices()) {
        mesh_ = mesh;
        centre_ = viewCentre(mesh);
    }
    return centre_;
}

glm::mat4 computeViewMatrix(const Camera& camera, const EditorMesh& mesh) {
    return computeViewMatrix(camera, viewCentre(mesh));
}

glm::mat4 computeViewMatrix(const Camera& camera, const glm::vec3& centre) {
    glm::mat4 m(1.0f);
    m = glm::translate(
        m, glm::vec3(static_cast<float>(-camera.shiftX), static_cast<float>(-camera.shiftY), 0.0f));
    m = glm::rotate(m, static_cast<float>(camera.elevation), glm::vec3(1.0f, 0.0f, 0.0f));
    m = glm::rotate(m, static_cast<float>(camera.azimuth), glm::vec3(0.0f, 0.0f, 1.0f));
    m = glm::scale(m, glm::vec3(static_cast<float>(camera.scale)));
    m = glm::translate(m, -centre);
    return m;
}

Camera autoscale(const Camera& camera, const EditorMesh& mesh, int clientWidth, int clientHeight) {
    Camera c = camera;
    c.shiftX = 0.0;
    c.shiftY = 0.0;
    const int d = std::min(clientWidth / 2, clientHeight / 2);
    // A window without area (not laid out yet, minimised) would give scale 0, which no zoom can
    // ever multiply back: keep the zoom until there is something to fit into.
    if (d <= 0)
        return c;

    // Measured from the point the matrix puts in the middle, so every point lands inside the
    // circle of 0.9 d seen from any side. (Measured from the mean of the points, a model off the
    // origin or with its points bunched to one side would reach beyond the window; a single point
    // away from the origin would be zoomed off the screen.)
    const glm::vec3 centre = viewCentre(mesh);
    float radius = 0.0f;
    for (const Vertex& v : mesh.vertices())
        radius = std::max(radius, glm::length(vertexPosition(v) - centre));

    c.scale = d * 0.9 / std::max(0.00001, static_cast<double>(radius));
    return c;
}

} // namespace zel
