/*
 * Plays the states of a controller on an object: each Step advances the state's time, fires the
 * events passed, takes at most one transition, and writes the clip's values. Entering a state
 * binds its curves to their targets once, so sampling needs no path search. Parameters live as
 * doubles in values_, in the same order as the controller's parameters, and conditions read them
 * by index. While recording, Step also stores state and time per frame; in playback Step does
 * nothing, and SetPlaybackTime sets the pose from the recording instead.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

// One list for all animators, filled by OnEnable and emptied by OnDisable and the destructor.
// AnimationDriver steps a copy of it.
std::vector<Animator*>& Animators() {
    static std::vector<Animator*> animators;
    return animators;
}

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "float";
        case AnimatorControllerParameterType::Int:
            return "int";
        case AnimatorControllerParameterType::Bool:
            return "bool";
        case AnimatorControllerParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// Compares hashes only, so shortNameHash has to come from the same function as StringToHash.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    return Animator::StringToHash(name) == shortNameHash;
}

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs, so hashes can be stored.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast keeps bytes above 127 positive; where char is signed they would otherwise
        // extend into the upper bits and change the hash. The multiplication wraps at 32 bits by
        // design of the algorithm.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Erasing a pointer that OnDisable already took out does nothing, and otherwise this keeps a dead
// animator from being stepped.
Animator::~Animator() {
    std::erase(Animators(), this);
}

void Animator::OnEnable() {
    Animators().push_back(this);
    // Targets may have been added below the object since the state was entered.
    if (state_ >= 0) Bind();
}

void Animator::OnDisable() {
    std::erase(Animators(), this);
}

const std::vector<Animator*>& Animator::Enabled() {
    return Animators();
}

// Bindings point into the old controller's clips, so they are dropped along with it. The first
// state is entered at once, but its pose is written only by the next Step.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    bound_.clear();
    boundVectors_.clear();
    boundText_.clear();
    state_ = -1;
    // Recorded frames name states of the old controller.
    recorder_ = AnimatorRecorder();
    recording_ = false;
    mode_ = AnimatorRecorderMode::Offline;
    if (!controller_) return;
    // One slot is added per parameter, in order, so that an index from FindParameter also fits
    // values_. A double holds each 32-bit int exactly; bools and triggers are stored as 1 or 0.
    for (const AnimatorControllerParameter& parameter : controller_->parameters()) {
        switch (parameter.type) {
            case AnimatorControllerParameterType::Float:
                values_.push_back(parameter.defaultFloat);
                break;
            case AnimatorControllerParameterType::Int:
                values_.push_back(parameter.defaultInt);
                break;
            default:
                values_.push_back(parameter.defaultBool ? 1.0 : 0.0);
        }
    }
    if (!controller_->states().empty()) Enter(0, 0.0);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    Play(StringToHash(stateName), normalizedTime);
}

void Animator::Play(int stateNameHash, float normalizedTime) {
    const int state = controller_ ? controller_->FindState(stateNameHash) : -1;
    if (state < 0) {
        Debug::LogWarning("Animator '" + name() + "' has no state of hash " +
                          std::to_string(stateNameHash));
        return;
    }
    const auto& clip = controller_->states()[static_cast<std::size_t>(state)].clip;
    // Normalized time counts clip lengths: 0.5 in a clip of 2 seconds starts at 1 second. Values
    // above 1 are kept, since Sample wraps the time. Without a clip the state starts at 0.
    const double length = clip ? clip->length() : 0.0;
    Enter(state, std::isfinite(normalizedTime) ? normalizedTime * length : 0.0);
}

// Needs a controller and a valid state index, because Bind uses both unchecked. Setting the time
// here fires no events for the part skipped.
void Animator::Enter(int state, double time) {
    state_ = state;
    stateTime_ = time;
    Bind();
}

// Resolves the current clip's paths and groups its curves for Sample. The bindings hold pointers
// to the clip's curves, so they are good only as long as those curves stay where they are.
void Animator::Bind() {
    bound_.clear();
    boundVectors_.clear();
    boundText_.clear();
    const auto& clip = controller_->states()[static_cast<std::size_t>(state_)].clip;
    if (!clip) return;
    const auto find = [this](const std::string& path) -> GameObject* {
        if (path.empty()) return &gameObject();
        Transform* found = transform().Find(path);
        return found != nullptr ? &found->gameObject() : nullptr;
    };
    for (const AnimationClip::FloatCurve& curve : clip->floatCurves()) {
        GameObject* target = find(curve.path);
        const VectorAxis axis = AnimationBindings::FindVectorAxis(curve.property);
        // Properties that are no built-in axis are written one by one. A missing target is kept
        // here too, and Sample skips it.
        if (axis.get == nullptr || target == nullptr) {
            bound_.push_back({target, curve.setter, &curve.curve});
            continue;
        }
        // Curves of one vector on one target share an entry, recognised by its set function:
        // localPosition.x and localPosition.z fill curves 0 and 2 of a single entry and leave 1
        // null.
        auto group =
            std::find_if(boundVectors_.begin(), boundVectors_.end(), [&](const BoundVector& bound) {
                return bound.target == target && bound.access.set == axis.set;
            });
        if (group == boundVectors_.end())
            group = boundVectors_.insert(boundVectors_.end(),
                                         {target, axis, {nullptr, nullptr, nullptr}});
        group->curves[axis.axis] = &curve.curve;
    }
    // shown starts as null, so the first Sample after binding writes the text even if the same key
    // was shown before.
    for (std::size_t i = 0; i < clip->textCurves().size(); ++i)
        boundText_.push_back({find(clip->textCurves()[i].path), i, nullptr});
}

void Animator::Sample() {
    const auto& clip = controller_->states()[static_cast<std::size_t>(state_)].clip;
    if (!clip) return;
    const float time = clip->WrapTime(stateTime_);
    for (const Bound& bound : bound_) {
        if (GameObject* target = bound.target.Get())
            bound.setter(*target, bound.curve->Evaluate(time));
    }
    for (const BoundVector& bound : boundVectors_) {
        GameObject* target = bound.target.Get();
        if (target == nullptr) continue;
        // Starting from the current vector lets axes without a curve keep their value, and the
        // vector is written once however many axes are animated.
        Vector3 value = bound.access.get(*target);
        if (bound.curves[0] != nullptr) value.x = bound.curves[0]->Evaluate(time);
        if (bound.curves[1] != nullptr) value.y = bound.curves[1]->Evaluate(time);
        if (bound.curves[2] != nullptr) value.z = bound.curves[2]->Evaluate(time);
        bound.access.set(*target, value);
    }
    for (BoundText& bound : boundText_) {
        const AnimationClip::TextCurve& curve = clip->textCurves()[bound.curve];
        const std::string& value = AnimationClip::TextAt(curve, time);
        GameObject* target = bound.target.Get();
        // TextAt returns a reference to the key's own string, so an equal address means the same
        // key still holds. The setter thus runs only when the key changes, and text set by other
        // code stays until then.
        if (target == nullptr || bound.shown == &value) continue;
        bound.shown = &value;
        curve.setter(*target, value);
    }
}

// The order matters: events are fired for the state that was playing, the transition comes before
// sampling so that a new state shows in the same frame, and recording comes last to store what was
// shown.
void Animator::Step(float deltaTime) {
    if (!controller_ || state_ < 0 || mode_ == AnimatorRecorderMode::Playback) return;
    const double previous = stateTime_;
    const AnimatorState& state = controller_->states()[static_cast<std::size_t>(state_)];
    stateTime_ += static_cast<double>(deltaTime) * speed_ * state.speed;
    // Only forward movement fires events; a negative speed moves the time back silently. After the
    // handlers, state may refer to a controller that is gone, so nothing below uses it.
    if (state.clip && !state.clip->events().empty() && stateTime_ > previous) {
        // Handlers may switch the state or the controller; the clip is held through them.
        const std::shared_ptr<AnimationClip> clip = state.clip;
        clip->FireEvents(gameObject(), previous, stateTime_);
        if (!controller_ || state_ < 0) return;
    }
    TakeTransition();
    Sample();
    // Frames in which no time passes are left out, except the first, so a recording started while
    // time stands still has a frame to play back.
    if (recording_ && (deltaTime > 0.0f || recorder_.empty())) {
        recordTime_ += deltaTime;
        recorder_.Add({recordTime_, state_, stateTime_});
    }
}

// The first transition in list order that is allowed wins, so the order in the controller sets the
// priority.
void Animator::TakeTransition() {
    const auto& transitions = controller_->transitions();
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& transition = transitions[i];
        // A from of -1 matches any state except the one it leads to, which would otherwise restart
        // on every step. A transition naming its own state as from may lead back to it.
        if (transition.from != state_ && (transition.from != -1 || transition.to == state_))
            continue;
        if (transition.hasExitTime) {
            const auto& clip = controller_->states()[static_cast<std::size_t>(state_)].clip;
            const double length = clip ? clip->length() : 0.0;
            // stateTime_ is not wrapped, so an exit time can span several loops: 2.5 in a clip of
            // 2 seconds waits until 5 seconds. Without a clip length the exit time is ignored.
            if (length > 0.0 && stateTime_ / length < transition.exitTime) continue;
        }
        // These are parameter indices in the order of the transition's conditions. With no
        // conditions, holds stays true.
        const std::vector<int>& parameters = controller_->conditionParameters()[i];
        bool holds = true;
        for (std::size_t c = 0; c < transition.conditions.size() && holds; ++c)
            holds = ConditionHolds(transition.conditions[c], parameters[c]);
        if (!holds) continue;
        // Triggers are used up only by the transition taken; one tested by a transition that
        // failed stays set for later steps.
        for (const int parameter : parameters) {
            if (controller_->parameters()[static_cast<std::size_t>(parameter)].type ==
                AnimatorControllerParameterType::Trigger)
                values_[static_cast<std::size_t>(parameter)] = 0.0;
        }
        Enter(transition.to, 0.0);
        return;
    }
}

// Triggers are read with If, like bools. Equals and NotEqual compare exactly, with no tolerance
// for floats.
bool Animator::ConditionHolds(const AnimatorCondition& condition, int parameter) const {
    const double value = values_[static_cast<std::size_t>(parameter)];
    const double threshold = condition.threshold;
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return value != 0.0;
        case AnimatorConditionMode::IfNot:
            return value == 0.0;
        case AnimatorConditionMode::Greater:
            return value > threshold;
        case AnimatorConditionMode::Less:
            return value < threshold;
        case AnimatorConditionMode::Equals:
            return value == threshold;
        case AnimatorConditionMode::NotEqual:
            return value != threshold;
    }
    return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    info.speed = speed_;
    if (!controller_ || state_ < 0) return info;
    const AnimatorState& state = controller_->states()[static_cast<std::size_t>(state_)];
    info.shortNameHash = state.nameHash;
    info.length = state.clip ? state.clip->length() : 0.0f;
    info.loop = state.clip && state.clip->isLooping();
    // The time is not wrapped, so 5 seconds into a clip of 2 gives 2.5: the whole part counts
    // finished passes.
    info.normalizedTime = info.length > 0.0f ? static_cast<float>(stateTime_ / info.length) : 0.0f;
    info.speed = speed_ * state.speed;
    return info;
}

void Animator::SetSpeed(float speed) {
    // An infinite or NaN speed would spoil stateTime_ for all later steps, so it becomes a
    // standstill.
    speed_ = std::isfinite(speed) ? speed : 0.0f;
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    // Static because a reference is returned, which must outlive the call when there is no
    // controller.
    static const std::vector<AnimatorControllerParameter> kNone;
    return controller_ ? controller_->parameters() : kNone;
}

// The type must match too: asking for an Int parameter as Float logs a warning and gives null, and
// the getters then return zero or false while the setters do nothing.
const double* Animator::Value(int nameHash, AnimatorControllerParameterType type) const {
    const int index = controller_ ? controller_->FindParameter(nameHash) : -1;
    if (index < 0 || controller_->parameters()[static_cast<std::size_t>(index)].type != type) {
        Debug::LogWarning("Animator '" + name() + "' has no " + TypeName(type) +
                          " parameter of hash " + std::to_string(nameHash));
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(index)];
}

double* Animator::Value(int nameHash, AnimatorControllerParameterType type) {
    // as_const selects the const overload, without which this would call itself forever. Casting
    // the const away is allowed because this object is not const here.
    return const_cast<double*>(std::as_const(*this).Value(nameHash, type));
}

float Animator::GetFloat(int nameHash) const {
    const double* value = Value(nameHash, AnimatorControllerParameterType::Float);
    return value != nullptr ? static_cast<float>(*value) : 0.0f;
}

void Animator::SetFloat(int nameHash, float value) {
    if (double* slot = Value(nameHash, AnimatorControllerParameterType::Float)) *slot = value;
}

int Animator::GetInteger(int nameHash) const {
    const double* value = Value(nameHash, AnimatorControllerParameterType::Int);
    return value != nullptr ? static_cast<int>(*value) : 0;
}

void Animator::SetInteger(int nameHash, int value) {
    if (double* slot = Value(nameHash, AnimatorControllerParameterType::Int)) *slot = value;
}

bool Animator::GetBool(int nameHash) const {
    const double* value = Value(nameHash, AnimatorControllerParameterType::Bool);
    return value != nullptr && *value != 0.0;
}

void Animator::SetBool(int nameHash, bool value) {
    if (double* slot = Value(nameHash, AnimatorControllerParameterType::Bool))
        *slot = value ? 1.0 : 0.0;
}

// Stays set until a transition that tests it is taken or ResetTrigger clears it.
void Animator::SetTrigger(int nameHash) {
    if (double* slot = Value(nameHash, AnimatorControllerParameterType::Trigger)) *slot = 1.0;
}

void Animator::ResetTrigger(int nameHash) {
    if (double* slot = Value(nameHash, AnimatorControllerParameterType::Trigger)) *slot = 0.0;
}

void Animator::StartRecording(int frameCount) {
    recorder_.Start(frameCount);
    recordTime_ = 0.0;
    recording_ = true;
    mode_ = AnimatorRecorderMode::Record;
}

// The recorded frames are kept for StartPlayback.
void Animator::StopRecording() {
    recording_ = false;
    if (mode_ == AnimatorRecorderMode::Record) mode_ = AnimatorRecorderMode::Offline;
}

void Animator::StartPlayback() {
    if (recorder_.empty()) {
        Debug::LogWarning("Animator '" + name() + "' has no recording to play back");
        return;
    }
    recording_ = false;
    // The mode has to be set first, since SetPlaybackTime applies a pose only in playback. The
    // last playback time is used again, clamped to this recording.
    mode_ = AnimatorRecorderMode::Playback;
    SetPlaybackTime(static_cast<float>(playbackTime_));
}

// The next Step carries on from the state and time last shown.
void Animator::StopPlayback() {
    if (mode_ == AnimatorRecorderMode::Playback) mode_ = AnimatorRecorderMode::Offline;
}

// Outside playback this only stores the position. In playback it sets the pose directly, without
// firing events or testing transitions.
void Animator::SetPlaybackTime(float seconds) {
    if (recorder_.empty() || !std::isfinite(seconds)) return;
    playbackTime_ =
        std::clamp(static_cast<double>(seconds), recorder_.startTime(), recorder_.stopTime());
    if (mode_ != AnimatorRecorderMode::Playback || !controller_) return;
    const AnimatorRecorder::Frame frame = recorder_.At(playbackTime_);
    // Binding again is needed only when the state changes; moving within one state just sets the
    // time and saves the path searches.
    if (frame.state != state_) {
        Enter(frame.state, frame.stateTime);
    } else {
        stateTime_ = frame.stateTime;
    }
    Sample();
}

}  // namespace engine
