#include <wx/app.h>
#include <wx/log.h>

#include "zel/shell/gui/app.h"

wxIMPLEMENT_APP_NO_MAIN(zel::App);

int main(int argc, char** argv) {
    if (const auto status = zel::answerInformationOptions(argc, argv))
        return *status;
    // Internal assertions stay silent in the delivered program: execution continues.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
