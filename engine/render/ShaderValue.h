#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

// A value a shader uniform takes from a material or the globals.
struct ShaderValue {
    enum class Kind : std::uint8_t { Float, Int, Vector, FloatArray, VectorArray, Texture };

    Kind kind = Kind::Float;
    std::array<float, 4> vector{};  // Float and Int in [0], Vector in all four
    std::vector<float> array;       // FloatArray: one per element; VectorArray: four per element
    std::shared_ptr<Texture> texture;
};

}  // namespace engine
