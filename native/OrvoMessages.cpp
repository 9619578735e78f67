/*
 * Delivers a message either to an installed sink or to the engine object found by name, and gives
 * C callers access to a sender's object name. SendFrom takes the name out of a sender and hands
 * over to SendTo, which checks, logs and delivers. The sink is one per process and guarded by a
 * mutex; a sender's name has no lock of its own.
 */
#include "native/OrvoMessages.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/GameObject.h"
#include "native/OrvoLog.h"
#include "native/OrvoPlugin.h"

namespace native {

namespace {
std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}
// Touch the slot only with Mutex() held: a std::function must not be copied while another thread
// assigns it.
OrvoMessages::Sink& SinkSlot() {
    static OrvoMessages::Sink sink;
    return sink;
}

void LogUnsent(const std::string& error, const std::optional<std::string>& object,
               const std::optional<std::string>& method, const std::optional<std::string>& text) {
    OrvoLog::Foundation().Error(error + "\n" + object.value_or("<undefined>") + "." +
                                method.value_or("<undefined>") + "(" + text.value_or("") + ")");
}
}  // namespace

bool OrvoMessages::SendTo(const std::optional<std::string>& object,
                          const std::optional<std::string>& method,
                          const std::optional<std::string>& text) {
    if (!object || object->empty()) {
        LogUnsent("Missing GameObject name", object, method, text);
        return false;
    }
    if (!method) {
        LogUnsent("Missing method name", object, method, text);
        return false;
    }
    OrvoLog::Foundation().Debug(*object + "." + *method + "(" + text.value_or("") + ")");
    Sink sink;
    {
        // Copy under the lock and call after releasing it, or a sink that itself calls SendTo or
        // SetSink would lock the same non-recursive mutex twice.
        std::lock_guard lock(Mutex());
        sink = SinkSlot();
    }
    if (sink) {
        sink(*object, *method, text);
    } else if (engine::GameObject* target = engine::GameObject::Find(*object)) {
        // The engine's messages carry no argument; the method name is what they dispatch on.
        target->SendMessage(*method);
    }
    // True says that both names were given, not that the message arrived: with no sink and no
    // object of that name nothing is delivered.
    return true;
}

bool OrvoMessages::SendFrom(const OrvoMessageSender* sender,
                            const std::optional<std::string>& method,
                            const std::optional<std::string>& text) {
    if (sender == nullptr || !sender->gameObjectName) {
        OrvoLog::Foundation().Error(
            "Failed to retrieve GameObject name from UnityMessagesSender 'OrvoMessageSender'");
        return false;
    }
    return SendTo(sender->gameObjectName, method, text);
}

void OrvoMessages::SetSink(Sink sink) {
    std::lock_guard lock(Mutex());
    SinkSlot() = std::move(sink);
}

}  // namespace native

extern "C" {

void OrvoMessageSender_SetName(void* sender, const char* name) {
    if (sender == nullptr) {
        native::OrvoLog::Foundation().Error(
            "Failed to set GameObject name because UnityMessageSender is null");
        return;
    }
    auto* target = static_cast<native::OrvoMessageSender*>(sender);
    // Null clears the name, after which SendFrom refuses this sender. An empty text is stored and
    // refused later, in SendTo.
    target->gameObjectName =
        name == nullptr ? std::nullopt : std::optional<std::string>(std::string(name));
}

char* OrvoMessageSender_GetName(void* sender) {
    if (sender == nullptr) {
        native::OrvoLog::Foundation().Error(
            "Failed to get GameObject name because UnityMessageSender is null");
        return nullptr;
    }
    const auto* target = static_cast<native::OrvoMessageSender*>(sender);
    // Null stands for a sender without a name as well as for a null sender.
    return target->gameObjectName ? OrvoFoundation_CopyString(target->gameObjectName->c_str())
                                  : nullptr;
}

}  // extern "C"
