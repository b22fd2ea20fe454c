#pragma once

#include <string>
#include <utility>

#include "zel/display/project.h"

namespace zel::test {

inline Vertex point(std::string id, double x, double y, double z,
                    LengthUnit unit = LengthUnit::M) {
    return Vertex{std::move(id), Length(x, unit), Length(y, unit), Length(z, unit), std::nullopt};
}

inline Dir direction(unsigned id, std::string at, double azimDeg, double elevDeg) {
    return Dir{id, std::move(at), Angle(azimDeg, AngleUnit::DEG), Angle(elevDeg, AngleUnit::DEG),
               std::nullopt};
}

inline EditorMesh meshOf(VertexList vertices, EdgeList edges = {}, DirList dirs = {}) {
    return EditorMesh().vertices(std::move(vertices)).edges(std::move(edges)).dirs(std::move(dirs));
}

// Seen from below: model x to the right, y down the screen, z straight away from the viewer, so
// points that differ only in z land on the same pixel, exactly.
inline Camera fromBelow(double scale = 20.0) {
    Camera c;
    c.azimuth = 0.0;
    c.elevation = 0.0;
    c.scale = scale;
    return c;
}

inline Project projectOf(const EditorMesh& mesh, const Camera& camera, ViewFlags flags = {},
                         Settings settings = {}, float width = 800.0f, float height = 600.0f) {
    return Project{computeViewMatrix(camera, mesh), width, height, camera, std::move(settings), flags};
}

} // namespace zel::test
