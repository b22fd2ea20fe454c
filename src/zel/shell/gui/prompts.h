#pragma once

#include <functional>
#include <optional>

#include <wx/string.h>

class wxWindow;

namespace zel {

// What a file dialog asks for.
struct FileRequest {
    wxString message;
    wxString defaultDir;
    wxString defaultFile;
    wxString wildcard;
    long style = 0;
};

// The questions the main frame and the model windows put to the user in modal dialogs. They go
// through here so that a test can answer them without a dialog on the screen.
struct Prompts {
    // The chosen path, or nothing when the dialog was cancelled.
    std::function<std::optional<wxString>(wxWindow* parent, const FileRequest&)> chooseFile;
    // Closing a modified model: wxID_YES (save), wxID_NO (do not save) or wxID_CANCEL.
    std::function<int(wxWindow* parent)> reallyClose;

    // The real dialogs.
    static Prompts dialogs();
};

std::optional<wxString> showFileDialog(wxWindow* parent, const FileRequest& request);
int showReallyCloseDialog(wxWindow* parent);

} // namespace zel
