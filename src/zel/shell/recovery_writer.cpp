/*
 * Runs recovery-file writes and removals on one background thread, fed by a queue under one mutex.
 * write() and discard() add a job and wake the thread. run() takes jobs from the front and does
 * the disk work with the mutex released, and sets busy_ meanwhile, so wait() returns only when the
 * queue is empty and no job is under way. The destructor sets stopping_, and run() returns only
 * once the queue has drained.
 */
#include "zel/shell/recovery_writer.h"

#include <algorithm>
#include <exception>

#include "zel/model/model_file.h"
#include "zel/model/strings.h"

namespace zel {

// Any std::exception thrown while building the text or writing it becomes the returned reason, so
// callers see a single failure path.
std::optional<wxString> writeRecovery(const RecoverySlot& slot, const RecoverySnapshot& snapshot) {
    try {
        return slot.write(recoveryFileText(
            snapshot.record, modelFileText(snapshot.model, snapshot.camera, snapshot.windowRect)));
    } catch (const std::exception& e) {
        return wxString::FromUTF8(e.what());
    }
}

// thread_ is declared last, so the mutex, the queue and the flags already exist when run() starts.
RecoveryWriter::RecoveryWriter(FailureHandler onFailure)
    : onFailure_(std::move(onFailure)), thread_([this] { run(); }) {}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void RecoveryWriter::write(std::shared_ptr<RecoverySlot> slot, RecoverySnapshot snapshot) {
    {
        std::lock_guard lock(mutex_);
        const auto waiting = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) {
            return j.slot == slot && j.snapshot.has_value();
        });
        if (waiting != jobs_.end()) {
            // The model it replaces goes when this lock does: its last reference may be here.
            std::swap(*waiting->snapshot, snapshot);
            return;
        }
        jobs_.push_back(Job{std::move(slot), std::move(snapshot)});
    }
    wake_.notify_one();
}

void RecoveryWriter::discard(std::shared_ptr<RecoverySlot> slot) {
    {
        std::lock_guard lock(mutex_);
        // Only queued writes of this slot are dropped; a write that run() has already taken
        // finishes before the removal. A later write() queues behind this job, because only jobs
        // with a snapshot are merged.
        std::erase_if(jobs_, [&](const Job& j) { return j.slot == slot && j.snapshot.has_value(); });
        jobs_.push_back(Job{std::move(slot), std::nullopt});
    }
    wake_.notify_one();
}

void RecoveryWriter::wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void RecoveryWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            if (stopping_)
                return;
            continue;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();

        if (job.snapshot) {
            // The handler runs with the mutex released, so it can call write() or discard()
            // without deadlocking.
            if (const auto failure = writeRecovery(*job.slot, *job.snapshot); failure && onFailure_)
                onFailure_(*failure);
        } else {
            job.slot->discard();
        }
        // The model and the slot's lock go here, off the window's thread.
        job = Job{};

        lock.lock();
        busy_ = false;
        if (jobs_.empty())
            idle_.notify_all();
    }
}

} // namespace zel
