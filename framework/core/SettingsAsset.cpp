/*
 * Loads one settings asset on demand, keeps it in a static pointer shared by the load and clear
 * calls, and gives assets an id and a creation time.
 */
#include "framework/core/SettingsAsset.h"

#include <array>
#include <cstdio>
#include <random>

#include "engine/resource/Resources.h"
#include "engine/util/DateTime.h"
#include "engine/util/Exceptions.h"

namespace orvo {

namespace {

// Returned by reference so that Instance and ClearCachedInstance change the same pointer.
std::shared_ptr<SettingsAsset>& Cached() {
    static std::shared_ptr<SettingsAsset> cached;
    return cached;
}

// A random (version 4) GUID in its usual 8-4-4-4-12 lower-case form.
std::string NewGuidText() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        // Each 64-bit draw fills eight bytes, lowest byte first, so two draws make the GUID.
        const std::uint64_t value = generator();
        for (std::size_t j = 0; j < 8; ++j)
            bytes[i + j] = static_cast<unsigned char>(value >> (8 * j));
    }
    // The high half of byte 6 becomes the version digit 4: 0xff turns into 0x4f.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    // The top two bits become binary 10, the standard variant, so 0xff turns into 0xbf.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    std::string text;
    text.reserve(36);
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0f]);
    }
    return text;
}

}  // namespace

SettingsAsset& SettingsAsset::Instance() {
    std::shared_ptr<SettingsAsset>& cached = Cached();
    if (!cached) cached = engine::Resources::Load<SettingsAsset>(ResourcePath);
    if (!cached) {
        throw engine::EngineException("SettingsAsset: no settings asset at resource path '" +
                                      std::string(ResourcePath) + "'");
    }
    // The cache keeps ownership, so callers should not hold this reference across
    // ClearCachedInstance.
    return *cached;
}

void SettingsAsset::ClearCachedInstance() {
    Cached().reset();
}

std::string SettingsAsset::Id() {
    return name().empty() ? GeneratedId() : name();
}

const std::string& SettingsAsset::GeneratedId() {
    if (generatedId_.empty()) generatedId_ = NewGuidText();
    return generatedId_;
}

void SettingsAsset::Stamp() {
    creationTicks_ = engine::DateTime::UtcNow().Ticks();
}

}  // namespace orvo
