#include "engine/anim/AnimationCurveAsset.h"

#include <memory>

#include "engine/resource/AssetFile.h"
#include "engine/resource/Resources.h"

namespace engine {

void AnimationCurveAsset::RegisterLoaders() {
    Resources::RegisterFileLoader("curve", [](const std::string& filePath,
                                              const std::string& name) {
        std::shared_ptr<Object> asset;
        // A parse error propagates to Resources, which logs it and gives null.
        if (const auto text = AssetFile::ReadText(filePath, 256 * 1024))
            asset = std::make_shared<AnimationCurveAsset>(name, AnimationCurve::Parse(*text, name));
        return asset;
    });
}

}  // namespace engine
