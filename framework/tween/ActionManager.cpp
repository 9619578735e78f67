#include "framework/tween/ActionManager.h"

#include <exception>
#include <string>

#include "engine/core/Time.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace orvo {

ActionManager& ActionManager::Instance() {
    // Never destroyed: actions may still be stopped from destructors during shutdown.
    static ActionManager* instance = new ActionManager();
    return *instance;
}

void ActionManager::Run(ActionTarget& target, std::shared_ptr<ActionBase> action,
                        ActionTimeMode timeMode) {
    if (!action) throw engine::ArgumentNullException("ActionManager::Run: the action is null");
    int index = FindTargetIndex(target);
    if (index < 0) {
        EntryPtr entry = NewEntry();
        entry->target = &target;
        entry->lifetime = target.Lifetime();
        entries_.Add(std::move(entry));
        index = entries_.Count() - 1;
    }
    if (timeMode == ActionTimeMode::Default) {
        timeMode = useUnscaledTimeByDefault ? ActionTimeMode::Unscaled : ActionTimeMode::Scaled;
    }
    ActionBase& started = *action;
    entries_[index]->actions.Add({std::move(action), timeMode});
    started.StartWithTarget(target);
}

void ActionManager::StopAction(const ActionTarget& target, const ActionBase& action) {
    const int entryIndex = FindTargetIndex(target);
    if (entryIndex < 0) return;
    const int actionIndex = FindActionIndex(*entries_[entryIndex], action);
    if (actionIndex >= 0) RemoveActionAt(entryIndex, actionIndex);
}

void ActionManager::StopActionByTag(const ActionTarget& target, int tag) {
    const int entryIndex = FindTargetIndex(target);
    if (entryIndex < 0) return;
    const int actionIndex = FindActionIndexByTag(*entries_[entryIndex], tag);
    if (actionIndex >= 0) RemoveActionAt(entryIndex, actionIndex);
}

void ActionManager::StopAllActions(const ActionTarget& target) {
    const int entryIndex = FindTargetIndex(target);
    if (entryIndex >= 0) StopAllAt(entryIndex);
}

int ActionManager::ActionCount(const ActionTarget& target) const {
    const int index = FindTargetIndex(target);
    return index < 0 ? 0 : entries_[index]->actions.Count();
}

void ActionManager::Update() {
    Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

void ActionManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (updating_) {
        throw engine::InvalidOperationException(
            "ActionManager::Update: called again from inside an action");
    }
    if (entries_.Count() == 0) return;
    // Restores the idle state even if something escapes the pass.
    struct PassScope {
        ActionManager& manager;
        explicit PassScope(ActionManager& m) : manager(m) {
            manager.updating_ = true;
            manager.entries_.BeginIteration();
        }
        ~PassScope() {
            manager.entries_.EndIteration();
            manager.updating_ = false;
            manager.currentEntry_ = nullptr;
            manager.currentKeepAlive_.reset();
            for (EntryPtr& entry : manager.retired_)
                manager.spare_.push_back(std::move(entry));
            manager.retired_.clear();
        }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;
    } scope(*this);
    EntryPtr* slot = nullptr;
    while (entries_.MoveNext(slot)) {
        // The entry object stays put (it is only retired) even when a step removes it.
        StepEntry(**slot, deltaTime, unscaledDeltaTime);
    }
}

void ActionManager::StepEntry(TargetEntry& entry, float deltaTime, float unscaledDeltaTime) {
    IterableList<RunningAction>& actions = entry.actions;
    actions.BeginIteration();
    RunningAction* record = nullptr;
    while (actions.MoveNext(record)) {
        currentEntry_ = &entry;
        currentRemoved_ = false;
        bool endEntry = false;
        try {
            // Checked before every record: an earlier action may have freed the target.
            if (entry.lifetime.expired()) {
                engine::Debug::LogWarning("ActionManager: a target was destroyed with " +
                                          std::to_string(entry.actions.Count()) +
                                          " running action(s); they are stopped and dropped");
                StopAllAt(entries_.Index());
                endEntry = true;
            } else {
                ActionBase& action = *record->action;
                action.Step(record->timeMode == ActionTimeMode::Unscaled ? unscaledDeltaTime
                                                                         : deltaTime);
                if (action.IsDone() && !currentRemoved_) {
                    RemoveActionAt(entries_.Index(), actions.Index());
                }
            }
        } catch (const std::exception& exception) {
            RemoveCurrentAfterFailure();
            engine::Debug::LogException(exception);
            endEntry = true;
        } catch (...) {
            RemoveCurrentAfterFailure();
            engine::Debug::LogError("ActionManager::Update: an action threw a non-standard value");
            endEntry = true;
        }
        currentEntry_ = nullptr;
        currentKeepAlive_.reset();
        // After a failure the target's remaining actions wait for the next frame.
        if (endEntry) break;
    }
    actions.EndIteration();
}

void ActionManager::RemoveCurrentAfterFailure() {
    if (currentRemoved_) return;
    try {
        RemoveActionAt(entries_.Index(), currentEntry_->actions.Index());
    } catch (const std::exception& exception) {
        engine::Debug::LogException(exception);
    }
}

int ActionManager::FindTargetIndex(const ActionTarget& target) const {
    for (int i = 0; i < entries_.Count(); ++i) {
        const TargetEntry& entry = *entries_[i];
        // A freed target's address may be reused by a new one; its stale entry must not match.
        if (entry.target == &target && !entry.lifetime.expired()) return i;
    }
    return -1;
}

int ActionManager::FindActionIndex(const TargetEntry& entry, const ActionBase& action) {
    for (int i = 0; i < entry.actions.Count(); ++i) {
        if (entry.actions[i].action.get() == &action) return i;
    }
    return -1;
}

int ActionManager::FindActionIndexByTag(const TargetEntry& entry, int tag) {
    for (int i = 0; i < entry.actions.Count(); ++i) {
        if (entry.actions[i].action->Tag == tag) return i;
    }
    return -1;
}

void ActionManager::RemoveActionAt(int entryIndex, int actionIndex) {
    TargetEntry& entry = *entries_[entryIndex];
    std::shared_ptr<ActionBase> action = std::move(entry.actions[actionIndex].action);
    if (&entry == currentEntry_ && actionIndex == entry.actions.Index()) {
        currentRemoved_ = true;
        currentKeepAlive_ = action;
    }
    // Taken out before Stop runs, so a throwing Stop leaves no half-removed record behind.
    entry.actions.RemoveAt(actionIndex);
    if (entry.actions.Count() == 0) RetireEntry(DetachEntry(entryIndex));
    action->Stop();
}

void ActionManager::StopAllAt(int entryIndex) {
    EntryPtr entry = DetachEntry(entryIndex);
    IterableList<RunningAction>& actions = entry->actions;
    if (entry.get() == currentEntry_) {
        currentRemoved_ = true;
        const int current = actions.Index();
        if (current >= 0 && current < actions.Count()) {
            currentKeepAlive_ = actions[current].action;
        }
    }
    struct RetireOnExit {
        ActionManager& manager;
        EntryPtr& entry;
        ~RetireOnExit() { manager.RetireEntry(std::move(entry)); }
    } retire{*this, entry};
    for (int i = 0; i < actions.Count(); ++i)
        actions[i].action->Stop();
}

ActionManager::EntryPtr ActionManager::DetachEntry(int entryIndex) {
    EntryPtr entry = std::move(entries_[entryIndex]);
    entries_.RemoveAt(entryIndex);
    return entry;
}

void ActionManager::RetireEntry(EntryPtr entry) {
    entry->actions.Clear();
    entry->target = nullptr;
    entry->lifetime.reset();
    // While a pass runs, the loop may still be inside this entry: reuse waits for the pass end.
    (updating_ ? retired_ : spare_).push_back(std::move(entry));
}

ActionManager::EntryPtr ActionManager::NewEntry() {
    if (spare_.empty()) return std::make_unique<TargetEntry>();
    EntryPtr entry = std::move(spare_.back());
    spare_.pop_back();
    return entry;
}

}  // namespace orvo
