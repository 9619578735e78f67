#pragma once

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/util/Debug.h"
#include "engine/util/Utf8.h"
#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonValue.h"

namespace orvo::fuzz {

// What every target checks of a tree it read, beyond "no crash": the strings are valid UTF-8
// and a tree written and read back is the same tree. A broken check aborts, which libFuzzer
// reports as a crash with the input that caused it.
class FuzzTree {
  public:
    // Drop the engine's log: readers log every refused input, and the output slows a run.
    static void SilenceLog() {
        engine::Debug::SetSink([](const engine::LogEntry&) {});
    }

    [[noreturn]] static void Fail(const std::string& what) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
        std::abort();
    }

    // Run a step that must succeed on a tree the reader gave (a write, or a read of what was
    // written); abort with its error when it raises.
    template <class Step>
    static auto Must(const std::string& what, Step step) -> decltype(step()) {
        try {
            return step();
        } catch (const std::exception& error) {
            Fail(what + " raised: " + error.what());
        }
    }

    // Abort unless every key and string value below node is valid UTF-8.
    static void CheckUtf8(const JsonNode* node, const std::string& path = "$") {
        if (node == nullptr) return;
        if (const JsonObject* object = node->AsObject()) {
            for (const auto& [key, child] : *object) {
                if (!engine::Utf8::IsValid(key)) Fail("invalid UTF-8 in a key at " + path);
                CheckUtf8(child.get(), path + "." + Printable(key));
            }
            return;
        }
        if (const JsonArray* array = node->AsArray()) {
            int index = 0;
            for (const JsonNodePtr& child : *array)
                CheckUtf8(child.get(), path + "[" + std::to_string(index++) + "]");
            return;
        }
        const auto& value = static_cast<const JsonValue&>(*node);
        if (value.TypeCode() != ValueTypeCode::String || value.IsNullString()) return;
        const std::string text = *value.ToString();
        if (!engine::Utf8::IsValid(text))
            Fail("invalid UTF-8 in the string '" + Printable(text) + "' at " + path);
    }

    // How values of two trees must match. Exact: the same type code and value (floating-point
    // values bit for bit; any NaN matches any NaN). AsText: numbers only need the same text in
    // the general format, since JSON text keeps 7 digits of a Single and 15 of a Double and types
    // a number by how it reads (1.0 becomes the Single 1, written "1", read back as the Int32 1).
    enum class Match { Exact, AsText };

    // Abort unless the trees have the same shape, keys in the same order, and matching values.
    static void CheckSame(const JsonNode* read, const JsonNode* reread, const std::string& what,
                          Match match = Match::Exact, const std::string& path = "$") {
        if ((read == nullptr) != (reread == nullptr)) Fail(what + ": null differs at " + path);
        if (read == nullptr) return;
        if (read->Type() != reread->Type()) {
            Fail(what + ": a " + NodeTypeName(read->Type()) + " node became a " +
                 NodeTypeName(reread->Type()) + " node at " + path);
        }
        if (const JsonObject* object = read->AsObject()) {
            const JsonObject& other = reread->ToObject();
            if (object->Count() != other.Count()) Fail(what + ": entry count differs at " + path);
            auto it = other.begin();
            for (const auto& [key, child] : *object) {
                if (key != it->first) Fail(what + ": key differs at " + path);
                CheckSame(child.get(), it->second.get(), what, match, path + "." + Printable(key));
                ++it;
            }
            return;
        }
        if (const JsonArray* array = read->AsArray()) {
            const JsonArray& other = reread->ToArray();
            if (array->Count() != other.Count()) Fail(what + ": element count differs at " + path);
            for (int i = 0; i < array->Count(); ++i)
                CheckSame(array->At(i).get(), other.At(i).get(), what, match,
                          path + "[" + std::to_string(i) + "]");
            return;
        }
        const auto& a = static_cast<const JsonValue&>(*read);
        const auto& b = static_cast<const JsonValue&>(*reread);
        if (match == Match::AsText && a.Type() == NodeType::Number) {
            if (a.ToString() != b.ToString()) {
                Fail(what + ": the number " + *a.ToString() + " became " + *b.ToString() + " at " +
                     path);
            }
            return;
        }
        if (a.TypeCode() != b.TypeCode()) {
            Fail(what + ": type code " + ValueTypeCodeName(a.TypeCode()) + " became " +
                 ValueTypeCodeName(b.TypeCode()) + " at " + path);
        }
        if (!SameValue(a, b)) {
            Fail(what + ": value '" + Printable(a.ToString().value_or("null")) + "' became '" +
                 Printable(b.ToString().value_or("null")) + "' at " + path);
        }
    }

  private:
    static bool SameValue(const JsonValue& a, const JsonValue& b) {
        switch (a.TypeCode()) {
            case ValueTypeCode::Boolean:
                return a.ToBool() == b.ToBool();
            case ValueTypeCode::Int32:
            case ValueTypeCode::Int64:
                return a.ToLong() == b.ToLong();
            case ValueTypeCode::UInt32:
            case ValueTypeCode::UInt64:
                return a.ToULong() == b.ToULong();
            case ValueTypeCode::Single: {
                const float x = a.ToFloat(), y = b.ToFloat();
                return (std::isnan(x) && std::isnan(y)) ||
                       std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
            }
            case ValueTypeCode::Double: {
                const double x = a.ToDouble(), y = b.ToDouble();
                return (std::isnan(x) && std::isnan(y)) ||
                       std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
            }
            case ValueTypeCode::String:
                return a.IsNullString() == b.IsNullString() && a.ToString() == b.ToString();
            case ValueTypeCode::Empty:
                return true;
        }
        return false;
    }

    // The text with control and non-ASCII bytes as \xNN, cut short for the report.
    static std::string Printable(const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size() && i < 200; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x20 || c >= 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
        if (text.size() > 200) out += "...";
        return out;
    }
};

}  // namespace orvo::fuzz
