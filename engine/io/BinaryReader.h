#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace engine {

// Reads little-endian numbers and length-prefixed UTF-8 strings from a byte stream. A stream that
// ends early raises EndOfStreamException; a malformed length raises FormatException.
class BinaryReader {
  public:
    explicit BinaryReader(std::istream& stream) : stream_(stream) {}

    // Read one byte; non-zero is true.
    bool ReadBoolean() { return ReadByte() != 0; }
    // Read one byte.
    std::uint8_t ReadByte();
    // Read 4 bytes, little-endian.
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
    std::uint32_t ReadUInt32();
    // Read 8 bytes, little-endian.
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadUInt64()); }
    std::uint64_t ReadUInt64();
    // Read an IEEE 754 float or double, little-endian.
    float ReadSingle();
    double ReadDouble();
    // Read a 7-bit encoded value of at most 5 bytes that fits 32 bits; FormatException otherwise.
    std::uint32_t Read7BitEncodedInt();
    // Read a 7-bit encoded byte length (at most 2^31-1) and that many bytes. Memory grows only
    // with bytes actually read, so a huge length in damaged data cannot exhaust it.
    std::string ReadString();
    // Read exactly count bytes into data.
    void ReadBytes(void* data, std::size_t count);

  private:
    std::istream& stream_;
};

}  // namespace engine
