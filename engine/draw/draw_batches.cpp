#include "engine/draw/draw_batches.h"

#include <algorithm>

namespace engine {
namespace {

struct Batch {
    DrawState state;
    std::vector<std::size_t> items;
};

bool OverlapsAny(const Batch& batch, std::span<const BatchItem> items, const PixelBox& bounds) {
    return std::any_of(batch.items.begin(), batch.items.end(),
                       [&](std::size_t i) { return items[i].bounds.Overlaps(bounds); });
}

// The batch of the item's state it may join: the latest one it reaches without passing a batch
// it overlaps; nullptr when there is none within the look back.
Batch* BatchToJoin(std::vector<Batch>& batches, std::span<const BatchItem> items,
                   const BatchItem& item) {
    std::size_t passed = 0;
    for (auto it = batches.rbegin(); it != batches.rend() && passed <= kBatchLookBack;
         ++it, ++passed) {
        if (it->state == item.state) {
            return &*it;
        }
        if (OverlapsAny(*it, items, item.bounds)) {
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::size_t> BatchedOrder(std::span<const BatchItem> items) {
    std::vector<Batch> batches;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (Batch* batch = BatchToJoin(batches, items, items[i])) {
            batch->items.push_back(i);
        } else {
            batches.push_back({items[i].state, {i}});
        }
    }
    std::vector<std::size_t> order;
    order.reserve(items.size());
    for (const Batch& batch : batches) {
        order.insert(order.end(), batch.items.begin(), batch.items.end());
    }
    return order;
}

} // namespace engine
