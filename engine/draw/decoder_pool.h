#pragma once
// A few threads that decode pictures while scenes are built.
//
// Workers start as jobs come, one at a time while none is idle, up to one per core (and at most
// kMostDecoders): a scene's dozens of pictures queue on them instead of starting a thread each,
// which would reserve a stack and a heap arena per picture. Under an address-space limit
// (ulimit -v) there are fewer workers, none below 1 GB, so that the pictures themselves still
// fit. A worker that cannot start is logged once; the pool then goes on with the workers it
// has, and with none, Queue says so and the caller decodes where it needs the pixels.

#include "engine/scene/std_compat.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// The picture decoders' threads, shared by the process.
class DecoderPool {
public:
    using Job = std::function<void()>;
    static constexpr unsigned kMostDecoders = 4;

    /// The process's pool; its workers are stopped and joined at exit.
    static DecoderPool& Shared();

    /// Queues a job for a worker; false, with the job not taken, when no worker runs or can be
    /// started.
    bool Queue(Job job);

    explicit DecoderPool(unsigned mostWorkers);
    ~DecoderPool();
    DecoderPool(const DecoderPool&) = delete;
    DecoderPool& operator=(const DecoderPool&) = delete;

private:
    void Work(const std::stop_token& stop);
    void GrowIfAllBusy();

    const unsigned m_mostWorkers;
    std::mutex m_lock;
    std::condition_variable_any m_wake;
    std::deque<Job> m_jobs;
    unsigned m_idle = 0;
    bool m_cannotGrow = false;
    std::vector<std::jthread> m_workers; // last: stopped and joined before the rest goes
};

} // namespace engine
