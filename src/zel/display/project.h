#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "zel/model/camera.h"
#include "zel/model/editor_mesh.h"
#include "zel/model/settings.h"

namespace zel {

// One projection of a model onto a drawing area: made for one paint, one mouse event or one
// animation frame, never changed afterwards. Screen points are pixels from the top-left corner,
// x to the right and y downwards; model points are metres. Everything is single precision, so
// what is picked is exactly what was drawn.
struct Project {
    glm::mat4 matrix{1.0f}; // model (metres) to screen, from computeViewMatrix
    float width = 0.0f;     // of the drawing area, pixels
    float height = 0.0f;
    Camera camera;
    Settings settings;
    ViewFlags flags;

    glm::vec2 project(const glm::vec3& p) const;
    glm::vec2 project(float x, float y, float z) const { return project(glm::vec3(x, y, z)); }
    // Screen x and y, and the depth the orientation axes scale their labels by.
    glm::vec3 projectWithDepth(const glm::vec3& p) const;

    // Where a direction drawn at p ends: the setting's length in pixels, foreshortened by the
    // view, the same at every zoom.
    glm::vec2 projectDirTip(const glm::vec3& p, const glm::vec3& dir) const;
    // The tip from the projections of the point and of the point plus the unit direction.
    glm::vec2 dirTipBetween(const glm::vec2& atPoint, const glm::vec2& atPointPlusDir) const;

    // Top-left corner of a point label; factor is the marker's size factor (2 for the ref), left
    // puts the label to the upper left instead of the right.
    glm::vec2 vertexLabelPos(double factor, float x, float y, float z, bool left) const;
    glm::vec2 vertexLabelPosAt(const glm::vec2& screen, double factor, bool left) const;
    glm::vec2 dirLabelPos(const glm::vec3& p, const glm::vec3& dir) const;
    // Top-left corner of a direction label, from the direction's tip on the screen.
    glm::vec2 dirLabelPosAt(const glm::vec2& tip) const;

    // What lies under the mouse; the first of equally near candidates in model order wins.
    std::optional<Vertex> pickVertex(const VertexList& vertices, float mx, float my) const;
    std::optional<Edge> pickEdge(const EditorMesh& mesh, float mx, float my) const;
    std::optional<Dir> pickDir(const EditorMesh& mesh, float mx, float my) const;
};

// A point's coordinates in metres, as drawn.
glm::vec3 vertexPosition(const Vertex& v);
glm::vec3 pivotPosition(const Pivot& p);

// The model-to-screen matrix. The model is centred on the middle of its bounding box, and that
// box always contains the origin.
glm::mat4 computeViewMatrix(const Camera& camera, const EditorMesh& mesh);
// The same about a centre found already (viewCentre).
glm::mat4 computeViewMatrix(const Camera& camera, const glm::vec3& centre);
// The model point drawn at the middle of the drawing area (before panning): the middle of the
// model's bounding box.
glm::vec3 viewCentre(const EditorMesh& mesh);

// The view centre of the last model asked about, found again only for another list of points (a
// large model's points take milliseconds to go through, in every paint of a turn). It keeps that
// model's lists, so no other list can come to lie where they lay.
class ViewCentreCache {
public:
    glm::vec3 of(const EditorMesh& mesh);

private:
    std::optional<EditorMesh> mesh_;
    glm::vec3 centre_{0.0f};
};

// The camera zoomed so the whole model fits the client area, with the pan reset; the angles stay.
Camera autoscale(const Camera& camera, const EditorMesh& mesh, int clientWidth, int clientHeight);

} // namespace zel
