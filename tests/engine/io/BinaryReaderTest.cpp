/*
 * Checks the binary format byte by byte on the writing side, then by a round trip, then with
 * damaged input on the reading side. Writer and reader work on standard streams, and strings carry
 * their byte length in front as a 7-bit encoded number, which is where most of the damage is
 * placed.
 */
#include "engine/io/BinaryReader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/io/BinaryWriter.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Appends byte by byte, so zero bytes are kept; a string built from a plain C literal would stop
// at the first one.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (int b : bytes)
        text += static_cast<char>(b);
    return text;
}

TEST(BinaryWriterTest, WritesLittleEndianNumbersAndLengthPrefixedStrings) {
    std::ostringstream out;
    BinaryWriter writer(out);
    writer.WriteInt32(300);
    writer.WriteInt64(-2);
    writer.WriteBoolean(true);
    writer.WriteString(std::string(200, 'a'));
    const std::string bytes = out.str();
    // 300 is 0x012C, so the low byte 2C comes first.
    EXPECT_EQ(bytes.substr(0, 4), Bytes({0x2C, 0x01, 0x00, 0x00}));
    EXPECT_EQ(bytes.substr(4, 8), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes.substr(12, 1), Bytes({0x01}));
    // 200 does not fit in 7 bits: the low seven, 0x48, go out with the continue bit 0x80 as C8,
    // then 200 >> 7 = 1 follows. The offsets add up to 4 + 8 + 1 + 2 = 15 bytes before the text.
    EXPECT_EQ(bytes.substr(13, 2), Bytes({0xC8, 0x01}));
    EXPECT_EQ(bytes.size(), 15u + 200u);
}

TEST(BinaryReaderTest, ReadsBackWhatTheWriterWrote) {
    std::stringstream stream;
    BinaryWriter writer(stream);
    writer.WriteUInt32(0xDEADBEEF);
    writer.WriteUInt64(0x0123456789ABCDEFull);
    writer.WriteSingle(-1.5f);
    writer.WriteDouble(0.1);
    writer.WriteString("héllo");
    writer.WriteString("");
    writer.Write7BitEncodedInt(0xFFFFFFFFu);

    BinaryReader reader(stream);
    EXPECT_EQ(reader.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(reader.ReadUInt64(), 0x0123456789ABCDEFull);
    EXPECT_EQ(reader.ReadSingle(), -1.5f);
    EXPECT_EQ(reader.ReadDouble(), 0.1);
    EXPECT_EQ(reader.ReadString(), "héllo");
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_EQ(reader.Read7BitEncodedInt(), 0xFFFFFFFFu);
    // Fails only if the reads above used up exactly what was written.
    EXPECT_THROW(reader.ReadByte(), EndOfStreamException);
}

TEST(BinaryReaderTest, DamagedLengthsFailCleanly) {
    struct Case {
        const char* label;
        std::string bytes;
        bool endOfStream;  // else a format error
    };
    // The fifth byte is shifted by 28 bits: 0x08 gives 2^31, too big for a length, while 0x07
    // completes 2^31-1, a valid length that the stream can't fill. That decides between a format
    // error and an end of stream.
    const Case cases[] = {
        {"length 2^31 with three bytes behind it",
         Bytes({0x80, 0x80, 0x80, 0x80, 0x08, 'a', 'b', 'c'}), false},
        {"length 2^31-1 with three bytes behind it",
         Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 'b', 'c'}), true},
        {"six length bytes", Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), false},
        {"fifth byte beyond 32 bits", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x1F}), false},
        {"length without bytes", Bytes({0x0A}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::istringstream in(c.bytes);
        BinaryReader reader(in);
        if (c.endOfStream) {
            EXPECT_THROW(reader.ReadString(), EndOfStreamException);
        } else {
            EXPECT_THROW(reader.ReadString(), FormatException);
        }
    }
    // Two of the four bytes are there; a partial number must throw, not come back half filled.
    std::istringstream cut(Bytes({0x05, 0x00}));
    EXPECT_THROW(BinaryReader(cut).ReadInt32(), EndOfStreamException);
}

}  // namespace
}  // namespace engine
