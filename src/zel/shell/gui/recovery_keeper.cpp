/*
 * Drives the recovery files from the window's thread. A timer calls autosave each second; for each
 * model window of the main frame, autosaveStep decides whether to write, remove or wait, and the
 * RecoveryWriter carries the work out. Each window's Watch holds a weak reference to it, its
 * recovery slot and the state of the last write. saved and closed drop the file, and writeAllNow
 * forces out writes that are behind and then waits. offerRecovery scans the folder, reports
 * damaged files and hands the rest to a RecoveryDialog, whose handlers restore or discard by index
 * into the scan.
 */
#include "zel/shell/gui/recovery_keeper.h"

#include <algorithm>
#include <ctime>

#include <wx/app.h>
#include <wx/log.h>

#include "zel/display/gui/canvas.h"
#include "zel/model/mesh_document.h"
#include "zel/model/strings.h"
#include "zel/shell/gui/main_frame.h"
#include "zel/shell/gui/mesh_view.h"
#include "zel/shell/gui/recovery_dialog.h"

namespace zel {

namespace {

constexpr int TICK_MS = 1000;

// Reported once, on the window's thread, whichever thread failed.
void reportFailure(const std::shared_ptr<std::atomic<bool>>& reported, const wxString& reason) {
    // exchange sets the flag and returns its old value, so only the first failure goes on;
    // CallAfter queues the warning on the event loop, whichever thread called.
    if (reported->exchange(true) || !wxTheApp)
        return;
    wxTheApp->CallAfter([reason] {
        wxLogWarning(_("Unsaved changes cannot be kept for recovery after a crash:\n%s"), reason);
    });
}

} // namespace

RecoveryKeeper::RecoveryKeeper(MainFrame* frame, std::string folder)
    : showDialog([](RecoveryDialog& d) { return d.ShowModal(); }), frame_(frame), folder_(std::move(folder)),
      timer_(this), writer_([reported = failureReported_](const wxString& reason) { reportFailure(reported, reason); }) {
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { autosave(); });
    timer_.Start(TICK_MS);
}

RecoveryKeeper::~RecoveryKeeper() {
    timer_.Stop();
    // Waits so that no queued write or removal is still pending once the keeper is destroyed.
    writer_.wait();
}

RecoveryKeeper::Watch& RecoveryKeeper::watchOf(MeshView* view) {
    // A window seen for the first time gets a Watch with no slot and an empty state. The returned
    // reference holds only until watches_ changes again.
    const auto it = std::find_if(watches_.begin(), watches_.end(), [view](const Watch& w) { return w.view.get() == view; });
    if (it != watches_.end())
        return *it;
    watches_.push_back(Watch{view, nullptr, {}});
    return watches_.back();
}

void RecoveryKeeper::forgetGoneWindows() {
    // A window destroyed without its question (the frame went) leaves its recovery file.
    std::erase_if(watches_, [](const Watch& w) { return !w.view; });
}

void RecoveryKeeper::autosave(AutosaveClock::time_point now) {
    forgetGoneWindows();
    for (MeshView* view : frame_->views()) {
        Watch& watch = watchOf(view);
        const MeshDocument& doc = view->document();
        // The policy decides from the state of the last write, the document's modified flag, its
        // current model and the time given.
        switch (autosaveStep(watch.state, doc.modified, doc.model, now)) {
        case AutosaveStep::WRITE: write(watch, now); break;
        case AutosaveStep::REMOVE: remove(watch); break;
        case AutosaveStep::WAIT: break;
        }
    }
}

void RecoveryKeeper::write(Watch& watch, AutosaveClock::time_point now) {
    MeshView* view = watch.view.get();
    // A slot is made on the first write a window needs.
    if (!watch.slot) {
        wxString reason;
        watch.slot = RecoverySlot::create(folder_, &reason);
        if (!watch.slot) {
            reportFailure(failureReported_, reason);
            // Tried again after the interval.
            watch.state.writtenAt = now;
            return;
        }
    }
    const MeshDocument& doc = view->document();
    const wxRect r = view->GetRect();
    // The record's time is wall-clock seconds for the offer dialog; now, from the policy's clock,
    // only stamps the state.
    RecoverySnapshot snapshot{RecoveryRecord{doc.name, doc.path, static_cast<std::int64_t>(std::time(nullptr))},
                              doc.model, view->canvas()->camera(),
                              WindowRect{r.x, r.y, r.width, r.height, view->IsMaximized()}};
    writer_.write(watch.slot, std::move(snapshot));
    // Remembering the model written lets the policy and writeAllNow tell whether the file is
    // behind.
    watch.state.written = doc.model;
    watch.state.writtenAt = now;
}

void RecoveryKeeper::remove(Watch& watch) {
    if (watch.slot)
        writer_.discard(std::move(watch.slot));
    // Cleared in every case, so the next write makes a new slot and the state shows nothing
    // written.
    watch.slot.reset();
    watch.state.written.reset();
}

void RecoveryKeeper::saved(MeshView* view) {
    Watch& watch = watchOf(view);
    // A save that leaves the document still modified keeps the file.
    if (!view->document().modified)
        remove(watch);
}

void RecoveryKeeper::closed(MeshView* view) {
    remove(watchOf(view));
    // The watch goes too, so later lookups and loops no longer see the window.
    std::erase_if(watches_, [view](const Watch& w) { return w.view.get() == view; });
}

void RecoveryKeeper::writeAllNow() {
    forgetGoneWindows();
    for (MeshView* view : frame_->views()) {
        Watch& watch = watchOf(view);
        const MeshDocument& doc = view->document();
        // Writes only when nothing has been written yet or the written model differs in file
        // content from the current one.
        if (doc.modified && !(watch.state.written && sameFileContent(*watch.state.written, doc.model)))
            write(watch, AutosaveClock::now());
    }
    writer_.wait();
}

void RecoveryKeeper::offerRecovery() {
    RecoveryScan scan = scanRecoveryFolder(folder_);
    for (const DamagedRecovery& d : scan.damaged) {
        const wxString reason = toWx(d.reason);
        if (d.keptAs)
            wxLogWarning(_("A recovery file could not be read and was put aside as %s:\n%s"),
                         toWx(*d.keptAs), reason);
        else
            wxLogWarning(_("A recovery file could not be read:\n%s: %s"), toWx(d.file), reason);
    }
    // The report comes before the offer, not behind it.
    if (!scan.damaged.empty())
        wxLog::FlushActive();
    if (scan.found.empty())
        return;

    std::vector<RecoveryDialog::Row> rows;
    for (const FoundRecovery& f : scan.found) {
        const RecoveryRecord& r = f.content.record;
        // A missing path becomes an empty string, which the dialog shows as never saved.
        rows.push_back({toWx(r.title), r.path ? toWx(*r.path) : wxString(),
                        wxDateTime(static_cast<time_t>(r.time))});
    }
    RecoveryDialog dialog(frame_, rows);
    // The handlers hold scan by reference, which stays valid because showDialog returns before
    // scan goes out of scope.
    dialog.onRestore = [this, &scan](std::size_t i) { restore(scan.found[i]); };
    dialog.onDiscard = [&scan](std::size_t i) { scan.found[i].slot->discard(); };
    showDialog(dialog);
    // What is left stays on disk; the locks go with the scan.
}

void RecoveryKeeper::restore(const FoundRecovery& found) {
    const RecoveryRecord& record = found.content.record;
    MeshDocument document =
        makeMeshDocument(record.title, record.path, _("Recover model"), found.content.file.model);
    // Marked modified, so the window asks before closing and the autosave keeps tracking it.
    document.modified = true;
    auto* view = new MeshView(frame_, std::move(document));
    if (found.content.file.camera)
        view->canvas()->setCamera(*found.content.file.camera);
    frame_->defaultPlacement(view);
    frame_->addView(view);
    view->refreshView();
    // The file holds what the window shows: it is written again after the next change.
    watches_.push_back(Watch{view, found.slot, AutosaveState{view->document().model, AutosaveClock::now()}});
}

} // namespace zel
