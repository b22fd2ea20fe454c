#pragma once

#include <vector>

#include <wx/dialog.h>

#include "zel/model/settings.h"

class wxNotebook;
class wxPanel;

namespace zel {

class App;

// The application settings, edited live: every accepted edit is in force at once, so the open
// windows repaint with it while the dialog is open. OK keeps the edits and writes the file,
// Cancel brings back what was in force when the dialog opened, the title-bar close keeps the
// edits for the next write, Reset empties the user's file after asking. The dialog destroys
// itself when it closes.
//
// The dialog owns only what it edits (units, colours, rendering, animation, language and its own
// placement): whatever else changes meanwhile, such as a file opened or a window moved, is kept
// by every edit and by Cancel.
class SettingsDialog : public wxDialog {
public:
    SettingsDialog(wxWindow* parent, wxWindowID id, App* application);

    // One colour of a colour page: its label (translated when shown) and its field.
    struct ColorRow {
        const char* label;
        Color Settings::*field;
    };

private:
    wxPanel* buildColorsPage(wxNotebook* notebook, const std::vector<ColorRow>& colors);
    wxPanel* buildRenderPage(wxNotebook* notebook);
    wxPanel* buildUnitsPage(wxNotebook* notebook);
    wxPanel* buildAnimationPage(wxNotebook* notebook);
    wxPanel* buildLanguagePage(wxNotebook* notebook);

    // Makes the dialog's part of `source` current: announced (repainted and put into the
    // configuration) for an edit, quiet for a placement that changes many times a second.
    void makeCurrent(const Settings& source, SettingsChange how);
    void edited() { makeCurrent(working_, SettingsChange::ANNOUNCED); }
    void storePlacement();

    void onOk();
    void onCancel();
    void onReset();
    void onClose();

    App* application_;
    Settings initial_;
    Settings working_;
    // Set once a button or the title bar has decided how the dialog ends.
    bool closing_ = false;
};

} // namespace zel
