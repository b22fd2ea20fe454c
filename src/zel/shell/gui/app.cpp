#include "zel/shell/gui/app.h"

#include <wx/cmdline.h>
#include <wx/fileconf.h>

#include "zel/shell/gui/main_frame.h"

namespace zel {

App::App() = default;
App::~App() = default;

App& App::get() {
    auto* app = dynamic_cast<App*>(wxApp::GetInstance());
    wxASSERT(app != 0);
    return *app;
}

void App::setSettings(const Settings& s) {
    settings_ = std::make_shared<const Settings>(s);
    if (mainFrame_)
        mainFrame_->Refresh();
}

void App::addRecentFile(const wxString& path) {
    Settings s = *settings_;
    std::erase(s.recentFiles, path);
    s.recentFiles.insert(s.recentFiles.begin(), path);
    setSettings(s);
    if (mainFrame_)
        mainFrame_->rebuildFileMenu();
}

std::optional<WindowRect> App::windowRect(const wxString& key) const {
    auto it = settings_->windowRects.find(key);
    if (it == settings_->windowRects.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::vector<int>> App::columnWidths(const wxString& key) const {
    auto it = columnWidths_.find(key);
    if (it == columnWidths_.end())
        return std::nullopt;
    return it->second;
}

void App::setColumnWidths(const wxString& key, std::vector<int> widths) {
    columnWidths_[key] = std::move(widths);
}

bool App::OnInit() {
    if (!wxApp::OnInit())
        return false;
    setSettingsProvider([this] { return settings_; });
    mainFrame_ = new MainFrame();
    mainFrame_->Show();
    for (const wxString& f : commandLineFiles_)
        mainFrame_->openFile(f);
    return true;
}

void App::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    parser.AddParam("zel-file", wxCMD_LINE_VAL_STRING,
                    wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

bool App::OnCmdLineParsed(wxCmdLineParser& parser) {
    for (size_t i = 0; i < parser.GetParamCount(); ++i)
        commandLineFiles_.push_back(parser.GetParam(i));
    return wxApp::OnCmdLineParsed(parser);
}

int App::OnExit() { return wxApp::OnExit(); }

} // namespace zel
