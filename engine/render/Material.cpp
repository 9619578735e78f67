/*
 * Stores a material's shader and its property values, keyed by integer ids. The setters go through
 * Slot, which finds or adds an entry, and the getters through Find, which GlGraphicsDevice also
 * calls for each uniform it sets.
 */
#include "engine/render/Material.h"

#include <utility>

namespace engine {

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : Object(std::move(name)), shader_(std::move(shader)) {
    SetColor(Color::white);
}

// The copy gets its own value list but shares the shader, so changing a property on one leaves the
// other alone.
Material::Material(const Material& source)
    : Object(source.name()), shader_(source.shader_), values_(source.values_) {}

std::shared_ptr<Material> Material::WithShader(std::string_view shaderName) {
    auto shader = Shader::Find(shaderName);
    if (!shader) return nullptr;
    return std::make_shared<Material>(std::move(shader), std::string(shaderName));
}

int Material::MainTexId() {
    // The id is looked up on the first call and kept, so the draw loop can compare it cheaply.
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

// A linear search; null means this material does not set the property, and drawing then tries the
// global values.
const ShaderValue* Material::Find(int id) const {
    for (const auto& [key, value] : values_) {
        if (key == id) return &value;
    }
    return nullptr;
}

// Reuses the entry for an id, so each id occurs once. Use the reference at once, as adding another
// entry may move it.
ShaderValue& Material::Slot(int id, ShaderValue::Kind kind) {
    for (auto& [key, value] : values_) {
        if (key == id) {
            value.kind = kind;
            return value;
        }
    }
    values_.emplace_back(id, ShaderValue{});
    values_.back().second.kind = kind;
    return values_.back().second;
}

void Material::SetFloat(int id, float value) {
    Slot(id, ShaderValue::Kind::Float).vector = {value, 0.0f, 0.0f, 0.0f};
}

float Material::GetFloat(int id) const {
    const ShaderValue* value = Find(id);
    return value != nullptr ? value->vector[0] : 0.0f;
}

void Material::SetInt(int id, int value) {
    // Kept as a float, so whole numbers are exact up to 16777216.
    Slot(id, ShaderValue::Kind::Int).vector = {static_cast<float>(value), 0.0f, 0.0f, 0.0f};
}

int Material::GetInt(int id) const {
    const ShaderValue* value = Find(id);
    return value != nullptr ? static_cast<int>(value->vector[0]) : 0;
}

void Material::SetVector(int id, Vector4 value) {
    Slot(id, ShaderValue::Kind::Vector).vector = {value.x, value.y, value.z, value.w};
}

Vector4 Material::GetVector(int id) const {
    const ShaderValue* value = Find(id);
    if (value == nullptr) return {};
    return {value->vector[0], value->vector[1], value->vector[2], value->vector[3]};
}

void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    Slot(id, ShaderValue::Kind::Texture).texture = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const ShaderValue* value = Find(id);
    return value != nullptr ? value->texture : nullptr;
}

}  // namespace engine
