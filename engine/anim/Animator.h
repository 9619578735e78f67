#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorRecorder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {

class AnimationCurve;
class GameObject;

enum class AnimatorRecorderMode { Offline, Playback, Record };

// Where an animator's current state stands.
struct AnimatorStateInfo {
    int shortNameHash = 0;
    // State time over the clip's length; counts on past 1 (a looping clip's passes).
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view name) const;
};

// Plays its controller's states on its game object, one state at a time: the state's clip is
// sampled every frame at the state time, which advances by the frame's scaled delta times the
// animator's and the state's speeds. Events of the clip go to the object's SendMessage, once
// per pass. The recorder keeps the last frames of the state; in playback the animator shows the
// recorded state at playbackTime and does not advance. Stepped by the AnimationDriver.
class Animator : public Behaviour {
  public:
    // Return the hash animators name states and parameters by.
    static int StringToHash(std::string_view name);

    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

    // Controller and states.
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const noexcept {
        return controller_;
    }
    // Use a controller; the animator starts in its first state, parameters at their defaults.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    // Enter a state from normalizedTime; an unknown state logs a warning and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void Play(int stateNameHash, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    float speed() const noexcept { return speed_; }
    void SetSpeed(float speed);

    // Parameters; an unknown name or one of another type logs a warning (reads give 0/false).
    const std::vector<AnimatorControllerParameter>& parameters() const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int nameHash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int nameHash, float value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int nameHash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int nameHash, int value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int nameHash) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int nameHash, bool value);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int nameHash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int nameHash);

    // Recorder.
    // Record the state from the next frame on, keeping the last frameCount frames (1..10000);
    // earlier recordings are dropped.
    void StartRecording(int frameCount);
    void StopRecording();
    // Show the recorded state at playbackTime instead of advancing; needs a recording.
    void StartPlayback();
    // Go on from the state shown.
    void StopPlayback();
    AnimatorRecorderMode recorderMode() const noexcept { return mode_; }
    // Return the recording's first and last frame times (seconds after StartRecording), -1
    // when nothing was recorded.
    float recorderStartTime() const { return static_cast<float>(recorder_.startTime()); }
    float recorderStopTime() const { return static_cast<float>(recorder_.stopTime()); }
    float playbackTime() const noexcept { return static_cast<float>(playbackTime_); }
    // Move playback (clamped into the recording) and show the state there at once.
    void SetPlaybackTime(float seconds);

    // Advance by the frame's scaled delta; called by the AnimationDriver.
    void Step(float deltaTime);
    // Return the enabled animators.
    static const std::vector<Animator*>& Enabled();

  private:
    struct Bound {
        Handle<GameObject> target;
        FloatSetter setter;
        const AnimationCurve* curve;
    };
    // Curves of the axes of one vector property of one target, written together.
    struct BoundVector {
        Handle<GameObject> target;
        VectorAxis access;
        const AnimationCurve* curves[3];
    };
    struct BoundText {
        Handle<GameObject> target;
        std::size_t curve;
        const std::string* shown;  // the value last written, so unchanged keys write nothing
    };

    void Enter(int state, double time);
    void Sample();
    void Bind();
    void TakeTransition();
    bool ConditionHolds(const AnimatorCondition& condition, int parameter) const;
    // Return the parameter's value, or null (with a warning) when there is none of the type.
    double* Value(int nameHash, AnimatorControllerParameterType type);
    const double* Value(int nameHash, AnimatorControllerParameterType type) const;

    std::shared_ptr<AnimatorController> controller_;
    std::vector<double> values_;  // parameter values by index (ints and bools held exactly)
    std::vector<Bound> bound_;    // the current state's float curves, resolved
    std::vector<BoundVector> boundVectors_;
    std::vector<BoundText> boundText_;
    AnimatorRecorder recorder_;
    int state_ = -1;
    double stateTime_ = 0.0;
    double recordTime_ = 0.0;
    double playbackTime_ = 0.0;
    float speed_ = 1.0f;
    AnimatorRecorderMode mode_ = AnimatorRecorderMode::Offline;
    bool recording_ = false;
};

}  // namespace engine
