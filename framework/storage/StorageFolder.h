#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace orvo {

struct StorageReach;

// The open folder that holds a logical name's files. It is reached from the data folder one
// component at a time, each opened without following a link, and every file operation of the
// storage then works on the final component relative to it: a link anywhere inside the data
// folder, even one swapped in between a check and a use, never leads a save or a load out of it.
// (The data folder itself may be a link its user made.)
class StorageFolder {
  public:
    // What is at a name in the folder, without following a link.
    enum class Entry { None, File, Directory, Other };

    // Why a folder could not be reached.
    enum class Failure { None, Link, Unreachable };

    // Walk from the data folder to the folder of the logical name. A name that is absolute, has
    // no file part or passes through ".." is a programming error (ArgumentException).
    static StorageReach Find(const std::string& name);
    // Find, raising IOException with the reach's message when the folder cannot be reached.
    static StorageFolder Open(const std::string& name);
    // Return the final component of the logical name's variant path ("one-backup.dat").
    static std::string Leaf(const std::string& variantPath);

    StorageFolder(StorageFolder&& other) noexcept;
    StorageFolder& operator=(StorageFolder&& other) noexcept;
    StorageFolder(const StorageFolder&) = delete;
    StorageFolder& operator=(const StorageFolder&) = delete;
    ~StorageFolder();

    // Return what is at the leaf.
    Entry At(const std::string& leaf) const;
    // Open the leaf with the flags plus no-follow, non-blocking and close-on-exec; -1 and errno
    // on failure, like open.
    int OpenAt(const std::string& leaf, int flags, mode_t mode = 0) const;
    // Rename the leaf onto the target folder's leaf, replacing what rename replaces; IOException
    // naming the source path.
    void Rename(const std::string& leaf, const StorageFolder& target,
                const std::string& targetLeaf) const;
    // Remove the leaf (never a directory); false when nothing was there, IOException otherwise.
    bool Remove(const std::string& leaf) const;
    // Flush the folder's entries to disk, so renames survive a power cut; IOException.
    void Sync() const;

    // Return the descriptor of the open folder.
    int Descriptor() const { return fd_; }
    // Return the full path of a leaf in the folder, for messages.
    std::string PathOf(const std::string& leaf) const;

  private:
    StorageFolder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_ = -1;
    std::string path_;
};

// The folder of a logical name, or why there is none.
struct StorageReach {
    std::optional<StorageFolder> folder;
    StorageFolder::Failure failure = StorageFolder::Failure::None;
    // The error, naming the link or the folder that could not be opened.
    std::string message;
};

}  // namespace orvo
