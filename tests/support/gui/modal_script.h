#pragma once

#include <deque>
#include <functional>
#include <utility>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

namespace zel::test {

// Answers the modal dialogs a piece of code is about to show, through their own controls: each
// step waits for a modal dialog with its title to be on the screen and then acts on it. A test
// queues the steps, runs the code that shows the dialogs, and checks that every step ran.
class ModalScript {
public:
    using Step = std::function<void(wxDialog&)>;

    ModalScript() {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        timer_.Start(20);
    }
    ~ModalScript() { timer_.Stop(); }

    ModalScript& then(wxString title, Step step) {
        steps_.emplace_back(std::move(title), std::move(step));
        return *this;
    }
    bool done() const { return steps_.empty(); }
    std::size_t remaining() const { return steps_.size(); }

    // A click on the button with the id, as the toolkit sends it.
    static void click(wxDialog& d, int id) {
        auto* button = wxDynamicCast(d.FindWindow(id), wxButton);
        if (!button)
            return;
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(e);
    }
    // The first text field of the dialog gets the text, as if typed.
    static void type(wxDialog& d, const wxString& text) {
        if (auto* field = findText(&d))
            field->SetValue(text);
    }
    static wxTextCtrl* findText(wxWindow* w) {
        for (wxWindow* child : w->GetChildren()) {
            if (auto* t = wxDynamicCast(child, wxTextCtrl))
                return t;
            if (auto* t = findText(child))
                return t;
        }
        return nullptr;
    }

private:
    // A modal dialog no step answers is closed after a while, so that a test fails instead of
    // waiting for ever.
    static constexpr int PATIENCE_TICKS = 150;

    void poll() {
        if (busy_)
            return;
        for (wxWindow* w : wxTopLevelWindows) {
            auto* d = wxDynamicCast(w, wxDialog);
            if (!d || !d->IsModal() || !d->IsShown())
                continue;
            if (steps_.empty() || d->GetTitle() != steps_.front().first) {
                if (++unanswered_ > PATIENCE_TICKS) {
                    ADD_FAILURE() << "unexpected modal dialog: " << d->GetTitle();
                    unanswered_ = 0;
                    d->EndModal(wxID_CANCEL);
                }
                return;
            }
            unanswered_ = 0;
            Step step = std::move(steps_.front().second);
            steps_.pop_front();
            busy_ = true;
            step(*d);
            busy_ = false;
            return;
        }
    }

    wxTimer timer_;
    std::deque<std::pair<wxString, Step>> steps_;
    bool busy_ = false;
    int unanswered_ = 0;
};

} // namespace zel::test
