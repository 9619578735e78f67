/*
 * Builds the tables of states, parameters and transitions that animators run, and refuses bad
 * entries as they are added. Names are hashed once on entry and lookups compare hashes only. The
 * lists only grow, so an index handed out stays valid. States and parameters must be added before
 * a transition that refers to them, because AddTransition checks both against the current lists.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/util/Exceptions.h"

namespace engine {

int AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip,
                                 float speed) {
    const int hash = Animator::StringToHash(name);
    // Two different names with the same hash are refused as well, since lookups could not tell
    // them apart.
    if (FindState(hash) >= 0)
        throw ArgumentException("AnimatorController '" + this->name() + "': state '" + name +
                                "' twice");
    states_.push_back({std::move(name), hash, std::move(clip), speed});
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    const int hash = Animator::StringToHash(name);
    if (FindParameter(hash) >= 0)
        throw ArgumentException("AnimatorController '" + this->name() + "': parameter '" + name +
                                "' twice");
    // The default values stay at 0 and false; only name, type and hash are filled in.
    AnimatorControllerParameter parameter;
    parameter.name = std::move(name);
    parameter.type = type;
    parameter.nameHash = hash;
    parameters_.push_back(std::move(parameter));
}

void AnimatorController::AddTransition(AnimatorTransition transition) {
    const int count = static_cast<int>(states_.size());
    // With three states, from may be -1 to 2 and to may be 0 to 2; with no states every transition
    // is refused.
    if (transition.from < -1 || transition.from >= count || transition.to < 0 ||
        transition.to >= count)
        throw ArgumentException("AnimatorController '" + name() + "': transition " +
                                std::to_string(transition.from) + " -> " +
                                std::to_string(transition.to) + " names no state");
    std::vector<int> indices;
    for (const AnimatorCondition& condition : transition.conditions) {
        const int index = FindParameter(Animator::StringToHash(condition.parameter));
        if (index < 0)
            throw ArgumentException("AnimatorController '" + name() + "': no parameter '" +
                                    condition.parameter + "'");
        const auto type = parameters_[static_cast<std::size_t>(index)].type;
        const bool flag = type == AnimatorControllerParameterType::Bool ||
                          type == AnimatorControllerParameterType::Trigger;
        const bool test = condition.mode == AnimatorConditionMode::If ||
                          condition.mode == AnimatorConditionMode::IfNot;
        // Bools and triggers take only If and IfNot, numbers only the comparisons: a Bool with
        // Greater gives true != false and throws.
        if (flag != test)
            throw ArgumentException("AnimatorController '" + name() + "': parameter '" +
                                    condition.parameter + "' cannot be tested that way");
        indices.push_back(index);
    }
    // Both lists grow together, after every check has passed, so entry i of each describes the
    // same transition and a refused one leaves no trace.
    transitions_.push_back(std::move(transition));
    conditionParameters_.push_back(std::move(indices));
}

int AnimatorController::FindState(int nameHash) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
