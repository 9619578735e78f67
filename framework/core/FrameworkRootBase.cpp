/*
 * Holds the process-wide root handle and supplies default folders, both the persistent data path,
 * which subclasses can override separately.
 */
#include "framework/core/FrameworkRootBase.h"

#include "engine/app/Application.h"

namespace orvo {

engine::Handle<FrameworkRootBase>& FrameworkRootBase::Registered() {
    // Built on first use and returned by reference, so GetOrCreateRoot can assign it.
    static engine::Handle<FrameworkRootBase> registered;
    return registered;
}

FrameworkRootBase* FrameworkRootBase::RootInstance() {
    return Registered().Get();
}

std::string FrameworkRootBase::StorageDirectory() const {
    return engine::Application::persistentDataPath();
}

std::string FrameworkRootBase::DataDirectory() const {
    return engine::Application::persistentDataPath();
}

}  // namespace orvo
