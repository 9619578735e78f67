/*
 * Points the engine's persistent data path at a new temporary folder for one test, so the files
 * that FileStorage resolves by name and variant land there. The raw read and write helpers bypass
 * FileStorage for the bytes but take the path from it, so a test can plant or inspect a file
 * exactly where the storage code looks.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "framework/storage/FileStorage.h"
#include "tests/support/TempDirectory.h"

namespace orvo::testing {

// A fresh storage directory per test, removed afterwards.
class StorageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Application::SetPersistentDataPath(directory_.string()));
    }
    void TearDown() override { engine::Application::Reset(); }

    std::filesystem::path PathOf(const std::string& name, FileVariant variant = FileVariant::Main) {
        return FileStorage::FullPath(name, variant);
    }
    void WriteFile(const std::string& name, FileVariant variant, const std::string& bytes) {
        std::ofstream out(PathOf(name, variant), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::optional<std::string> ReadFile(const std::string& name, FileVariant variant) {
        std::ifstream in(PathOf(name, variant), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Has(const std::string& name, FileVariant variant) {
        return FileStorage::Exists(name, variant);
    }

    engine::TempDirectory temp_{"blocktime-store"};
    // Refers into temp_, so it must stay declared after it.
    const std::filesystem::path& directory_ = temp_.path();
};

}  // namespace orvo::testing
