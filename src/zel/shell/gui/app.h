#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/string.h>

#include "zel/model/settings.h"
#include "zel/shell/settings.h"

class wxFileConfig;
class wxCmdLineParser;

namespace zel {

class MainFrame;
class RecoveryKeeper;

// The application object: owner of the configuration, the current settings and the main frame.
// It connects itself to the core's currentSettings() and updateSettings(), through which every
// part of the program reads the settings and changes them; setSettings() replaces the record
// whole.
class App : public wxApp {
public:
    App();
    ~App() override;

    static App& get();

    SettingsPtr settings() const { return settings_; }
    // Makes a copy current, repaints the main frame and writes it into the configuration.
    void setSettings(const Settings& s);
    // Makes a copy current without repainting or writing it: for changes that come many times a
    // second, such as a window being moved. They reach the file with the next write.
    void replaceSettings(const Settings& s);
    // Moves (or puts) the path to the front of the recent files and rebuilds the File menus.
    void addRecentFile(const wxString& path);
    std::optional<WindowRect> windowRect(const wxString& key) const;
    // "en", then every language with a catalogue of the program's texts; found when first asked
    // for.
    const std::vector<wxString>& languages() const;
    MainFrame* mainFrame() const { return mainFrame_; }
    // Keeps the unsaved work in recovery files; null until start-up has made it.
    RecoveryKeeper* recovery() const { return recovery_.get(); }
    wxFileConfig* config() const { return config_.get(); }
    const std::vector<wxString>& commandLineFiles() const { return commandLineFiles_; }
    // Puts the settings in force into the configuration and writes its file at once.
    void saveConfig() { writeConfig(); }
    // Empties the user's configuration file and opens the configuration again as at start-up, so
    // the defaults file still applies and everything else is at its default; the main frame
    // repaints with the result.
    void resetConfig();

    bool OnInit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    // A wrong command line gives the usage text and status 2, a request for help the usage text
    // and status 0; the program then ends without opening a window.
    bool OnCmdLineError(wxCmdLineParser& parser) override;
    bool OnCmdLineHelp(wxCmdLineParser& parser) override;
    // The command line: the toolkit's standard options (help, verbose), the version and the
    // model files.
    static void describeCommandLine(wxCmdLineParser& parser);
    // "zel 1.10.0"
    static wxString versionLine();
    int OnRun() override;
    int OnExit() override;

protected:
    // The steps of start-up and exit, in the order OnInit and OnExit take them.

    // "zel.ini" in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), which is
    // created when missing so that the file can be written at exit.
    static wxString userConfigPath();
    // "zel.def" with the defaults for every user: beside the executable, else in the system
    // configuration folder of the installation (/etc for a program installed under /usr).
    static wxString defaultsConfigPath();
    // Opens the configuration (local file over global file), reads the settings from it and
    // makes them the settings in force for the whole program.
    void openConfig(const wxString& localPath, const wxString& globalPath);
    // The locale and the translations for the language of the settings (or the system's).
    void setUpLanguage();
    // Installs the program's catalogue for a language as the toolkit's translations.
    void installTranslations(wxLanguage language);
    // The PNG handler for the pictures and screenshots, the GIF handler for captured animations.
    static void addImageHandlers();
    // Opens the files named on the command line in their order; one that fails to load has
    // reported why and the next is tried.
    void openCommandLineFiles();
    // What the user does not need to see the first model: the About splash and the application
    // icon in all its sizes (the main frame starts with the title bar's and the tab's) wait until
    // a model window has been drawn; without a model they come at once.
    void finishStartUpAfterFirstPaint();
    void finishStartUp();
    // Puts the settings in force into the configuration and writes the file, whole or not at
    // all.
    void writeConfig();
    // SIGTERM and SIGHUP (logout, a closing terminal): the unsaved models go to their recovery
    // files and the settings to their file, then the program ends by the signal.
    void installSignalHandlers();
    static void onTerminationSignal(int signal);

    std::shared_ptr<wxFileConfig> config_;
    wxString configPath_;
    SettingsPtr settings_ = std::make_shared<const Settings>();
    mutable std::optional<std::vector<wxString>> languages_;
    std::unique_ptr<wxLocale> locale_;
    MainFrame* mainFrame_ = nullptr;
    std::unique_ptr<RecoveryKeeper> recovery_;
    std::vector<wxString> commandLineFiles_;
    // The user's file and the defaults file the configuration was opened with.
    wxString localConfigPath_;
    wxString globalConfigPath_;
    // Set when the command line ends the program before it starts.
    std::optional<int> commandLineExit_;
    bool startUpFinished_ = false;
};

// Answers --help and --version on standard output with status 0 before the toolkit starts, so
// that they work without a display; nothing for any other command line.
std::optional<int> answerInformationOptions(int argc, char** argv);

} // namespace zel
