#include "engine/draw/decoder_pool.h"

#include "engine/scene/log.h"

#include <algorithm>
#include <string>
#include <sys/resource.h>
#include <system_error>

namespace engine {

namespace {

// Each worker reserves a stack and a heap arena (72 MB of address space on 64-bit Linux), so an
// address-space limit allows a worker for each 512 MB it gives beyond the first 512 MB; below
// 1 GB none, and pictures decode where they are first drawn.
unsigned WorkersTheAddressSpaceAllows(unsigned wanted) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return wanted;
    }
    constexpr rlim_t kPerWorker = rlim_t{512} << 20;
    const rlim_t blocks = limit.rlim_cur / kPerWorker;
    const auto allowed =
        static_cast<unsigned>(std::min<rlim_t>(wanted, blocks > 0 ? blocks - 1 : 0));
    if (allowed < wanted) {
        LogInfo("The address space is limited to " + std::to_string(limit.rlim_cur >> 20) +
                " MB: decoding pictures on " + std::to_string(allowed) + " worker threads" +
                (allowed == 0 ? ", each where it is first drawn" : ""));
    }
    return allowed;
}

} // namespace

DecoderPool& DecoderPool::Shared() {
    static DecoderPool pool(WorkersTheAddressSpaceAllows(
        std::clamp(std::thread::hardware_concurrency(), 1u, kMostDecoders)));
    return pool;
}

DecoderPool::DecoderPool(unsigned mostWorkers) : m_mostWorkers(mostWorkers) {}

DecoderPool::~DecoderPool() {
    for (std::jthread& worker : m_workers) {
        worker.request_stop();
    }
    m_wake.notify_all();
}

bool DecoderPool::Queue(Job job) {
    const std::lock_guard guard(m_lock);
    GrowIfAllBusy();
    if (m_workers.empty()) {
        return false;
    }
    m_jobs.push_back(std::move(job));
    m_wake.notify_one();
    return true;
}

// Called with the lock held.
void DecoderPool::GrowIfAllBusy() {
    if (m_idle > m_jobs.size() || m_workers.size() >= m_mostWorkers || m_cannotGrow) {
        return;
    }
    try {
        m_workers.emplace_back([this](const std::stop_token& stop) { Work(stop); });
    } catch (const std::system_error& error) {
        m_cannotGrow = true;
        LogInfo("Cannot start a thread to decode pictures (" + std::string(error.what()) +
                "); going on with " + std::to_string(m_workers.size()) +
                (m_workers.empty() ? ", decoding each where it is first drawn" : ""));
    }
}

void DecoderPool::Work(const std::stop_token& stop) {
    std::unique_lock lock(m_lock);
    while (true) {
        ++m_idle;
        const bool woken = m_wake.wait(lock, stop, [this] { return !m_jobs.empty(); });
        --m_idle;
        if (!woken) {
            return;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace engine
