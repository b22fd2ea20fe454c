#pragma once

namespace zel {

// The view of one model window. Elevation 0 looks at the model from below along Z, pi/2 from
// the side with Z up the screen, pi from above.
struct Camera {
    double azimuth = 3.6128315516282616;   // 1.15 pi
    double elevation = 2.0734511513692637; // 0.66 pi
    double scale = 20.0;                   // pixels per metre
    double shiftX = 0.0;                   // pixels
    double shiftY = 0.0;                   // pixels
    friend bool operator==(const Camera&, const Camera&) = default;
};

// What a model window shows; per window, never stored.
struct ViewFlags {
    bool showVertices = true;
    bool showEdges = true;
    bool showDirs = true;
    bool showVertexLabels = false;
    bool showDirLabels = false;
    bool showGrid = false;
    bool showAxes = true;
    bool showPivot = true;
    friend bool operator==(const ViewFlags&, const ViewFlags&) = default;
};

} // namespace zel
