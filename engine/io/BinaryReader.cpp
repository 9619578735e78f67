/*
 * Decodes binary values by reading raw bytes and assembling them with shifts, so the result does
 * not depend on the machine's byte order. Reads go through ReadBytes, the one place that detects a
 * short stream. ReadString first takes a 7-bit encoded length and then fetches the text in chunks.
 */
#include "engine/io/BinaryReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

constexpr std::size_t kStringChunk = 64 * 1024;

}  // namespace

void BinaryReader::ReadBytes(void* data, std::size_t count) {
    stream_.read(static_cast<char*>(data), static_cast<std::streamsize>(count));
    // gcount holds what the last read delivered: 1 byte out of 4 reports 3 missing. The bytes that
    // did arrive are already in data when this throws.
    if (static_cast<std::size_t>(stream_.gcount()) != count) {
        throw EndOfStreamException(
            "BinaryReader: the stream ended " +
            std::to_string(count - static_cast<std::size_t>(stream_.gcount())) +
            " bytes before the value did");
    }
}

std::uint8_t BinaryReader::ReadByte() {
    unsigned char byte;
    ReadBytes(&byte, 1);
    return byte;
}

std::uint32_t BinaryReader::ReadUInt32() {
    unsigned char b[4];
    ReadBytes(b, 4);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint64_t BinaryReader::ReadUInt64() {
    unsigned char b[8];
    ReadBytes(b, 8);
    std::uint64_t value = 0;
    // Starts at the last byte because it is the most significant; each step moves the earlier ones
    // up by 8 bits.
    for (int i = 7; i >= 0; --i)
        value = value << 8 | b[i];
    return value;
}

float BinaryReader::ReadSingle() {
    return std::bit_cast<float>(ReadUInt32());
}

double BinaryReader::ReadDouble() {
    return std::bit_cast<double>(ReadUInt64());
}

std::uint32_t BinaryReader::Read7BitEncodedInt() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t byte = ReadByte();
        // The fifth byte may carry only the top 4 bits of a 32-bit value.
        if (shift == 28 && byte > 0x0F) {
            throw FormatException("BinaryReader: a 7-bit encoded int does not fit 32 bits");
        }
        // Each byte adds 7 bits, lowest group first: 0xAC 0x02 gives 44, then 2 << 7 = 256,
        // together 300. A clear top bit ends the value.
        value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return value;
    }
    throw FormatException("BinaryReader: a 7-bit encoded int is longer than 5 bytes");
}

std::string BinaryReader::ReadString() {
    const std::uint32_t length = Read7BitEncodedInt();
    if (length > 0x7FFFFFFFu) {
        throw FormatException("BinaryReader: string length " + std::to_string(length) +
                              " is negative as a 32-bit int");
    }
    std::string text;
    std::size_t remaining = length;
    while (remaining > 0) {
        // A length of 100000 is read as 65536 and then 34464 bytes; the string grows only after
        // the previous chunk has arrived.
        const std::size_t chunk = std::min(remaining, kStringChunk);
        const std::size_t start = text.size();
        text.resize(start + chunk);
        ReadBytes(text.data() + start, chunk);
        remaining -= chunk;
    }
    return text;
}

}  // namespace engine
