/*
 * Loads GLSL sources through Resources and keeps two process-wide tables: property names with
 * their ids, and global uniform values keyed by those ids. The overloads that take a name get its
 * id from PropertyToID and then call the id versions here. Setters create or overwrite the entry
 * for an id, and the getters read it back through GetGlobal. The tables take no lock, so a call
 * that changes one must not overlap with other calls that use it.
 */
#include "engine/render/Shader.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/render/GraphicsDevice.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

// Shader files are small; anything larger is not one.
constexpr std::size_t kMaxSourceBytes = 1u << 20;

// The two members mirror each other: the id stored for a name is that name's index in the deque.
// Entries are not removed, so an id stays good for the life of the process.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;  // by id; a deque keeps references stable as it grows
};

// A function-local static is built on first use, so the table also works when called from another
// file's static initialiser.
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

std::unordered_map<int, ShaderValue>& Globals() {
    static std::unordered_map<int, ShaderValue> globals;
    return globals;
}

std::shared_ptr<Object> LoadShaderFile(const std::string& filePath, const std::string& name) {
    // The size is checked before anything is read and no more than it is read, so an oversized
    // file costs nothing.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(filePath, error);
    // Exactly 1048576 bytes still passes. When file_size fails its result is the largest
    // uintmax_t, so the error is tested before the size means anything.
    if (!error && size > kMaxSourceBytes) {
        Debug::LogError("Shader file '" + filePath + "' is larger than 1 MiB");
        return nullptr;
    }
    std::ifstream in(filePath, std::ios::binary);
    // The error case makes an empty string instead of asking for that largest value as a length.
    // Below, read fails if the file has shrunk since it was measured, and peek finds a further
    // byte if it has grown.
    std::string source(error ? 0 : static_cast<std::size_t>(size), '\0');
    // A file that changed size while it was read is refused like an unreadable one.
    if (error || !in.read(source.data(), static_cast<std::streamsize>(source.size())) ||
        in.peek() != std::ifstream::traits_type::eof()) {
        Debug::LogError("Shader file '" + filePath + "' cannot be read");
        return nullptr;
    }
    return std::make_shared<Shader>(name, std::move(source));
}

// Creates the entry on first use and changes nothing but the kind; the caller fills in the
// matching field. The other fields keep what an earlier setter of another kind left there, so
// readers must go by kind.
ShaderValue& Global(int id, ShaderValue::Kind kind) {
    ShaderValue& value = Globals()[id];
    value.kind = kind;
    return value;
}

}  // namespace

Shader::Shader(std::string name, std::string source)
    : Object(std::move(name)), source_(std::move(source)) {}

// The release goes to whichever device is current when the shader is destroyed.
Shader::~Shader() {
    GraphicsDevice::Current().Release(gpu_, GpuKind::Program);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    static std::once_flag registered;
    // The loader must be in place before the first Load, since Resources turns a file whose
    // extension has no loader into a TextAsset, not a Shader. The name "Sprites/Default" becomes
    // the resource path "shaders/Sprites/Default".
    std::call_once(registered, [] { Resources::RegisterFileLoader("glsl", LoadShaderFile); });
    auto shader = Resources::Load<Shader>("shaders/" + std::string(name));
    if (!shader) Debug::LogError("Shader '" + std::string(name) + "' not found");
    return shader;
}

int Shader::PropertyToID(std::string_view name) {
    PropertyNames& table = Names();
    const auto found = table.ids.find(std::string(name));
    if (found != table.ids.end()) return found->second;
    // The count before the insert is the new id, so ids run 0, 1, 2 and so on without gaps, which
    // is what lets IdToName use them as an index.
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

// The returned reference stays valid while more names are added; an unknown id gives a reference
// to a static empty string.
const std::string& Shader::IdToName(int id) {
    static const std::string none;
    const PropertyNames& table = Names();
    if (id < 0 || static_cast<std::size_t>(id) >= table.names.size()) return none;
    return table.names[static_cast<std::size_t>(id)];
}

void Shader::SetGlobalFloat(int id, float value) {
    Global(id, ShaderValue::Kind::Float).vector = {value, 0.0f, 0.0f, 0.0f};
}

// The value is kept as a float, which is exact for whole numbers up to 16777216; 16777217 would be
// stored as 16777216.
void Shader::SetGlobalInt(int id, int value) {
    Global(id, ShaderValue::Kind::Int).vector = {static_cast<float>(value), 0.0f, 0.0f, 0.0f};
}

void Shader::SetGlobalVector(int id, Vector4 value) {
    Global(id, ShaderValue::Kind::Vector).vector = {value.x, value.y, value.z, value.w};
}

void Shader::SetGlobalFloatArray(int id, std::span<const float> values) {
    Global(id, ShaderValue::Kind::FloatArray).array.assign(values.begin(), values.end());
}

// Flattens the vectors so that vector i starts at index 4 * i: three vectors give 12 floats. clear
// keeps the capacity, so setting the same length again allocates nothing.
void Shader::SetGlobalVectorArray(int id, std::span<const Vector4> values) {
    std::vector<float>& array = Global(id, ShaderValue::Kind::VectorArray).array;
    array.clear();
    array.reserve(values.size() * 4);
    for (const Vector4& v : values)
        array.insert(array.end(), {v.x, v.y, v.z, v.w});
}

void Shader::SetGlobalTexture(int id, std::shared_ptr<Texture> texture) {
    Global(id, ShaderValue::Kind::Texture).texture = std::move(texture);
}

// The pointer survives later insertions, because unordered_map does not move its elements, but
// ClearGlobals ends its life.
const ShaderValue* Shader::GetGlobal(int id) {
    const auto found = Globals().find(id);
    return found != Globals().end() ? &found->second : nullptr;
}

// The kind is not checked: for a Vector global this gives x, and for an unknown id 0.
float Shader::GetGlobalFloat(int id) {
    const ShaderValue* value = GetGlobal(id);
    return value != nullptr ? value->vector[0] : 0.0f;
}

Vector4 Shader::GetGlobalVector(int id) {
    const ShaderValue* value = GetGlobal(id);
    if (value == nullptr) return {};
    return {value->vector[0], value->vector[1], value->vector[2], value->vector[3]};
}

// Only the values go. The name table stays, so ids that callers have stored keep their meaning.
void Shader::ClearGlobals() {
    Globals().clear();
}

}  // namespace engine
