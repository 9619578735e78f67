/*
 * Points the engine's persistent data path at a new temporary directory, so storage tests work on
 * real files. The helpers resolve names through FileStorage but read and write the bytes directly,
 * so a test can plant or inspect contents without using the storage code's own reading and
 * writing.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "framework/storage/FileStorage.h"

namespace orvo::testing {

// A fresh storage directory per test, removed afterwards.
class StorageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "blocktime-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern must be mutable and holds the
        // real name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        ASSERT_TRUE(engine::Application::SetPersistentDataPath(directory_.string()));
    }
    void TearDown() override {
        engine::Application::Reset();
        // With an error_code, a failed removal does not throw a filesystem_error out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(directory_, ec);
    }

    std::filesystem::path PathOf(const std::string& name, FileVariant variant = FileVariant::Main) {
        return FileStorage::FullPath(name, variant);
    }
    void WriteFile(const std::string& name, FileVariant variant, const std::string& bytes) {
        std::ofstream out(PathOf(name, variant), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::optional<std::string> ReadFile(const std::string& name, FileVariant variant) {
        std::ifstream in(PathOf(name, variant), std::ios::binary);
        // nullopt means the file could not be opened; an empty file gives an empty string.
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Has(const std::string& name, FileVariant variant) {
        return FileStorage::Exists(name, variant);
    }

    std::filesystem::path directory_;
};

}  // namespace orvo::testing
