// The browser build has no threads (engine/scene/std_compat.h): the pool never has a worker,
// and every picture decodes where its pixels are first wanted.
#include "engine/draw/decoder_pool.h"

namespace engine {

DecoderPool& DecoderPool::Shared() {
    static DecoderPool pool(0);
    return pool;
}

DecoderPool::DecoderPool(unsigned mostWorkers) : m_mostWorkers(mostWorkers) {}

DecoderPool::~DecoderPool() = default;

bool DecoderPool::Queue(Job) {
    return false;
}

} // namespace engine
