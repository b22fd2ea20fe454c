#pragma once

#include <vector>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace zel::test {

// Answers every modal message box while it lives, without showing it, and keeps what each one
// asked: for code that asks through wxMessageDialog and waits for the answer.
class ModalAnswers : public wxModalDialogHook {
public:
    ModalAnswers() { Register(); }

    int answer = wxID_OK;
    std::vector<wxString> captions, messages;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* m = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            captions.push_back(m->GetCaption());
            messages.push_back(m->GetMessage());
        }
        return answer;
    }
    void Exit(wxDialog*) override {}
};

} // namespace zel::test
