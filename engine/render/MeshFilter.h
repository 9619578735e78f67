#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class Mesh;

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
  public:
    const std::shared_ptr<Mesh>& sharedMesh() const noexcept { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // The same mesh: a filter's mesh belongs to it alone unless it is handed to another.
    const std::shared_ptr<Mesh>& mesh() const noexcept { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
