#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/GpuResource.h"
#include "engine/render/ShaderValue.h"

namespace engine {

class Texture;

// A GLSL program from a file in assets/shaders/: one source with a vertex part inside
// `#ifdef VERTEX` and a fragment part inside `#ifdef FRAGMENT`; the device puts the version
// line and the define in front. Vertex inputs are at locations 0 (position), 1 (uv) and
// 2 (colour); the renderer sets `_ViewProjection` and `_ObjectToWorld`, the rest come from the
// material and then from the globals.
class Shader : public Object {
  public:
    Shader(std::string name, std::string source);
    ~Shader() override;

    // Return the shader at assets/shaders/<name>.glsl (name like "Sprites/Default"), or null
    // with a logged error.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Return the id of a property name; the same name always gives the same id.
    static int PropertyToID(std::string_view name);
    // Return the name an id was made for ("" for an unknown id).
    static const std::string& IdToName(int id);

    // Globals: values every program that declares a uniform of the name sees, unless its
    // material sets one itself.
    static void SetGlobalFloat(int id, float value);
    static void SetGlobalFloat(std::string_view name, float value) {
        SetGlobalFloat(PropertyToID(name), value);
    }
    static void SetGlobalInt(int id, int value);
    static void SetGlobalInt(std::string_view name, int value) {
        SetGlobalInt(PropertyToID(name), value);
    }
    static void SetGlobalVector(int id, Vector4 value);
    static void SetGlobalVector(std::string_view name, Vector4 value) {
        SetGlobalVector(PropertyToID(name), value);
    }
    static void SetGlobalColor(int id, Color value) { SetGlobalVector(id, Vector4(value)); }
    static void SetGlobalColor(std::string_view name, Color value) {
        SetGlobalVector(PropertyToID(name), Vector4(value));
    }
    // Arrays: elements past the declared uniform's length are not seen; missing ones are 0.
    static void SetGlobalFloatArray(int id, std::span<const float> values);
    static void SetGlobalFloatArray(std::string_view name, std::span<const float> values) {
        SetGlobalFloatArray(PropertyToID(name), values);
    }
    static void SetGlobalVectorArray(int id, std::span<const Vector4> values);
    static void SetGlobalVectorArray(std::string_view name, std::span<const Vector4> values) {
        SetGlobalVectorArray(PropertyToID(name), values);
    }
    static void SetGlobalTexture(int id, std::shared_ptr<Texture> texture);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetGlobalTexture(PropertyToID(name), std::move(texture));
    }
    // Return the global of the id, or null.
    static const ShaderValue* GetGlobal(int id);
    static float GetGlobalFloat(int id);
    static Vector4 GetGlobalVector(int id);
    // Forget every global (a new runtime starts without them).
    static void ClearGlobals();

    const std::string& source() const noexcept { return source_; }
    GpuResource& gpu() const noexcept { return gpu_; }

  private:
    std::string source_;
    mutable GpuResource gpu_;
};

}  // namespace engine
