#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace engine::testing {

// The messages test components received, as "label:Message", in order.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A component that writes every lifecycle and per-frame message to the journal, and runs an
// optional action inside each message (set by the test).
class Recorder : public MonoBehaviour {
  public:
    std::string label = "?";
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onEnable;
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onDisable;
    std::function<void(Recorder&)> onDestroy;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", nullptr); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", nullptr); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override {
        Note(paused ? "Pause(true)" : "Pause(false)", nullptr);
    }
    void OnApplicationQuit() override { Note("Quit", nullptr); }

  private:
    void Note(const char* message, const std::function<void(Recorder&)>& action) {
        Journal().push_back(label + ":" + message);
        if (action) action(*this);
    }
};

// Return the journal's entries and clear it.
inline std::vector<std::string> TakeJournal() {
    std::vector<std::string> entries;
    entries.swap(Journal());
    return entries;
}

// Return the journal's entries for one label, without the label.
inline std::vector<std::string> JournalOf(const std::string& label) {
    std::vector<std::string> entries;
    for (const auto& entry : Journal()) {
        if (entry.rfind(label + ":", 0) == 0) entries.push_back(entry.substr(label.size() + 1));
    }
    return entries;
}

}  // namespace engine::testing
