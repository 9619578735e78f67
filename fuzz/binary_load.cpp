// Loads any bytes through FileStorage's binary load from a real folder. The first byte says which
// copies exist (bit 0: main, bit 1: backup), the second where the copies split, the third how many
// values (up to 16) the object reads and the next that many bytes which kind each is; the rest are
// the copies. The load must give what a binary reader reads from the first copy that reads, or
// nothing when none does; what it gives saves and loads back as the same values.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/BinaryReader.h"
#include "engine/io/BinaryWriter.h"
#include "engine/util/Exceptions.h"
#include "framework/storage/BinaryStorable.h"
#include "framework/storage/FileStorage.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzTree.h"

using orvo::FileStorage;
using orvo::fuzz::FuzzFolder;
using orvo::fuzz::FuzzTree;

namespace {

// Compares what FileStorage loads from disk into a Record with what ReadDirectly gets from the
// same bytes in memory. Both sides decode through Record::Read with the same schema, so a
// difference points to how the storage picks or handles the copies, not to the decoding. When they
// agree, Record::Write saves the values and a second Record loads them again. The schema comes
// from the input and has to be the same for all these reads, because Read takes the kinds from it
// and not from the stream.
const std::string kName = "fuzz.bin";

// Count has to stay last: it is the divisor that turns an input byte into a kind, 11 here. A new
// kind goes before it and needs its own case in both Read and Write, where the default branch
// handles Bytes.
enum class Kind : std::uint8_t {
    Boolean,
    Byte,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    Packed,
    String,
    Bytes,
    Count
};

// A kind fills either bits or bytes and leaves the other at its default, so comparing all members
// is right for both sorts.
struct Value {
    Kind kind;
    std::uint64_t bits = 0;  // numbers, floating point ones bit for bit
    std::string bytes;       // strings and raw bytes

    // Because numbers are held as bit patterns, a NaN that comes back with the same bits is equal
    // and 0.0 differs from -0.0; comparing floats would give the opposite in both cases.
    bool operator==(const Value&) const = default;
};

// Reads and writes the values of its schema, in order.
class Record : public orvo::BinaryStorable {
  public:
    explicit Record(std::vector<Kind> schema) : schema_(std::move(schema)) {}

    void Read(engine::BinaryReader& reader, int) override {
        // If the same object is read again after a failed attempt, values of the first attempt
        // would otherwise stay in front of the new ones.
        values.clear();
        for (const Kind kind : schema_) {
            Value value{kind, 0, {}};
            switch (kind) {
                case Kind::Boolean:
                    value.bits = reader.ReadBoolean();
                    break;
                case Kind::Byte:
                    value.bits = reader.ReadByte();
                    break;
                case Kind::Int32:
                    // The cast to 32 bits first prevents sign extension: -1 is kept as 0xFFFFFFFF,
                    // and the cast in Write turns that back into -1.
                    value.bits = static_cast<std::uint32_t>(reader.ReadInt32());
                    break;
                case Kind::UInt32:
                    value.bits = reader.ReadUInt32();
                    break;
                case Kind::Int64:
                    value.bits = static_cast<std::uint64_t>(reader.ReadInt64());
                    break;
                case Kind::UInt64:
                    value.bits = reader.ReadUInt64();
                    break;
                case Kind::Single:
                    value.bits = std::bit_cast<std::uint32_t>(reader.ReadSingle());
                    break;
                case Kind::Double:
                    value.bits = std::bit_cast<std::uint64_t>(reader.ReadDouble());
                    break;
                case Kind::Packed:
                    value.bits = reader.Read7BitEncodedInt();
                    break;
                case Kind::String:
                    value.bytes = reader.ReadString();
                    break;
                default:
                    // ReadBytes fills memory the caller provides, so the string must have its full
                    // size first. The 16 is fixed here; Write takes the length from the stored
                    // string.
                    value.bytes.resize(16);
                    reader.ReadBytes(value.bytes.data(), value.bytes.size());
            }
            // A value is added only after it was read in full. When the reader throws, the values
            // before that point remain, so the list counts only after a Read that returned.
            values.push_back(std::move(value));
        }
    }

    // The kinds come from the values, not from the schema, so a Record that has read nothing
    // writes nothing.
    void Write(engine::BinaryWriter& writer) override {
        for (const Value& value : values) {
            switch (value.kind) {
                case Kind::Boolean:
                    writer.WriteBoolean(value.bits != 0);
                    break;
                case Kind::Byte:
                    writer.WriteByte(static_cast<std::uint8_t>(value.bits));
                    break;
                case Kind::Int32:
                    writer.WriteInt32(static_cast<std::int32_t>(value.bits));
                    break;
                case Kind::UInt32:
                    writer.WriteUInt32(static_cast<std::uint32_t>(value.bits));
                    break;
                case Kind::Int64:
                    writer.WriteInt64(static_cast<std::int64_t>(value.bits));
                    break;
                case Kind::UInt64:
                    writer.WriteUInt64(value.bits);
                    break;
                case Kind::Single:
                    // bit_cast needs types of equal size, so the stored 64 bits are narrowed
                    // first; Read left the upper half zero.
                    writer.WriteSingle(
                        std::bit_cast<float>(static_cast<std::uint32_t>(value.bits)));
                    break;
                case Kind::Double:
                    writer.WriteDouble(std::bit_cast<double>(value.bits));
                    break;
                case Kind::Packed:
                    writer.Write7BitEncodedInt(static_cast<std::uint32_t>(value.bits));
                    break;
                case Kind::String:
                    writer.WriteString(value.bytes);
                    break;
                default:
                    writer.WriteBytes(value.bytes.data(), value.bytes.size());
            }
        }
    }

    std::vector<Value> values;

  private:
    std::vector<Kind> schema_;
};

// What a binary reader reads from the bytes; nothing when it refuses them as it promises to.
std::optional<std::vector<Value>> ReadDirectly(const std::vector<Kind>& schema,
                                               std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    engine::BinaryReader reader(in);
    Record record(schema);
    try {
        // Record::Read ignores its second argument, so the -1 has no effect on the result.
        record.Read(reader, -1);
    } catch (const engine::EndOfStreamException&) {
        return std::nullopt;
    } catch (const engine::FormatException&) {
        return std::nullopt;
    }
    // Bytes after the last value are not looked at. An empty schema therefore accepts any copy,
    // even an empty one, and gives an empty list, which is not the same as nullopt.
    return record.values;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    FuzzFolder::UseAsDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const bool hasMain = (data[0] & 1) != 0;
    const bool hasBackup = (data[0] & 2) != 0;
    // The modulo gives 0 to 16, and the minimum keeps the kind bytes inside the input: 40 asks for
    // 40 % 17 = 6 kinds, but an input of 7 bytes has only 4 left.
    const std::size_t count = std::min<std::size_t>(data[2] % 17, size - 3);
    std::vector<Kind> schema;
    for (std::size_t i = 0; i < count; ++i)
        schema.push_back(static_cast<Kind>(data[3 + i] % static_cast<std::uint8_t>(Kind::Count)));
    const std::string_view rest(reinterpret_cast<const char*>(data + 3 + count), size - 3 - count);
    // The second byte is a fraction of 255: with 100 bytes left, 51 gives 100 * 51 / 255 = 20 for
    // the main copy and 80 for the backup. 0 leaves the main copy empty and 255 the backup. The
    // result is at most rest.size(), so substr does not throw.
    const std::size_t split = rest.size() * data[1] / 255;
    const std::string_view mainBytes = rest.substr(0, split);
    const std::string_view backupBytes = rest.substr(split);

    FuzzFolder::LayCopies(kName, hasMain, mainBytes, hasBackup, backupBytes);

    std::optional<std::vector<Value>> expected;
    if (hasMain) expected = ReadDirectly(schema, mainBytes);
    // A main copy that reads wins even when its list is empty; the backup counts only when the
    // main copy is absent or refused.
    if (!expected && hasBackup) expected = ReadDirectly(schema, backupBytes);

    Record loaded(schema);
    const bool ok = FileStorage::LoadBinary(kName, loaded);
    // With neither copy on disk the load must still report success. Failure is right only when a
    // copy exists and none reads.
    if (ok != (expected.has_value() || (!hasMain && !hasBackup)))
        FuzzTree::Fail("the load reported " + std::string(ok ? "success" : "failure"));
    if (!expected) return 0;
    if (loaded.values != *expected) FuzzTree::Fail("the load and a direct read differ");

    FuzzTree::Must("saving what was loaded", [&] { FileStorage::SaveBinary(kName, &loaded); });
    // A new object makes sure that values left from the first load cannot pass for reloaded ones.
    Record reloaded(schema);
    if (!FileStorage::LoadBinary(kName, reloaded) || reloaded.values != loaded.values)
        FuzzTree::Fail("saved and loaded, the values differ");
    return 0;
}
