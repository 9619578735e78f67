#pragma once

#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineWaits.h"

namespace orvo {

// A timed sequence that visits the records in order, one per frame, and appends to destination
// every record whose IsSynced() is false; it ends after the last record. The records are held
// by the sequence, so nothing it visits can go away under it.
template <typename T>
engine::Coroutine CollectUnsynced(std::vector<std::shared_ptr<T>> records,
                                  std::shared_ptr<std::vector<std::shared_ptr<T>>> destination) {
    for (auto& record : records) {
        if (record && !record->IsSynced()) destination->push_back(record);
        co_await engine::NextFrame{};
    }
}

}  // namespace orvo
