#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// The ears of the scene: 3D sound is heard from this object's position and facing (right is the
// object's +x). With several, the first enabled one hears; with none, 3D sound is heard from
// the origin.
class AudioListener : public Behaviour {
  public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

    // Return the listener that hears, or null.
    static AudioListener* Active();
};

}  // namespace engine
