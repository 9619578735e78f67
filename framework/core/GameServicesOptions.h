#pragma once

namespace orvo {

// Options of the game-services (Game Center) service.
class GameServicesOptions {
  public:
    virtual ~GameServicesOptions() = default;

    // Return whether these options apply on the running platform.
    virtual bool IsSupported() const { return false; }

    // Match records by id ignoring a group prefix ("Enable support for GameCenter Groups").
    bool supportGameCenterGroups = false;
};

}  // namespace orvo
