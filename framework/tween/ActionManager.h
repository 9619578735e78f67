#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "framework/tween/ActionBase.h"
#include "framework/tween/IntervalAction.h"
#include "framework/tween/IterableList.h"

namespace orvo {

// How a running action measures frame time.
enum class ActionTimeMode : int {
    Default = 0,   // resolved by ActionManager::useUnscaledTimeByDefault when started
    Scaled = 1,    // the engine's scaled delta time: stops while the time scale is 0
    Unscaled = 2,  // the engine's unscaled delta time: runs while the time scale is 0
};

// Keeps, for every target, its running actions in start order and advances them once a frame.
//
// Actions may start and stop actions (on any target) while the manager steps them. A target
// destroyed while it has actions is detected through its lifetime token: its actions are stopped
// and dropped instead of being stepped against freed memory.
class ActionManager {
  public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Return the shared manager, created on first use.
    static ActionManager& Instance();

    // Start the action on the target. A null action raises ArgumentNullException. An action
    // object must not run twice at the same time.
    void Run(ActionTarget& target, std::shared_ptr<ActionBase> action,
             ActionTimeMode timeMode = ActionTimeMode::Default);
    // Stop and remove the action if it runs on the target.
    void StopAction(const ActionTarget& target, const ActionBase& action);
    // Stop and remove the earliest started action of the target with the tag.
    void StopActionByTag(const ActionTarget& target, int tag);
    // Stop every action of the target.
    void StopAllActions(const ActionTarget& target);

    // Advance every running action by one frame of the engine's time.
    void Update();
    // Advance every running action: scaled actions by deltaTime, unscaled ones by
    // unscaledDeltaTime. A nested call from inside an action raises InvalidOperationException.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Return how many targets have running actions (destroyed ones not yet dropped included).
    int TargetCount() const { return entries_.Count(); }
    // Return how many actions run on the target.
    int ActionCount(const ActionTarget& target) const;

    // The mode that ActionTimeMode::Default resolves to: false Scaled, true Unscaled.
    bool useUnscaledTimeByDefault = false;

  private:
    // How a pass steps an action, found once when it starts.
    enum class StepKind : unsigned char {
        Virtual,   // through Step and IsDone
        Interval,  // an interval action: Advance, Update and Finished, without two virtual calls
        Move,      // exactly a move-by or move-to action: inline, on the entry's checked target
    };
    struct RunningAction {
        std::shared_ptr<ActionBase> action;
        StepKind kind;
        ActionTimeMode timeMode;
    };
    using ActionRecords = IterableList<RunningAction>;
    // Held by value, so a pass walks the entries in order without a pointer chase per target.
    // Entries move when others come and go: a pass looks up its entry again by index after an
    // action that started or stopped something.
    struct TargetEntry {
        ActionTarget* target = nullptr;
        std::weak_ptr<const void> lifetime;
        ActionRecords actions;
    };

    int FindTargetIndex(const ActionTarget& target) const;
    static int FindActionIndex(const TargetEntry& entry, const ActionBase& action);
    static int FindActionIndexByTag(const TargetEntry& entry, int tag);
    void RemoveActionAt(int entryIndex, int actionIndex);
    void StopAllAt(int entryIndex);
    ActionRecords DetachEntry(int entryIndex);
    void Recycle(ActionRecords records);
    ActionRecords SpareRecords();
    bool IsSteppedEntry(int entryIndex) const;
    // Step the record's action; false when it failed (it is then removed and logged).
    [[gnu::always_inline]] inline bool StepRecord(const RunningAction& record, ActionTarget& target,
                                                  float deltaTime, float unscaledDeltaTime);
    static StepKind KindOf(const ActionBase& action);
    // The rare turns of a step, kept out of its loop.
    [[gnu::noinline]] void DropSteppedEntry();
    [[gnu::noinline]] void RemoveSteppedRecord();
    [[gnu::noinline]] void FailSteppedRecord(const std::exception* exception);

    IterableList<TargetEntry> entries_;
    // Record lists of dropped entries, kept with their capacity, so targets coming and going
    // allocate nothing in steady state.
    std::vector<ActionRecords> spare_;
    // Counts every record and entry added or removed: a pass compares it around each action
    // and looks again at its entry only when the action started or stopped something.
    unsigned changes_ = 0;
    bool updating_ = false;
    // Set when the entry being stepped is dropped during its own step.
    bool steppedEntryRemoved_ = false;
    // When the record being stepped is removed during its own step, its action is kept alive
    // here until the step has returned.
    bool currentRemoved_ = false;
    std::shared_ptr<ActionBase> currentKeepAlive_;
};

}  // namespace orvo
