// The entry of the drawing benchmarks: a wx application without a main frame of its own, so a
// benchmark can make the windows it measures. Run under xvfb-run.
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
