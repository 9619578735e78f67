#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderValue.h"

namespace engine {

class Texture;

// A shader with named values for its uniforms. `_MainTex` is the main texture and `_Color`
// the colour (white until set); a uniform the material leaves unset takes the global.
class Material : public Object {
  public:
    explicit Material(std::shared_ptr<Shader> shader, std::string name = "Material");
    // Copy the shader and every value of another material.
    explicit Material(const Material& source);
    // Return a new material with the shader of that name (null with a logged error when the
    // shader is missing).
    static std::shared_ptr<Material> WithShader(std::string_view shaderName);

    const std::shared_ptr<Shader>& shader() const noexcept { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) {
        SetFloat(Shader::PropertyToID(name), value);
    }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    void SetInt(int id, int value);
    void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
    int GetInt(int id) const;
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    void SetVector(int id, Vector4 value);
    void SetVector(std::string_view name, Vector4 value) {
        SetVector(Shader::PropertyToID(name), value);
    }
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetColor(int id, Color value) { SetVector(id, Vector4(value)); }
    void SetColor(std::string_view name, Color value) {
        SetVector(Shader::PropertyToID(name), Vector4(value));
    }
    Color GetColor(int id) const { return Color(GetVector(id)); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    std::shared_ptr<Texture> GetTexture(int id) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const {
        return HasProperty(Shader::PropertyToID(name));
    }

    // The main texture (`_MainTex`) and colour (`_Color`).
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(std::shared_ptr<Texture> texture) {
        SetTexture(MainTexId(), std::move(texture));
    }
    Color color() const { return GetColor(ColorId()); }
    void SetColor(Color value) { SetColor(ColorId(), value); }

    // Return the value set for the id, or null.
    const ShaderValue* Find(int id) const;
    const std::vector<std::pair<int, ShaderValue>>& values() const noexcept { return values_; }

    static int MainTexId();
    static int ColorId();

  private:
    ShaderValue& Slot(int id, ShaderValue::Kind kind);

    std::shared_ptr<Shader> shader_;
    std::vector<std::pair<int, ShaderValue>> values_;  // few per material: a scan beats a map
};

}  // namespace engine
