#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "zel/shell/recovery.h"
#include "zel/shell/recovery_writer.h"

namespace zel {

class MainFrame;
class MeshView;
class RecoveryDialog;

// Keeps the unsaved work of the main frame's model windows in recovery files. Once a second it
// looks at every window and does what the autosave policy says: a modified model goes to its
// window's recovery file (on the writer's thread, from a copy of the immutable model), and the
// file goes once the model is saved or its window closed after its question. At start-up it
// offers back what a program that ended without saving left behind.
class RecoveryKeeper : public wxEvtHandler {
public:
    RecoveryKeeper(MainFrame* frame, std::string folder);
    // Waits for the writes under way; the recovery files of windows still open stay.
    ~RecoveryKeeper() override;
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    const std::string& folder() const { return folder_; }

    // One look at every model window, at the time given.
    void autosave(AutosaveClock::time_point now = AutosaveClock::now());
    // The window's model was saved: its recovery file goes.
    void saved(MeshView* view);
    // The window is closing after its question was answered: its recovery file goes.
    void closed(MeshView* view);
    // For an end that leaves no time (a signal, the session ending): writes every modified model
    // whose recovery file is behind, whatever the interval, and returns when all is on disk.
    void writeAllNow();
    // Returns once every write and removal asked so far is done.
    void wait() { writer_.wait(); }

    // Looks for recovery files that no running program holds: a damaged one is reported and kept
    // aside, the others are offered in the dialog and each restored as a modified model window,
    // titled as before and saving to its own file, or discarded. Those the user keeps for later
    // stay for the next start.
    void offerRecovery();
    // Shows the offer; the dialog's ShowModal unless a test drives the dialog itself.
    std::function<int(RecoveryDialog&)> showDialog;

private:
    // What the keeper knows of one window; it forgets a window that is gone.
    struct Watch {
        wxWeakRef<MeshView> view;
        std::shared_ptr<RecoverySlot> slot;
        AutosaveState state;
    };
    Watch& watchOf(MeshView* view);
    void forgetGoneWindows();
    void write(Watch& watch, AutosaveClock::time_point now);
    void remove(Watch& watch);
    void restore(const FoundRecovery& found);

    MainFrame* frame_;
    std::string folder_;
    wxTimer timer_;
    std::vector<Watch> watches_;
    // Only the first failed write is reported: a full disk would otherwise report every time.
    std::shared_ptr<std::atomic<bool>> failureReported_ = std::make_shared<std::atomic<bool>>(false);
    RecoveryWriter writer_;
};

} // namespace zel
