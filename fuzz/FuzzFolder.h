#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/app/Application.h"
#include "framework/storage/FileStorage.h"
#include "fuzz/FuzzTree.h"

namespace orvo::fuzz {

// A temporary folder for the targets that read their input from files, removed at exit.
class FuzzFolder {
  public:
    // Make the folder (once; later calls return the same one).
    static const std::filesystem::path& Path() {
        // Never destroyed: the exit handler that removes the folder runs after static destructors.
        static const auto* folder = new std::filesystem::path(Make());
        return *folder;
    }

    // Write the bytes to the file, replacing it.
    static void Write(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) FuzzTree::Fail("cannot write " + file.string());
    }

    // Make the folder the data folder the file storage keeps its files in.
    static void UseAsDataFolder() {
        if (!engine::Application::SetPersistentDataPath(Path().string()))
            FuzzTree::Fail("cannot use the data folder");
    }

    // Leave the stored file's main and backup copy with the bytes given, or without the copies
    // that are not; no temp copy.
    static void LayCopies(const std::string& name, bool hasMain, std::string_view main,
                          bool hasBackup, std::string_view backup) {
        using orvo::FileStorage;
        using orvo::FileVariant;
        for (const FileVariant variant :
             {FileVariant::Main, FileVariant::Backup, FileVariant::Temp})
            FileStorage::Delete(name, variant);
        if (hasMain) Write(FileStorage::FullPath(name, FileVariant::Main), main);
        if (hasBackup) Write(FileStorage::FullPath(name, FileVariant::Backup), backup);
    }

  private:
    static std::filesystem::path Make() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "blocktime-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) FuzzTree::Fail("cannot make a folder");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Path(), ignored);
        });
        return pattern;
    }
};

}  // namespace orvo::fuzz
