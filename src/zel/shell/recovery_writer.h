#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <wx/string.h>

#include "zel/model/camera.h"
#include "zel/model/editor_mesh.h"
#include "zel/model/window_rect.h"
#include "zel/shell/recovery.h"

namespace zel {

// What a recovery file will hold: the model, as a shared value, and the window it came from.
// Taking one costs reference counts, whatever the size of the model.
struct RecoverySnapshot {
    RecoveryRecord record;
    EditorMesh model;
    std::optional<Camera> camera;
    std::optional<WindowRect> windowRect;
};

// Writes a snapshot into its recovery file, whole or not at all; the reason on failure.
std::optional<wxString> writeRecovery(const RecoverySlot& slot, const RecoverySnapshot& snapshot);

// Writes and removes recovery files on a thread of its own, in the order they were asked for, so
// that the window that asks never waits for the disk. The models it is handed are immutable
// values: the thread reads them while the window goes on editing its own.
class RecoveryWriter {
public:
    // Called on the writer's thread with the reason of each failed write.
    using FailureHandler = std::function<void(const wxString& reason)>;

    explicit RecoveryWriter(FailureHandler onFailure = {});
    // Does what it was asked first.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // A write of the same slot that has not started yet is replaced: only the newest is written.
    void write(std::shared_ptr<RecoverySlot> slot, RecoverySnapshot snapshot);
    // Removes the slot's files after whatever is under way; a write that has not started is
    // dropped.
    void discard(std::shared_ptr<RecoverySlot> slot);
    // Returns once everything asked before has been done.
    void wait();

private:
    struct Job {
        std::shared_ptr<RecoverySlot> slot;
        std::optional<RecoverySnapshot> snapshot; // nothing: remove the files
    };
    void run();

    FailureHandler onFailure_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace zel
