#include "framework/storage/SettingsStore.h"

#include <filesystem>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/storage/FileStorage.h"
#include "framework/storage/JsonBinarySerializer.h"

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

// Whether anything (a file, a directory, a link, a FIFO) is at one of the name's variants.
bool IsTaken(const std::string& name) {
    for (const FileVariant variant : {FileVariant::Main, FileVariant::Backup, FileVariant::Temp}) {
        std::error_code ec;
        if (std::filesystem::exists(
                std::filesystem::symlink_status(FileStorage::FullPath(name, variant), ec))) {
            return true;
        }
    }
    return false;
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
    FileStorage::LoadNodeInto(
        name_, container, nullptr,
        [&](const std::exception&) {
            container->Clear();
            mainFailed = true;
        },
        [&](const std::exception&) {
            container->Clear();
            backupFailed = true;
        });
    // A readable main hides the backup from the load, but the next save would rotate an
    // unreadable backup away: it may be the only copy of an older good state, so it is tried too
    // (a directory at its name, which no commit could replace, reads as unreadable).
    if (!mainFailed && FileStorage::Exists(name_, FileVariant::Main)) {
        auto probe = std::make_shared<JsonObject>();
        FileStorage::LoadVariant(
            name_, FileVariant::Backup,
            [&](CommitStream& stream) {
                const JsonNodePtr node = JsonBinarySerializer().Deserialize(stream);
                if (node) probe->AddRange(node);
            },
            [&](const std::exception&) { backupFailed = true; });
    }
    data_ = std::move(container);
    dirty_ = false;
    // With unreadable copies still in place, saving stays off so they are not overwritten; a
    // later Load tries again.
    loaded_ = SetAsideUnreadable(mainFailed, backupFailed);
    OnLoaded();
}

bool SettingsStore::SetAsideUnreadable(bool mainFailed, bool backupFailed) {
    if (!mainFailed && !backupFailed) return true;
    bool mainPending = mainFailed;
    bool backupPending = backupFailed;
    std::string moved;
    // Move a pending copy to the aside name; false while it is still in place.
    const auto move = [&](bool& pending, FileVariant variant, const std::string& aside) {
        if (!pending) return;
        if (FileStorage::MoveVariant(name_, variant, aside, variant, false)) {
            moved += " '" + FileStorage::VariantPath(aside, variant) + "'";
            pending = false;
        } else if (!FileStorage::Exists(name_, variant)) {
            pending = false;  // gone meanwhile: nothing left for a save to overwrite
        }
    };
    try {
        for (int index = 1; index <= kMaxAsideNames && (mainPending || backupPending); ++index) {
            const std::string aside = AsideName(name_, index);
            if (IsTaken(aside)) continue;
            move(mainPending, FileVariant::Main, aside);
            move(backupPending, FileVariant::Backup, aside);
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError("SettingsStore: cannot move the unreadable copies of '" + name_ +
                                "' aside; saving is off");
        engine::Debug::LogException(e);
        return false;
    }
    if (mainPending || backupPending) {
        engine::Debug::LogError("SettingsStore: no free name to move the unreadable copies of '" +
                                name_ + "' aside" + (moved.empty() ? "" : " (moved" + moved + ")") +
                                "; saving is off");
        return false;
    }
    engine::Debug::LogError("SettingsStore: '" + name_ +
                            "' has copies that cannot be read; moved aside to" + moved +
                            (mainFailed && backupFailed ? "; starting with defaults" : ""));
    return true;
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
