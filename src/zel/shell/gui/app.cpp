#include "zel/shell/gui/app.h"

#include <cstdio>
#include <string_view>

#include <csignal>

#include <wx/cmdline.h>
#include <wx/convauto.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/imaggif.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "zel/shell/gui/about_dialog.h"
#include "zel/model/atomic_file.h"
#include "zel/model/strings.h"
#include "zel/display/gui/canvas.h"
#include "zel/shell/gui/main_frame.h"
#include "zel/shell/gui/mesh_view.h"
#include "zel/shell/gui/recovery_keeper.h"
#include "zel/shell/gui/resource_bitmaps.h"
#include "zel/shell/recovery.h"
#include "zel/shell/translations_loader.h"

namespace zel {

namespace {
wxString executableDir() { return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(); }
} // namespace

App::App() {
    // The whole program reads and changes the settings through the core's accessors.
    setSettingsProvider([this] { return settings_; });
    setSettingsReceiver([this](const Settings& s, SettingsChange how) {
        if (how == SettingsChange::QUIET)
            replaceSettings(s);
        else
            setSettings(s);
    });
}
App::~App() {
    recovery_.reset();
    setSettingsProvider(nullptr);
    setSettingsReceiver(nullptr);
}

App& App::get() {
    auto* app = dynamic_cast<App*>(wxApp::GetInstance());
    wxASSERT(app != 0);
    return *app;
}

void App::setSettings(const Settings& s) {
    settings_ = std::make_shared<const Settings>(s);
    if (mainFrame_)
        mainFrame_->Refresh();
    if (config_)
        writeSettings(*config_, *settings_);
}

void App::replaceSettings(const Settings& s) { settings_ = std::make_shared<const Settings>(s); }

void App::addRecentFile(const wxString& path) {
    updateSettings([&path](Settings& s) {
        std::erase(s.recentFiles, path);
        s.recentFiles.insert(s.recentFiles.begin(), path);
    });
    if (mainFrame_)
        mainFrame_->rebuildFileMenu();
}

std::optional<WindowRect> App::windowRect(const wxString& key) const {
    auto it = settings_->windowRects.find(key);
    if (it == settings_->windowRects.end())
        return std::nullopt;
    return it->second;
}

bool App::OnInit() {
    // A command line that ends the program is not a failure to start: OnRun gives its status
    // (the toolkit would end with -1 for a failed start).
    if (!wxApp::OnInit())
        return commandLineExit_.has_value();
    openConfig(userConfigPath(), defaultsConfigPath());
    setUpLanguage();
    addImageHandlers();

    mainFrame_ = new MainFrame();
    mainFrame_->Show();
    recovery_ = std::make_unique<RecoveryKeeper>(mainFrame_, recoveryFolder());
    installSignalHandlers();

    openCommandLineFiles();
    finishStartUpAfterFirstPaint();
    // scripts/startup-time.sh measures the start until the first model has been painted: once
    // the canvas has drawn itself the program says so on standard output and ends. Bound after
    // the rest of the start-up, so its report comes first.
    if (wxGetEnv("ZEL_EXIT_AFTER_FIRST_PAINT", nullptr) && !mainFrame_->views().empty()) {
        mainFrame_->views().front()->canvas()->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            e.Skip();
            CallAfter([this] {
                std::puts("painted");
                std::fflush(stdout);
                ExitMainLoop();
            });
        });
    }
    // Once the frame is on the screen: the offer is a modal dialog.
    CallAfter([this] {
        if (recovery_)
            recovery_->offerRecovery();
    });
    return true;
}

void App::finishStartUpAfterFirstPaint() {
    if (mainFrame_->views().empty()) {
        finishStartUp();
        return;
    }
    // Whichever model window is drawn first (the last one opened is the one shown).
    for (MeshView* view : mainFrame_->views()) {
        view->canvas()->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            e.Skip();
            if (!startUpFinished_)
                CallAfter([this] { finishStartUp(); });
        });
    }
}

void App::finishStartUp() {
    if (startUpFinished_ || !mainFrame_ || mainFrame_->IsBeingDeleted())
        return;
    startUpFinished_ = true;
    mainFrame_->SetIcons(appIconBundle());
    auto* splash = new AboutDialog(mainFrame_, true);
    splash->CentreOnParent();
    splash->Show();
}

void App::OnInitCmdLine(wxCmdLineParser& parser) { describeCommandLine(parser); }

void App::describeCommandLine(wxCmdLineParser& parser) {
    // Not translated: the command line is parsed before the catalogue is installed. Help and
    // verbose are the toolkit's standard options, under the names its own handling looks for.
    parser.AddSwitch("h", "help", "show this help message", wxCMD_LINE_OPTION_HELP);
    parser.AddLongSwitch("verbose", "generate verbose log messages");
    parser.AddLongSwitch("version", "show the version and exit");
    parser.AddParam("zel-file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

wxString App::versionLine() {
    return wxString::Format("zel %u.%u.%u", AboutDialog::versionMajor, AboutDialog::versionMinor,
                            AboutDialog::versionPatch);
}

std::optional<int> answerInformationOptions(int argc, char** argv) {
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            break;
        help = help || arg == "-h" || arg == "--help";
        version = version || arg == "--version";
    }
    if (version) {
        std::printf("%s\n", App::versionLine().utf8_str().data());
    } else if (help) {
        wxCmdLineParser parser(argc, argv);
        App::describeCommandLine(parser);
        std::fputs(parser.GetUsageString().utf8_str(), stdout);
    } else {
        return std::nullopt;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

bool App::OnCmdLineParsed(wxCmdLineParser& parser) {
    if (parser.Found("version")) {
        std::printf("%s\n", versionLine().utf8_str().data());
        commandLineExit_ = 0;
        return false;
    }
    for (size_t i = 0; i < parser.GetParamCount(); ++i)
        commandLineFiles_.push_back(parser.GetParam(i));
    return wxApp::OnCmdLineParsed(parser);
}

bool App::OnCmdLineError(wxCmdLineParser& parser) {
    parser.Usage();
    commandLineExit_ = 2;
    return false;
}

bool App::OnCmdLineHelp(wxCmdLineParser& parser) {
    parser.Usage();
    commandLineExit_ = 0;
    return false;
}

int App::OnRun() {
    if (commandLineExit_)
        return *commandLineExit_;
    return wxApp::OnRun();
}

int App::OnExit() {
    // The windows have gone with their questions answered; writes under way are finished.
    recovery_.reset();
    writeConfig();
    return wxApp::OnExit();
}

wxString App::userConfigPath() {
    wxStandardPaths& paths = wxStandardPaths::Get();
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    const wxString dir = paths.GetUserConfigDir();
    if (!wxFileName::DirExists(dir))
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return wxFileName(dir, "zel.ini").GetFullPath();
}

wxString App::defaultsConfigPath() {
    const wxString beside = wxFileName(executableDir(), "zel.def").GetFullPath();
#ifdef ZEL_SYSCONFDIR
    // An installed program finds it in the system configuration folder.
    if (!wxFileName::FileExists(beside))
        return wxFileName(wxString::FromUTF8(ZEL_SYSCONFDIR), "zel.def").GetFullPath();
#endif
    return beside;
}

void App::openConfig(const wxString& localPath, const wxString& globalPath) {
    localConfigPath_ = localPath;
    globalConfigPath_ = globalPath;

    long style = wxCONFIG_USE_LOCAL_FILE;
    if (!globalPath.empty())
        style |= wxCONFIG_USE_GLOBAL_FILE;
    config_ = std::make_shared<wxFileConfig>("zel", "korvo", localPath, globalPath, style, wxConvAuto());
    // The file is written only by writeConfig, whole or not at all; the configuration would
    // otherwise rewrite it in place when it is destroyed.
    config_->DisableAutoSave();
    configPath_ = localPath;
    settings_ = std::make_shared<const Settings>(readSettings(*config_));
}

void App::resetConfig() {
    // The configuration lets go of the file before it is emptied, so it cannot write it again.
    config_.reset();
    if (wxFileName::FileExists(localConfigPath_))
        wxFile(localConfigPath_, wxFile::write).Close();
    openConfig(localConfigPath_, globalConfigPath_);
    if (mainFrame_)
        mainFrame_->Refresh();
}

void App::setUpLanguage() {
    wxLanguage language = wxLANGUAGE_DEFAULT;
    if (!settings_->language.empty())
        if (const wxLanguageInfo* info = wxLocale::FindLanguageInfo(settings_->language))
            language = static_cast<wxLanguage>(info->Language);

    {
        // The program's texts come from its own catalogue whether or not the system has a locale
        // for the language; a missing one only leaves numbers in the system's format.
        wxLogNull quiet;
        locale_ = std::make_unique<wxLocale>();
        // The toolkit's own catalogue is loaded by the translations installed below, which
        // take the place of the locale's.
        locale_->Init(language, wxLOCALE_DONT_LOAD_DEFAULT);
    }
    installTranslations(language);
}

void App::installTranslations(wxLanguage language) {
    auto* translations = new wxTranslations;
    translations->SetLoader(makeTranslationsLoader(settings_->allowTranslationsFromFile, executableDir()).release());
    translations->SetLanguage(language);
    {
        // Without a catalogue the texts simply stay in English.
        wxLogNull quiet;
        translations->AddStdCatalog();
        translations->AddCatalog("zel", wxLANGUAGE_ENGLISH_US);
    }
    wxTranslations::Set(translations);

    languages_.reset();
}

const std::vector<wxString>& App::languages() const {
    // Looking for catalogue files goes through every folder of the system's translations, which
    // is a noticeable part of a start; only the settings dialog needs the list.
    if (!languages_) {
        languages_.emplace(1, "en");
        if (wxTranslations* translations = wxTranslations::Get())
            for (const wxString& lang : translations->GetAvailableTranslations("zel"))
                if (lang != "en")
                    languages_->push_back(lang);
    }
    return *languages_;
}

void App::addImageHandlers() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
}

void App::openCommandLineFiles() {
    if (!mainFrame_)
        return;
    for (const wxString& f : commandLineFiles_)
        mainFrame_->openFile(f);
}

void App::writeConfig() {
    if (!config_)
        return;
    writeSettings(*config_, *settings_);
    wxMemoryOutputStream text;
    if (!config_->Save(text)) {
        wxLogError(_("Could not write the settings to %s."), configPath_);
        return;
    }
    if (const auto failure = writeFileAtomically(toUtf8(configPath_), text)) {
        wxLogError(_("Could not write the settings to %s."), configPath_);
        wxLogError("%s", *failure);
    }
}

void App::installSignalHandlers() {
    for (const int signal : {SIGTERM, SIGHUP})
        SetSignalHandler(signal, &App::onTerminationSignal);
}

void App::onTerminationSignal(int signal) {
    // Runs from the event loop, not inside the signal: everything may be used.
    App& app = App::get();
    if (app.recovery_)
        app.recovery_->writeAllNow();
    app.writeConfig();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace zel
