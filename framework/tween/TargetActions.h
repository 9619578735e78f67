#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "framework/core/GetOrAddComponent.h"
#include "framework/tween/ActionManager.h"
#include "framework/tween/GameObjectTarget.h"
#include "framework/tween/GraphicTarget.h"
#include "framework/tween/RendererTarget.h"
#include "framework/tween/SpriteRendererTarget.h"
#include "framework/tween/Tk2dSpriteTarget.h"
#include "framework/tween/TransformTarget.h"

namespace orvo {

// Runs and stops actions on an engine object without the caller handling targets: the object's
// game object gets an Adapter on first use, and the shared action manager runs the actions on it.
// Actions run through families with different adapters belong to different targets: stopping
// through one family does not stop those of another.
template <class Adapter, class Object>
class TargetActions {
  public:
    // Return the object's adapter, added on first use.
    static Adapter& GetTarget(Object& object) {
        return *GetOrAddComponent<Adapter>(object.gameObject());
    }
    // Run the action on the object's adapter.
    static void RunAction(Object& object, std::shared_ptr<ActionBase> action,
                          ActionTimeMode timeMode = ActionTimeMode::Default) {
        ActionManager::Instance().Run(GetTarget(object), std::move(action), timeMode);
    }
    // Stop the action if it runs on the object's adapter.
    static void StopAction(Object& object, const ActionBase& action) {
        if (Adapter* adapter = Existing(object))
            ActionManager::Instance().StopAction(*adapter, action);
    }
    // Stop the earliest started action with the tag on the object's adapter.
    static void StopActionByTag(Object& object, int tag) {
        if (Adapter* adapter = Existing(object))
            ActionManager::Instance().StopActionByTag(*adapter, tag);
    }
    // Stop every action of the object's adapter.
    static void StopAllActions(Object& object) {
        if (Adapter* adapter = Existing(object)) ActionManager::Instance().StopAllActions(*adapter);
    }

  private:
    // Stopping needs no adapter: without one nothing runs, so none is added.
    static Adapter* Existing(Object& object) {
        return FindLiveComponent<Adapter>(object.gameObject());
    }
};

// Actions on a transform, through its object's TransformTarget.
using TransformActions = TargetActions<TransformTarget, engine::Transform>;
// Actions on any component, through whatever GameObjectTarget (or subclass) its object has.
using ComponentActions = TargetActions<GameObjectTarget, engine::Component>;
// Actions whose colour is a UI graphic's colour.
using GraphicActions = TargetActions<GraphicTarget, engine::Graphic>;
// Actions whose colour is a renderer's shared material colour.
using RendererActions = TargetActions<RendererTarget, engine::Renderer>;
// Actions whose colour is a sprite renderer's colour.
using SpriteRendererActions = TargetActions<SpriteRendererTarget, engine::SpriteRenderer>;
// Actions whose colour is a kit sprite's colour.
using SpriteActions = TargetActions<Tk2dSpriteTarget, engine::BaseSprite>;

// Actions on a selectable's target graphic, as GraphicActions on that graphic; a selectable
// without a live target graphic raises NullReferenceException.
class SelectableActions {
  public:
    static void RunAction(engine::Selectable& selectable, std::shared_ptr<ActionBase> action,
                          ActionTimeMode timeMode = ActionTimeMode::Default) {
        GraphicActions::RunAction(*selectable.targetGraphic, std::move(action), timeMode);
    }
    static void StopAction(engine::Selectable& selectable, const ActionBase& action) {
        GraphicActions::StopAction(*selectable.targetGraphic, action);
    }
    static void StopActionByTag(engine::Selectable& selectable, int tag) {
        GraphicActions::StopActionByTag(*selectable.targetGraphic, tag);
    }
    static void StopAllActions(engine::Selectable& selectable) {
        GraphicActions::StopAllActions(*selectable.targetGraphic);
    }
};

}  // namespace orvo
