#pragma once

#include <wx/app.h>

namespace zel {

// The application object. Until the main frame exists it shows a plain window.
class App : public wxApp {
public:
    bool OnInit() override;
};

} // namespace zel
