#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zel {

// The one thread that draws the lower band of rows while the calling thread draws the upper,
// for the life of the program. Whoever hands it a band holds user() from start to wait, so two
// painters never share it at once.
class BandWorker {
public:
    static BandWorker& get();
    // Whether a second band pays at all: more than one core.
    static bool available();
    // Whether the calling thread is the worker.
    static bool onWorkerThread();
    ~BandWorker();
    BandWorker(const BandWorker&) = delete;
    BandWorker& operator=(const BandWorker&) = delete;

    void start(std::function<void()> task);
    void wait();
    // Held by whoever hands the worker a band, from start to wait.
    std::mutex& user() { return user_; }

    // Runs lower on the worker and upper on the calling thread at once; returns when both are
    // done. Where the worker is held by another user, both run here, one after the other.
    static void runBoth(const std::function<void()>& lower, const std::function<void()>& upper);

private:
    BandWorker();
    void run();

    std::mutex user_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::function<void()> task_;
    bool done_ = true;
    bool stopping_ = false;
    std::thread thread_; // last: started once the rest is ready
};

} // namespace zel
