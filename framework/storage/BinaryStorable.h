#pragma once

namespace engine {
class BinaryReader;
class BinaryWriter;
}  // namespace engine

namespace orvo {

// An object the file storage saves and loads through a binary writer and reader.
class BinaryStorable {
  public:
    virtual ~BinaryStorable() = default;
    // Write the object's state.
    virtual void Write(engine::BinaryWriter& writer) = 0;
    // Read the object's state; the storage passes -1 as version.
    virtual void Read(engine::BinaryReader& reader, int version) = 0;
};

}  // namespace orvo
