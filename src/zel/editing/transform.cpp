/*
 * Applies a point transform and a direction transform to target points, either in place or to
 * fresh copies. findTargets flags targets by their position in the point list, and flags each
 * direction whose point is a target. transformPreview works only from those flags, so a caller can
 * compute them once and pass them to the second overload. Rotation holds its cosine and sine in
 * double for points and in float for directions. The free rotation functions build a Rotation on
 * each call.
 */
#include "zel/editing/transform.h"

#include <cmath>
#include <numbers>

#include "zel/model/vertex_name_index.h"

namespace zel {

TargetPositions findTargets(const EditorMesh& base, const NameSet& targets) {
    const VertexList& points = base.vertices();
    // Target names that match no point are ignored.
    const VertexNameIndex index(points);
    TargetPositions found;
    found.vertices.assign(points.size(), 0);
    for (const std::string& name : targets)
        if (const auto i = index.find(name))
            found.vertices[*i] = 1;
    found.dirs.reserve(base.dirs().size());
    for (const Dir& d : base.dirs()) {
        const auto i = index.find(d.vert_id);
        // A direction counts only when its point exists and is a target.
        found.dirs.push_back(i && found.vertices[*i]);
    }
    return found;
}

EditorMesh transformPreview(const EditorMesh& base, const NameSet& targets, const TransformMode& mode,
                            const VertexTransform& vertex, const DirTransform& dir) {
    return transformPreview(base, targets, findTargets(base, targets), mode, vertex, dir);
}

EditorMesh transformPreview(const EditorMesh& base, const NameSet& targets, const TargetPositions& found,
                            const TransformMode& mode, const VertexTransform& vertex, const DirTransform& dir) {
    const Pivot& p = base.pivot();
    const VertexList& points = base.vertices();
    // found is read in step with base's point and direction lists, so it has to come from the same
    // base.
    const std::vector<char>& isTarget = found.vertices;

    if (!mode.copy) {
        // Only the leaves of the point and direction lists that hold a target are copied; the
        // setters see the same names in the same order and need not check them again.
        VertexList vertices = points;
        bool moved = false;
        for (std::size_t i = 0; i < isTarget.size(); ++i)
            if (isTarget[i]) {
                vertices[i] = vertex(p, points[i]);
                moved = true;
            }
        // With no target in the list, base is returned unchanged.
        EditorMesh result = moved ? base.vertices(std::move(vertices)) : base;
        // The directions are replaced only when one of them turns: a move keeps the others' part.
        DirList dirs;
        bool turned = false;
        std::size_t i = 0;
        for (const Dir& d : base.dirs()) {
            if (found.dirs[i]) {
                if (!turned) {
                    // The direction list is copied only when the first target direction is met.
                    dirs = base.dirs();
                    turned = true;
                }
                dirs[i] = dir(d);
            }
            ++i;
        }
        if (turned)
            result = result.dirs(std::move(dirs));
        // Most moves work on the selection itself, which then stays shared.
        const NameSet& selected = result.selectedVertices();
        // The address test skips comparing the sets when targets is the model's own selection.
        // Otherwise the selection becomes targets.
        return &selected == &targets || selected == targets ? result : result.selectedVertices(targets);
    }

    // At most targets.size() names are used, one for each target that names a point.
    const std::vector<std::string> names = base.freeVertexIds(targets.size());
    std::size_t k = 0;
    std::map<std::string, std::string> copyOf;
    NameSet selection;
    EdgeList newEdges;
    VertexList vertices;
    vertices.reserve(base.vertices().size() + targets.size());
    std::size_t i = 0;
    for (const Vertex& v : points) {
        // Each copy goes just before its original. With points a and b and b targeted, the list
        // becomes a, copy of b, b.
        if (isTarget[i++]) {
            Vertex copy = vertex(p, v);
            copy.id = names[k++];
            // Maps each original name to its copy, for the copied lines and directions below.
            copyOf.emplace(v.id, copy.id);
            // The copies replace the old selection.
            selection.insert(copy.id);
            if (mode.connect)
                newEdges.push_back(Edge{v.id, copy.id, std::nullopt, std::nullopt});
            vertices.push_back(std::move(copy));
        }
        vertices.push_back(v);
    }
    EditorMesh result = base.vertices(std::move(vertices)).selectedVertices(std::move(selection));

    if (mode.copyDirs) {
        std::size_t copied = 0;
        for (const Dir& d : base.dirs())
            copied += copyOf.contains(d.vert_id);
        const std::vector<unsigned> numbers = base.freeDirIds(copied);
        std::size_t next = 0;
        DirList dirs;
        dirs.reserve(base.dirs().size() + copied);
        for (const Dir& d : base.dirs()) {
            if (const auto it = copyOf.find(d.vert_id); it != copyOf.end()) {
                // Only the copy is transformed, renumbered and moved onto the copied point; the
                // original direction keeps its values.
                Dir copy = dir(d);
                copy.id = numbers[next++];
                copy.vert_id = it->second;
                dirs.push_back(std::move(copy));
            }
            dirs.push_back(d);
        }
        result = result.dirs(std::move(dirs));
    }

    if (mode.copyLines)
        for (const Edge& e : base.edges()) {
            const auto a = copyOf.find(e.a), b = copyOf.find(e.b);
            // A line is copied only when both of its ends were copied.
            if (a != copyOf.end() && b != copyOf.end())
                newEdges.push_back(Edge{a->second, b->second, std::nullopt, std::nullopt});
        }

    if (!newEdges.empty()) {
        // The new lines go after all existing ones.
        EdgeList edges = base.edges();
        edges.insert(edges.end(), std::make_move_iterator(newEdges.begin()),
                     std::make_move_iterator(newEdges.end()));
        result = result.edges(std::move(edges));
    }
    return result;
}

Vertex translateVertex(const Vertex& v, const Length& dx, const Length& dy, const Length& dz) {
    return Vertex{v.id, v.x + dx, v.y + dy, v.z + dz, v.color};
}

// The base angle is converted once here. Points use the double values and directions the float
// ones.
Rotation::Rotation(const Angle& angle, Axis axis)
    : angle_(angle), axis_(axis), c_(std::cos(angle.toBase())), s_(std::sin(angle.toBase())),
      cf_(std::cos(static_cast<float>(angle.toBase()))), sf_(std::sin(static_cast<float>(angle.toBase()))) {}

Vertex Rotation::vertex(const Pivot& p, const Vertex& v) const {
    const double c = c_, s = s_;
    const Length dx = v.x - p.x, dy = v.y - p.y, dz = v.z - p.z;
    Vertex r = v;
    switch (axis_) {
    case Axis::X:
        // The usual turn in the y-z plane. With c 0 and s 1, an offset of dy 1, dz 0 becomes y +1,
        // z 0 from the ref point.
        r.y = p.y + (dy * c - dz * s);
        r.z = p.z + (dy * s + dz * c);
        break;
    case Axis::Y:
        r.x = p.x + (dx * c - dz * s);
        r.z = p.z + (dx * s + dz * c);
        break;
    case Axis::Z:
        r.x = p.x + (dx * c - dy * s);
        r.y = p.y + (dx * s + dy * c);
        break;
    }
    return r;
}

Dir Rotation::dir(const Dir& d) const {
    Dir r = d;
    if (axis_ == Axis::Z) {
        // Turning about Z only shifts the azimuth, by Angle arithmetic and without trigonometry,
        // and the elevation is kept.
        r.azim = d.azim + angle_;
        return r;
    }
    const float c = cf_, s = sf_;
    const float a = static_cast<float>(d.azim.toBase()), e = static_cast<float>(d.elev.toBase());
    // The angles become a unit vector, which is turned and then read back with atan2, so the
    // result is in radians whatever the input unit. With azimuth 0, elevation 0, c 0 and s 1 about
    // Y, the vector (1, 0, 0) becomes (0, 0, 1): elevation π/2, azimuth 0.
    float vx = std::cos(a) * std::cos(e), vy = std::sin(a) * std::cos(e), vz = std::sin(e);
    if (axis_ == Axis::X) {
        const float y = c * vy - s * vz, z = s * vy + c * vz;
        vy = y;
        vz = z;
    } else {
        const float x = c * vx - s * vz, z = s * vx + c * vz;
        vx = x;
        vz = z;
    }
    r.azim = Angle{std::atan2(vy, vx), AngleUnit::RAD};
    r.elev = Angle{std::atan2(vz, std::sqrt(vx * vx + vy * vy)), AngleUnit::RAD};
    return r;
}

Vertex rotateVertex(const Pivot& p, const Vertex& v, const Angle& angle, Axis axis) {
    return Rotation(angle, axis).vertex(p, v);
}

Vertex scaleVertex(const Pivot& p, const Vertex& v, const Ratio& scale) {
    const double s = scale.toBase();
    // Scaling about the ref point: a ref point at 1, a coordinate at 3 and a scale of 2 give 5.
    return Vertex{v.id, p.x + (v.x - p.x) * s, p.y + (v.y - p.y) * s, p.z + (v.z - p.z) * s, v.color};
}

Vertex mirrorVertex(const Pivot& p, const Vertex& v, Axis axis) {
    Vertex r = v;
    switch (axis) {
    // Reflection through the ref point's plane: ref point 1 and coordinate 3 give -1.
    case Axis::X: r.x = p.x * 2.0 - v.x; break;
    case Axis::Y: r.y = p.y * 2.0 - v.y; break;
    case Axis::Z: r.z = p.z * 2.0 - v.z; break;
    }
    return r;
}

Dir rotateDir(const Dir& d, const Angle& angle, Axis axis) { return Rotation(angle, axis).dir(d); }

Dir mirrorDir(const Dir& d, Axis axis) {
    Dir r = d;
    switch (axis) {
    case Axis::X: {
        // A half turn written exactly in each unit: converting pi radians would not give 180 deg.
        const double half = d.azim.unit == AngleUnit::DEG    ? 180.0
                            : d.azim.unit == AngleUnit::GRAD ? 200.0
                                                             : std::numbers::pi;
        r.azim = Angle{half - d.azim.value, d.azim.unit};
        break;
    }
    // Negating the azimuth flips the Y component, and negating the elevation flips the Z
    // component.
    case Axis::Y: r.azim = -d.azim; break;
    case Axis::Z: r.elev = -d.elev; break;
    }
    return r;
}

} // namespace zel
