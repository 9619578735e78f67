// Returns from main while statics still hold engine objects, the way tools and tests do: the
// resource cache is made before the first object, so plain construction order would tear the
// object registry down first. Under the sanitizers a use after free at exit fails the run.
#include <cstdio>
#include <memory>

#include "engine/core/Object.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"

namespace {

struct Asset : engine::Object {
    Asset() : Object("kept by a static") {}
};

std::shared_ptr<engine::Object>& Kept() {
    static std::shared_ptr<engine::Object> kept;
    return kept;
}

}  // namespace

int main() {
    // Both statics come into being before the first engine object does.
    std::shared_ptr<engine::Object>& kept = Kept();
    const bool found = engine::Shader::Find("Sprites/Default") != nullptr &&
                       engine::SpriteRenderer::SpriteDefaultMaterial() != nullptr;
    kept = std::make_shared<Asset>();
    if (!found) {
        std::fputs("exit probe: the default sprite shader did not load\n", stderr);
        return 1;
    }
    return 0;
}
