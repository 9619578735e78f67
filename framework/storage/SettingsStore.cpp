#include "framework/storage/SettingsStore.h"

#include <filesystem>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/storage/FileStorage.h"

namespace orvo {
namespace {

// Distinct names for unreadable copies: dir/stem-unreadable-N.ext, the first N that is free.
constexpr int kMaxAsideNames = 1000;

std::string AsideName(const std::string& name, int index) {
    const std::filesystem::path path(name);
    const std::string file =
        path.stem().string() + "-unreadable-" + std::to_string(index) + path.extension().string();
    return (path.parent_path() / file).string();
}

}  // namespace

SettingsStore::SettingsStore(std::string name)
    : name_(std::move(name)), data_(std::make_shared<JsonObject>()) {
    if (name_.empty()) throw engine::ArgumentException("SettingsStore: the file name is empty");
}

void SettingsStore::Load() {
    loaded_ = false;
    auto container = std::make_shared<JsonObject>();
    bool mainFailed = false;
    bool backupFailed = false;
    // A failed attempt leaves nothing half-merged before the next copy is read.
    const bool read = FileStorage::LoadNodeInto(
        name_, container, nullptr,
        [&](const std::exception&) {
            container->Clear();
            mainFailed = true;
        },
        [&](const std::exception&) {
            container->Clear();
            backupFailed = true;
        });
    const bool setAside = SetAsideUnreadable(mainFailed, backupFailed);
    data_ = std::move(container);
    dirty_ = false;
    // With unreadable copies still in place, saving stays off so they are not overwritten; a
    // later Load tries again.
    loaded_ = setAside || read;
    OnLoaded();
}

bool SettingsStore::SetAsideUnreadable(bool mainFailed, bool backupFailed) {
    if (!mainFailed && !backupFailed) return true;
    try {
        for (int index = 1; index <= kMaxAsideNames; ++index) {
            const std::string aside = AsideName(name_, index);
            if (FileStorage::Exists(aside) || FileStorage::Exists(aside, FileVariant::Temp)) {
                continue;
            }
            std::string moved;
            if (mainFailed && FileStorage::MoveVariant(name_, FileVariant::Main, aside,
                                                       FileVariant::Main, false)) {
                moved += " '" + FileStorage::VariantPath(aside, FileVariant::Main) + "'";
            }
            if (backupFailed && FileStorage::MoveVariant(name_, FileVariant::Backup, aside,
                                                         FileVariant::Backup, false)) {
                moved += " '" + FileStorage::VariantPath(aside, FileVariant::Backup) + "'";
            }
            engine::Debug::LogError("SettingsStore: '" + name_ +
                                    "' has copies that cannot be read; moved aside to" + moved +
                                    (mainFailed && backupFailed ? "; starting with defaults" : ""));
            return true;
        }
        engine::Debug::LogError("SettingsStore: no free name to move the unreadable copies of '" +
                                name_ + "' aside; saving is off");
    } catch (const std::exception& e) {
        engine::Debug::LogError("SettingsStore: cannot move the unreadable copies of '" + name_ +
                                "' aside; saving is off");
        engine::Debug::LogException(e);
    }
    return false;
}

void SettingsStore::Save(bool force) {
    if (!loaded_) return;
    if (dirty_ || force) {
        OnSaving();
        FileStorage::SaveNode(name_, data_.get(), nullptr);
    }
    dirty_ = false;
}

void SettingsStore::Delete() {
    FileStorage::Delete(name_);
}

}  // namespace orvo
