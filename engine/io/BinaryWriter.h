#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace engine {

// Writes little-endian numbers and length-prefixed UTF-8 strings to a byte stream. Stream errors
// surface through the stream's own exception mask.
class BinaryWriter {
  public:
    explicit BinaryWriter(std::ostream& stream) : stream_(stream) {}

    // Write one byte: 1 for true, 0 for false.
    void WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }
    // Write one byte.
    void WriteByte(std::uint8_t value);
    // Write 4 bytes, little-endian.
    void WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }
    void WriteUInt32(std::uint32_t value);
    // Write 8 bytes, little-endian.
    void WriteInt64(std::int64_t value) { WriteUInt64(static_cast<std::uint64_t>(value)); }
    void WriteUInt64(std::uint64_t value);
    // Write an IEEE 754 float or double, little-endian.
    void WriteSingle(float value);
    void WriteDouble(double value);
    // Write an unsigned value 7 bits per byte, least significant group first.
    void Write7BitEncodedInt(std::uint32_t value);
    // Write the byte length (7-bit encoded) and the UTF-8 bytes; longer than 2^31-1:
    // ArgumentException.
    void WriteString(std::string_view text);
    // Write raw bytes.
    void WriteBytes(const void* data, std::size_t count);
    // Flush the stream.
    void Flush() { stream_.flush(); }

  private:
    std::ostream& stream_;
};

}  // namespace engine
