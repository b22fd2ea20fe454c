#include "zel/display/band_worker.h"

namespace zel {

namespace {

thread_local bool isWorker = false;

} // namespace

BandWorker& BandWorker::get() {
    static BandWorker worker;
    return worker;
}

bool BandWorker::available() {
    return std::thread::hardware_concurrency() >= 2;
}

bool BandWorker::onWorkerThread() {
    return isWorker;
}

BandWorker::BandWorker() : thread_([this] { run(); }) {}

BandWorker::~BandWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void BandWorker::start(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        task_ = std::move(task);
        done_ = false;
    }
    wake_.notify_all();
}

void BandWorker::wait() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done_; });
}

void BandWorker::runBoth(const std::function<void()>& lower, const std::function<void()>& upper) {
    BandWorker& worker = get();
    // Another painter of this thread may hold the worker while it records (streaming): the bands
    // are then drawn one after the other here rather than waited for for ever.
    const std::unique_lock inUse(worker.user(), std::try_to_lock);
    if (!inUse.owns_lock()) {
        lower();
        upper();
        return;
    }
    worker.start(lower);
    // The worker's band refers to the caller's data: it is waited for however the upper one ends.
    struct Wait {
        BandWorker& worker;
        ~Wait() { worker.wait(); }
    } waitForLower{worker};
    upper();
}

void BandWorker::run() {
    isWorker = true;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || task_; });
        if (stopping_)
            return;
        std::function<void()> task = std::move(task_);
        task_ = nullptr;
        lock.unlock();
        task();
        lock.lock();
        done_ = true;
        finished_.notify_all();
    }
}

} // namespace zel
