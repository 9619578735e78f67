#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AnimationClip;

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

// A parameter of a controller, as animators list it.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    int nameHash = 0;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A state of a controller: a clip played at a speed.
struct AnimatorState {
    std::string name;
    int nameHash = 0;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// One test of a transition on a parameter (If and IfNot test a bool or trigger).
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

// A switch from one state (or any, -1) to another when every condition holds and, with an exit
// time, once the state's normalized time has reached it. Triggers it tests are consumed.
struct AnimatorTransition {
    int from = -1;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

// The states, parameters and transitions animators run; shared by every animator using it.
// The first state is the one an animator starts in.
class AnimatorController : public Object {
  public:
    explicit AnimatorController(std::string name = {}) : Object(std::move(name)) {}

    // Add a state; a name used twice raises ArgumentException. Return its index.
    int AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
    // Add a parameter; a name used twice raises ArgumentException.
    void AddParameter(std::string name, AnimatorControllerParameterType type);
    // Add a transition between state indices (from -1: from any state); conditions must name
    // parameters of fitting types, else ArgumentException.
    void AddTransition(AnimatorTransition transition);

    // Return the index of the state with the name hash, or -1.
    int FindState(int nameHash) const;
    // Return the index of the parameter with the name hash, or -1.
    int FindParameter(int nameHash) const;

    const std::vector<AnimatorState>& states() const noexcept { return states_; }
    const std::vector<AnimatorControllerParameter>& parameters() const noexcept {
        return parameters_;
    }
    const std::vector<AnimatorTransition>& transitions() const noexcept { return transitions_; }
    // Return, for each transition, the parameter index of each of its conditions.
    const std::vector<std::vector<int>>& conditionParameters() const noexcept {
        return conditionParameters_;
    }

  private:
    std::vector<AnimatorState> states_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::vector<int>> conditionParameters_;
};

}  // namespace engine
