/*
 * Keeps an entry per live target with the records of its running actions, and steps them all in
 * one pass per Update. An action may start or stop actions from inside its step, which can move or
 * remove the entry and record being stepped. The change counter and the two removal flags tell the
 * pass what happened, and it then fetches its entry again by index or leaves it. Removals go
 * through RemoveActionAt or StopAllAt, which take records out of the lists before they call Stop,
 * so Stop may call back into the manager.
 */
#include "framework/tween/ActionManager.h"

#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/Time.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/tween/MoveToAction.h"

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
        entries_.Add({&target, target.Lifetime(), SpareRecords()});
        index = entries_.Count() - 1;
    }
    // Resolved once at the start: changing useUnscaledTimeByDefault later does not affect actions
    // that already run.
    if (timeMode == ActionTimeMode::Default) {
        timeMode = useUnscaledTimeByDefault ? ActionTimeMode::Unscaled : ActionTimeMode::Scaled;
    }
    // Tells a pass in progress that records or entries may have moved.
    ++changes_;
    // Taken before action is moved into the record. After StartWithTarget neither index nor the
    // entry is used, as the action may change the lists.
    ActionBase& started = *action;
    const StepKind kind = KindOf(started);
    entries_[index].actions.Add({std::move(action), kind, timeMode});
    started.StartWithTarget(target);
}

// Decided once per run, so the pass can switch on a stored value instead of asking for the type
// each frame. A MoveToAction gives Move, a subclass of it Interval, and an action outside
// IntervalAction Virtual.
ActionManager::StepKind ActionManager::KindOf(const ActionBase& action) {
    // Only the exact classes: a subclass may override Update.
    const std::type_info& type = typeid(action);
    if (type == typeid(MoveByAction) || type == typeid(MoveToAction)) return StepKind::Move;
    // Interval actions keep Step and IsDone final: the manager may step them itself.
    if (dynamic_cast<const IntervalAction*>(&action) != nullptr) return StepKind::Interval;
    return StepKind::Virtual;
}

void ActionManager::StopAction(const ActionTarget& target, const ActionBase& action) {
    const int entryIndex = FindTargetIndex(target);
    if (entryIndex < 0) return;
    const int actionIndex = FindActionIndex(entries_[entryIndex], action);
    if (actionIndex >= 0) RemoveActionAt(entryIndex, actionIndex);
}

// Stops only the first action with the tag, in list order; an unknown target or tag is ignored.
void ActionManager::StopActionByTag(const ActionTarget& target, int tag) {
    const int entryIndex = FindTargetIndex(target);
    if (entryIndex < 0) return;
    const int actionIndex = FindActionIndexByTag(entries_[entryIndex], tag);
    if (actionIndex >= 0) RemoveActionAt(entryIndex, actionIndex);
}

void ActionManager::StopAllActions(const ActionTarget& target) {
    const int entryIndex = FindTargetIndex(target);
    if (entryIndex >= 0) StopAllAt(entryIndex);
}

int ActionManager::ActionCount(const ActionTarget& target) const {
    const int index = FindTargetIndex(target);
    return index < 0 ? 0 : entries_[index].actions.Count();
}

void ActionManager::Update() {
    Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

void ActionManager::Update(float deltaTime, float unscaledDeltaTime) {
    // A nested pass would overwrite the iteration state and flags of the outer one.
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
            manager.currentRemoved_ = false;
            manager.currentKeepAlive_.reset();
        }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;
    } scope(*this);
    // One loop over entries and their records, without a call per target: with thousands of
    // targets of one action each, the per-entry overhead is the per-action overhead.
    TargetEntry* entry = nullptr;
    while (entries_.MoveNext(entry)) {
        // The flag describes one entry, so it starts afresh for each.
        steppedEntryRemoved_ = false;
        entry->actions.BeginIteration();
        RunningAction* record = nullptr;
        while (entry->actions.MoveNext(record)) {
            // Checked before every record: an earlier action may have freed the target.
            if (entry->lifetime.expired()) [[unlikely]] {
                DropSteppedEntry();
                // Dropping normally removes the entry. If it failed before that, the entry is
                // still listed and is fetched again for EndIteration below.
                if (!steppedEntryRemoved_) entry = &entries_[entries_.Index()];
                break;
            }
            // Only equality matters, so the counter may wrap around. An action that starts another
            // one raises it, and the entry pointer is then no longer relied on.
            const unsigned changes = changes_;
            const bool failed = !StepRecord(*record, *entry->target, deltaTime, unscaledDeltaTime);
            // Nothing was started, stopped or ended: the entry and its records are where they
            // were.
            if (changes == changes_ && !failed) [[likely]]
                continue;
            if (currentRemoved_) {
                // Released only now that the step has returned, because this may be the last
                // reference to the action.
                currentKeepAlive_.reset();
                currentRemoved_ = false;
            }
            // The record list has been moved away together with its iteration state, so there is
            // nothing left to walk or to end.
            if (steppedEntryRemoved_) break;
            entry = &entries_[entries_.Index()];
            // After a failure the target's remaining actions wait for the next frame.
            if (failed) break;
        }
        if (!steppedEntryRemoved_) entry->actions.EndIteration();
    }
}

// Returns false when the action threw; it has then been removed and logged, and the exception does
// not reach the other targets.
bool ActionManager::StepRecord(const RunningAction& record, ActionTarget& target, float deltaTime,
                               float unscaledDeltaTime) {
    try {
        const float dt =
            record.timeMode == ActionTimeMode::Unscaled ? unscaledDeltaTime : deltaTime;
        // The action may start and stop actions, which moves records and entries: only what was
        // read before the call is used after it.
        bool done;
        ActionBase& action = *record.action;
        switch (record.kind) {
            case StepKind::Move: {
                auto& move = static_cast<MoveByAction&>(action);
                // The pass has checked that the target is alive; one stopped or started elsewhere
                // takes the checked way.
                if (move.StartedOn(target)) [[likely]] {
                    // Skips the lifetime check that the pass has just made for this record.
                    move.StepOnLiveTarget(target, dt);
                    done = move.Finished();
                    break;
                }
                [[fallthrough]];
            }
            case StepKind::Interval: {
                auto& interval = static_cast<IntervalAction&>(action);
                // Advance turns the frame time into progress, which Update applies: the same work
                // as Step without going through it.
                interval.Update(interval.Advance(dt));
                done = interval.Finished();
                break;
            }
            default:
                action.Step(dt);
                done = action.IsDone();
                break;
        }
        // An action that stopped itself during the step is already out of the list, and the
        // stepped index may now stand for another record.
        if (done && !currentRemoved_) RemoveSteppedRecord();
        return true;
    } catch (const std::exception& exception) {
        FailSteppedRecord(&exception);
    } catch (...) {
        FailSteppedRecord(nullptr);
    }
    return false;
}

void ActionManager::DropSteppedEntry() {
    try {
        engine::Debug::LogWarning("ActionManager: a target was destroyed with " +
                                  std::to_string(entries_[entries_.Index()].actions.Count()) +
                                  " running action(s); they are stopped and dropped");
        // Works although the target is gone, since Stop must not touch it.
        StopAllAt(entries_.Index());
    } catch (const std::exception& exception) {
        FailSteppedRecord(&exception);
    } catch (...) {
        FailSteppedRecord(nullptr);
    }
    // The pass leaves the entry right after this call and skips its own clearing, so it is done
    // here.
    currentKeepAlive_.reset();
    currentRemoved_ = false;
}

// Valid only while the stepped record and its entry are still listed; callers check the removal
// flags first.
void ActionManager::RemoveSteppedRecord() {
    RemoveActionAt(entries_.Index(), entries_[entries_.Index()].actions.Index());
}

void ActionManager::FailSteppedRecord(const std::exception* exception) {
    // Removed before logging, so a failing action is not stepped again next frame. If Stop throws
    // as well, that exception is logged and the first one still gets its own entry.
    if (!currentRemoved_ && !steppedEntryRemoved_) {
        try {
            RemoveSteppedRecord();
        } catch (const std::exception& stopFailure) {
            engine::Debug::LogException(stopFailure);
        }
    }
    if (exception != nullptr) {
        engine::Debug::LogException(*exception);
    } else {
        engine::Debug::LogError("ActionManager::Update: an action threw a non-standard value");
    }
}

int ActionManager::FindTargetIndex(const ActionTarget& target) const {
    for (int i = 0; i < entries_.Count(); ++i) {
        const TargetEntry& entry = entries_[i];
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

// Once the stepped entry is removed, the iteration index no longer stands for it, so the flag has
// to be tested too.
bool ActionManager::IsSteppedEntry(int entryIndex) const {
    return updating_ && !steppedEntryRemoved_ && entryIndex == entries_.Index();
}

void ActionManager::RemoveActionAt(int entryIndex, int actionIndex) {
    TargetEntry& entry = entries_[entryIndex];
    // Holds the action until Stop has returned, as the record may own the last reference.
    std::shared_ptr<ActionBase> action = std::move(entry.actions[actionIndex].action);
    // Compared before RemoveAt, which shifts the indices.
    if (IsSteppedEntry(entryIndex) && actionIndex == entry.actions.Index()) {
        currentRemoved_ = true;
        // An action that stops itself is still executing its step; this reference outlives the
        // call and keeps it from being destroyed under its own feet.
        currentKeepAlive_ = action;
    }
    // Taken out before Stop runs, so a throwing Stop leaves no half-removed record behind.
    entry.actions.RemoveAt(actionIndex);
    ++changes_;
    // The entry reference is invalid from here on. A Stop that runs a new action on the same
    // target gets a new entry.
    if (entry.actions.Count() == 0) Recycle(DetachEntry(entryIndex));
    action->Stop();
}

void ActionManager::StopAllAt(int entryIndex) {
    // Asked before DetachEntry, which sets the flag that makes the answer false.
    const bool stepped = IsSteppedEntry(entryIndex);
    // The list is walked as a local, so actions started or stopped from within Stop cannot disturb
    // the loop.
    ActionRecords actions = DetachEntry(entryIndex);
    if (stepped) {
        currentRemoved_ = true;
        const int current = actions.Index();
        if (current >= 0 && current < actions.Count()) {
            currentKeepAlive_ = actions[current].action;
        }
    }
    // Hands the list back even when a Stop throws.
    struct RecycleOnExit {
        ActionManager& manager;
        ActionRecords& actions;
        ~RecycleOnExit() { manager.Recycle(std::move(actions)); }
    } recycle{*this, actions};
    for (int i = 0; i < actions.Count(); ++i)
        actions[i].action->Stop();
}

ActionManager::ActionRecords ActionManager::DetachEntry(int entryIndex) {
    // Must precede RemoveAt, after which the index means a different entry.
    if (IsSteppedEntry(entryIndex)) steppedEntryRemoved_ = true;
    ActionRecords actions = std::move(entries_[entryIndex].actions);
    entries_.RemoveAt(entryIndex);
    ++changes_;
    return actions;
}

void ActionManager::Recycle(ActionRecords records) {
    // Cleared while still a local: releasing actions can run destructors that stop others and so
    // change spare_.
    records.Clear();
    spare_.push_back(std::move(records));
}

// Reuses the list returned last, or starts an empty one. After 100 targets finish, 100 lists are
// spare and the next 100 new targets take those.
ActionManager::ActionRecords ActionManager::SpareRecords() {
    if (spare_.empty()) return {};
    ActionRecords records = std::move(spare_.back());
    spare_.pop_back();
    return records;
}

}  // namespace orvo
