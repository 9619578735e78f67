/*
 * Resolves a curve name to a private copy during construction, so a missing library or name fails
 * when the ease is built, not while it runs.
 */
#include "framework/tween/CurveEase.h"

#include <string>

#include "engine/util/Exceptions.h"
#include "framework/tween/EaseCurveLibrary.h"

namespace orvo {

engine::AnimationCurve CurveEase::FindCurve(std::string_view name) {
    // The shared pointer keeps the library alive while the entry found in it is in use.
    const std::shared_ptr<EaseCurveLibrary> library = EaseCurveLibrary::Instance();
    if (!library) {
        throw engine::KeyNotFoundException("CurveEase: no curve library at '" +
                                           std::string(EaseCurveLibrary::kResourcePath) +
                                           "' to find the curve '" + std::string(name) + "' in");
    }
    const NamedCurve* entry = library->Find(name);
    if (entry == nullptr) {
        throw engine::KeyNotFoundException("CurveEase: the curve library has no curve '" +
                                           std::string(name) + "'");
    }
    return entry->Curve();
}

// The base is built first, so a null inner action raises before the curve is looked up.
CurveEase::CurveEase(std::shared_ptr<TimedAction> inner, std::string_view curveName)
    : EaseAction(std::move(inner)), curve_(FindCurve(curveName)) {}

}  // namespace orvo
