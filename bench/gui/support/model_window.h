#pragma once

#include "zel/model/mesh_document.h"

namespace zel {
class MainFrame;
class MeshView;
} // namespace zel

namespace zel::bench {

// A model window on a document in a main frame of 1100 x 800, shown and zoomed to the model, as
// the application opens one.
struct ModelWindow {
    explicit ModelWindow(MeshDocument document);
    ~ModelWindow();
    ModelWindow(const ModelWindow&) = delete;
    ModelWindow& operator=(const ModelWindow&) = delete;

    MainFrame* frame;
    MeshView* view;
};

} // namespace zel::bench
