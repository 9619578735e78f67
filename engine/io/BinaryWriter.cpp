/*
 * Encodes values into bytes with shifts, lowest byte first on any machine, in the layout
 * BinaryReader decodes. Floats and doubles pass through the integer writers as unchanged bit
 * patterns.
 */
#include "engine/io/BinaryWriter.h"

#include <bit>
#include <limits>

#include "engine/util/Exceptions.h"

namespace engine {

void BinaryWriter::WriteByte(std::uint8_t value) {
    stream_.put(static_cast<char>(value));
}

void BinaryWriter::WriteUInt32(std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    stream_.write(bytes, 4);
}

void BinaryWriter::WriteUInt64(std::uint64_t value) {
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
    stream_.write(bytes, 8);
}

void BinaryWriter::WriteSingle(float value) {
    WriteUInt32(std::bit_cast<std::uint32_t>(value));
}

void BinaryWriter::WriteDouble(double value) {
    WriteUInt64(std::bit_cast<std::uint64_t>(value));
}

void BinaryWriter::Write7BitEncodedInt(std::uint32_t value) {
    // Five groups of 7 bits hold 35 bits, enough for any 32-bit value.
    char bytes[5];
    int count = 0;
    // The top bit marks that more bytes follow: 300 gives 0xAC (44 with the mark), then 0x02.
    // Values below 0x80, zero included, skip the loop and take one byte.
    while (value >= 0x80) {
        bytes[count++] = static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    bytes[count++] = static_cast<char>(value);
    stream_.write(bytes, count);
}

void BinaryWriter::WriteString(std::string_view text) {
    // Checked before anything is written, so a rejected string leaves the stream untouched. The
    // size counts bytes, not characters.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ArgumentException("BinaryWriter::WriteString: " + std::to_string(text.size()) +
                                " bytes is longer than a string can be");
    }
    Write7BitEncodedInt(static_cast<std::uint32_t>(text.size()));
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void BinaryWriter::WriteBytes(const void* data, std::size_t count) {
    stream_.write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
}

}  // namespace engine
