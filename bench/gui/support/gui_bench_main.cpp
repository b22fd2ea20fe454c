// The entry of the drawing benchmarks: drawing needs a running toolkit (and a display: run under
// xvfb-run -a). The application object has no main frame of its own, so a benchmark can make the
// windows it measures.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "zel/shell/gui/app.h"

namespace {
class BenchApp : public zel::App {
public:
    bool OnInit() override {
        zel::setSettingsProvider([this] { return settings_; });
        return true;
    }
};
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv))
        return 1;
    wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxTheApp->CallOnInit())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
