// Reads any bytes as a shader file through the resource loader. A file over the size cap gives
// null; any other gives a shader whose source is the file's bytes, unchanged.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/render/Shader.h"
#include "engine/resource/Resources.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzTree.h"

using orvo::fuzz::FuzzFolder;
using orvo::fuzz::FuzzTree;

namespace {

constexpr std::size_t kMaxSourceBytes = 1u << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    std::filesystem::create_directories(FuzzFolder::Path() / "shaders");
    engine::Resources::SetAssetsRoot(FuzzFolder::Path().string());
    engine::Resources::SetGeneratedAssetsRoot({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzFolder::Write(FuzzFolder::Path() / "shaders" / "fuzz.glsl", bytes);
    engine::Resources::ClearCache();
    const auto shader = engine::Shader::Find("fuzz");
    if ((shader != nullptr) != (size <= kMaxSourceBytes))
        FuzzTree::Fail("a shader file of " + std::to_string(size) + " bytes was " +
                       (shader != nullptr ? "kept" : "refused"));
    if (shader != nullptr && shader->source() != bytes)
        FuzzTree::Fail("the shader's source is not the file's bytes");
    engine::Resources::ClearCache();
    return 0;
}
