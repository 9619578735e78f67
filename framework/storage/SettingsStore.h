#pragma once

#include <string>

#include "framework/storage/JsonObject.h"

namespace orvo {

// A named, persistent key-value tree: a JsonObject loaded from and saved to one logical file of
// the file storage (in the binary node format). Writers mark it dirty; the owner decides when
// to save.
class SettingsStore {
  public:
    // Create an unloaded store with an empty tree; an empty name raises ArgumentException.
    explicit SettingsStore(std::string name);
    virtual ~SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Return the live tree (never null); read and write it through the key-path operations.
    const JsonObjectPtr& Data() const { return data_; }
    // Return the logical file name.
    const std::string& Name() const { return name_; }
    // Return whether a load has completed; saving is allowed only after one.
    bool IsLoaded() const { return loaded_; }
    // Return whether the tree changed since the last load or save.
    bool IsDirty() const { return dirty_; }
    // Mark the tree as changed.
    void MarkDirty() { dirty_ = true; }

    // Replace the tree with the stored one (main, else backup, else empty), dropping unsaved
    // changes. Copies that exist but cannot be read (a backup beside a readable main included)
    // are first moved aside under a distinct free name and logged, so no later save overwrites
    // them; until every such copy is moved, saving stays off.
    void Load();
    // Write the tree when loaded and dirty (or force); a write error propagates and the store
    // stays dirty.
    void Save(bool force = false);
    // Delete the stored main and backup files; the tree and the flags stay.
    void Delete();

  protected:
    // Run at the end of every Load.
    virtual void OnLoaded() {}
    // Run just before the tree is written.
    virtual void OnSaving() {}

  private:
    bool SetAsideUnreadable(bool mainFailed, bool backupFailed);

    std::string name_;
    bool loaded_ = false;
    bool dirty_ = false;
    JsonObjectPtr data_;
};

}  // namespace orvo
