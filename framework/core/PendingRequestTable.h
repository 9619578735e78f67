#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/storage/JsonNode.h"

namespace orvo {

// The requests sent to the native plugin, by their request id, until the plugin's JSON answer
// hands them back. T has `Id()` returning the 32-bit request id.
template <typename T>
class PendingRequestTable {
  public:
    using Request = std::shared_ptr<T>;

    // Register a request under its id; null is ignored, a registered id raises
    // ArgumentException.
    void Add(Request request) {
        if (!request) return;
        const std::int32_t id = request->Id();
        if (!pending_.emplace(id, std::move(request)).second) {
            throw engine::ArgumentException("PendingRequestTable::Add: request id " +
                                            std::to_string(id) + " is already pending");
        }
    }
    // Forget every request.
    void Clear() { pending_.clear(); }
    // Forget the request with the id; return whether there was one.
    bool Remove(std::int32_t id) { return pending_.erase(id) > 0; }
    // Forget whatever request is registered under this request's id; null gives false.
    bool Remove(const Request& request) { return request && Remove(request->Id()); }
    // Return the number of pending requests.
    int Count() const { return static_cast<int>(pending_.size()); }

    // Parse an answer envelope and hand the parsed tree out; when its "request_id" names a
    // pending request, take it out of the table, hand it out and return true. Text that is not
    // JSON is logged and gives false with no tree.
    bool TryTake(std::string_view text, JsonNodePtr& node, Request& request) {
        node = nullptr;
        request = nullptr;
        if (text.empty()) return false;
        try {
            node = JsonNode::Parse(text);
        } catch (const engine::Exception& e) {
            // The plugin's text is outside input: a damaged answer must not end the frame.
            engine::Debug::LogError("PendingRequestTable: the native answer is not valid JSON");
            engine::Debug::LogException(e);
            return false;
        }
        if (!node) return false;
        const std::int32_t id = node->GetInt("request_id", -1);
        if (id < 0) return false;
        auto it = pending_.find(id);
        if (it == pending_.end()) return false;
        request = std::move(it->second);
        pending_.erase(it);
        return true;
    }
    // TryTake for a native text pointer, which is null when the plugin could not build its answer.
    bool TryTake(const char* text, JsonNodePtr& node, Request& request) {
        if (text == nullptr) {
            node = nullptr;
            request = nullptr;
            return false;
        }
        return TryTake(std::string_view(text), node, request);
    }

  private:
    std::unordered_map<std::int32_t, Request> pending_;
};

}  // namespace orvo
