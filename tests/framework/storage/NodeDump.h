/*
 * Writes a JSON tree as one line of text, so that two trees can be compared as strings. Dump
 * recurses through objects and arrays in iteration order and ends at scalars, whose type code is
 * part of the text: an Int32 1 and an Int64 1 give different lines.
 */
#pragma once

#include <cstdio>
#include <string>

#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonValue.h"

namespace orvo {

// A tree as one line with every value's type code: {a:Int32 1,b:[Boolean True]}.
inline std::string Dump(const JsonNode* node) {
    if (!node) return "null";
    if (const JsonObject* object = node->AsObject()) {
        std::string text = "{";
        for (const auto& [key, child] : *object) {
            if (text.size() > 1) text += ",";
            text += key + ":" + Dump(child.get());
        }
        return text + "}";
    }
    if (const JsonArray* array = node->AsArray()) {
        std::string text = "[";
        for (const JsonNodePtr& child : *array) {
            if (text.size() > 1) text += ",";
            text += Dump(child.get());
        }
        return text + "]";
    }
    // Neither an object nor an array, so the node is taken to be a scalar; the cast relies on both
    // checks above.
    const auto& value = static_cast<const JsonValue&>(*node);
    std::string text = std::string(ValueTypeCodeName(value.TypeCode())) + " ";
    if (value.TypeCode() != ValueTypeCode::String) return text + *value.ToString();
    const NullableString content = value.ToString();
    // Written without quotes, so a null string differs from the text 'null'.
    if (!content) return text + "null";
    text += "'";
    for (char c : *content) {
        // The cast matters where char is signed: a byte from 0x80 up would be negative and count
        // as below 0x20. A newline comes out as \x0A, which keeps the dump on one line.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
            text += hex;
        } else {
            text += c;
        }
    }
    return text + "'";
}

}  // namespace orvo
