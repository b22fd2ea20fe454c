/*
 * Opens a main frame with one mesh view as the application does; the view is created as the
 * frame's child, so destroying the frame frees both.
 */
#include "gui/support/model_window.h"

#include <wx/app.h>
#include <wx/utils.h>

#include "zel/display/gui/canvas.h"
#include "zel/shell/gui/app.h"
#include "zel/shell/gui/main_frame.h"
#include "zel/shell/gui/mesh_view.h"

namespace zel::bench {

ModelWindow::ModelWindow(MeshDocument document) {
    // Other benchmarks put settings of their own in force.
    setSettingsProvider([] { return App::get().settings(); });
    frame = new MainFrame;
    frame->SetSize(1100, 800);
    frame->Show();
    view = new MeshView(frame, std::move(document));
    frame->addView(view);
    wxYield();
    view->canvas()->autoscale(view->document().model);
}

ModelWindow::~ModelWindow() {
    // Destroy only queues the frame for deletion; processing idle events carries the deletion out.
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace zel::bench
