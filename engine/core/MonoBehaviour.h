#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineHandle.h"
#include "engine/core/GuiEvent.h"

namespace engine {

class Collider;
class Collider2D;
class Collision2D;

// Base of every game component. Override the messages the component needs; the engine calls
// only the per-frame messages a class overrides (FixedUpdate, Update, LateUpdate, OnGUI).
//
// Order: Awake and OnEnable run inside Instantiate or AddComponent; Start runs before the
// component's first FixedUpdate, Update or LateUpdate. Exceptions thrown out of a message are
// logged and the frame goes on.
class MonoBehaviour : public Behaviour {
  public:
    ~MonoBehaviour() override;

    // Called once, before the first per-frame message, while active and enabled.
    virtual void Start() {}
    // Called every fixed step while active and enabled.
    virtual void FixedUpdate() {}
    // Called every frame while active and enabled.
    virtual void Update() {}
    // Called every frame after Update and the coroutines.
    virtual void LateUpdate() {}
    // Called for each GUI event of the frame, after rendering.
    virtual void OnGUI(const GuiEvent& event) { static_cast<void>(event); }
    // Called on every awake component of an active object when the app is paused or resumed.
    virtual void OnApplicationPause(bool paused) { static_cast<void>(paused); }
    // Called on every awake component of an active object before the app quits.
    virtual void OnApplicationQuit() {}
    // Physics messages; they reach disabled components too.
    virtual void OnTriggerEnter2D(Collider2D& other) { static_cast<void>(other); }
    virtual void OnTriggerStay2D(Collider2D& other) { static_cast<void>(other); }
    virtual void OnTriggerExit2D(Collider2D& other) { static_cast<void>(other); }
    virtual void OnCollisionEnter2D(Collision2D& collision) { static_cast<void>(collision); }
    virtual void OnCollisionStay2D(Collision2D& collision) { static_cast<void>(collision); }
    virtual void OnCollisionExit2D(Collision2D& collision) { static_cast<void>(collision); }
    virtual void OnTriggerEnter(Collider& other) { static_cast<void>(other); }
    virtual void OnTriggerStay(Collider& other) { static_cast<void>(other); }
    virtual void OnTriggerExit(Collider& other) { static_cast<void>(other); }
    // Called when the size of the object's RectTransform changes.
    virtual void OnRectTransformDimensionsChange() {}
    // Called by GameObject::SendMessage with the message's method name.
    virtual void ReceiveMessage(std::string_view method) { static_cast<void>(method); }

    // Coroutines.
    // Run the coroutine up to its first wait and keep it running for this component; it stops
    // when the object is deactivated or destroyed (not when the component is disabled). On an
    // inactive object it logs an error and returns a null handle.
    CoroutineHandle StartCoroutine(Coroutine coroutine);
    // Stop one coroutine; a finished or null handle is ignored.
    void StopCoroutine(CoroutineHandle handle);
    // Stop every coroutine this component started.
    void StopAllCoroutines();

    // Compute which per-frame messages class Self overrides. An override the engine cannot
    // see (private, or overloaded) counts as overridden, which only costs a call.
    template <class Self>
    static constexpr std::uint8_t EngineMessageMask() {
        std::uint8_t mask = kIsMonoBehaviour;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&Self::Start),
                                                  void (MonoBehaviour::*)()>;
                      })
            mask |= kMessageStart;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&Self::FixedUpdate),
                                                  void (MonoBehaviour::*)()>;
                      })
            mask |= kMessageFixedUpdate;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&Self::Update),
                                                  void (MonoBehaviour::*)()>;
                      })
            mask |= kMessageUpdate;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&Self::LateUpdate),
                                                  void (MonoBehaviour::*)()>;
                      })
            mask |= kMessageLateUpdate;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&Self::OnGUI),
                                                  void (MonoBehaviour::*)(const GuiEvent&)>;
                      })
            mask |= kMessageOnGUI;
        return mask;
    }

  protected:
    MonoBehaviour() = default;

  private:
    friend class World;
    friend class PhaseList;

    static constexpr std::uint32_t kNoSlot = 0xffffffffu;
    std::array<std::uint32_t, 4> phaseSlot_{kNoSlot, kNoSlot, kNoSlot, kNoSlot};
    bool started_ = false;
    bool startQueued_ = false;
};

}  // namespace engine
