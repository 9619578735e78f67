/*
 * Works out a signed turn per axis at each start and replaces the offset and end that the base
 * start computed.
 */
#include "framework/tween/RotateToAction.h"

#include <cmath>

namespace orvo {

float RotateToAction::Turn(float& startAngle, float destination, RotationDirection direction) {
    // 730 becomes 10 and -730 becomes -10.
    startAngle = startAngle > 0.0f ? std::fmod(startAngle, 360.0f) : std::fmod(startAngle, -360.0f);
    float d = destination - startAngle;
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    // From 350 to 10, d is -340 and folds to 20; Decreasing makes it -340 again, while Increasing
    // and Shortest keep 20.
    switch (direction) {
        case RotationDirection::Decreasing:
            if (d > 0.0f) d -= 360.0f;
            if (d < -360.0f) d += 360.0f;
            break;
        case RotationDirection::Increasing:
            if (d < 0.0f) d += 360.0f;
            if (d > 360.0f) d -= 360.0f;
            break;
        case RotationDirection::Shortest:
            if (d > 180.0f) d -= 360.0f;
            if (d < -180.0f) d += 360.0f;
            break;
    }
    return d;
}

void RotateToAction::StartWithTarget(ActionTarget& target) {
    RotateByAction::StartWithTarget(target);
    offset.x = Turn(start.x, destination.x, direction);
    offset.y = Turn(start.y, destination.y, direction);
    offset.z = Turn(start.z, destination.z, direction);
    // Snaps the end to the destination plus whole turns, free of rounding from the sum: 350 turned
    // by 20 towards 10 lands on 370.
    const auto landing = [](float from, float turn, float to) {
        return to + 360.0f * std::round((from + turn - to) / 360.0f);
    };
    end = {landing(start.x, offset.x, destination.x), landing(start.y, offset.y, destination.y),
           landing(start.z, offset.z, destination.z)};
}

}  // namespace orvo
