/*
 * Reaches the folder of a logical name by walking down from the data folder, holding one open
 * descriptor at a time, and then does the file operations relative to the last one. Find reports a
 * failed walk in its result, while Open turns it into an exception. The folder object owns its
 * descriptor and closes it when destroyed; the path kept beside it serves messages and is not used
 * to reach files.
 */
#include "framework/storage/StorageFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/util/Exceptions.h"
#include "framework/storage/FileStorage.h"

namespace orvo {
namespace fs = std::filesystem;

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

[[noreturn]] void ThrowFileError(const char* what, const std::string& path, int error) {
    throw engine::IOException(std::string("FileStorage: cannot ") + what + " '" + path +
                              "': " + std::strerror(error));
}

// Checks the text alone, before any file is touched: "saves/one.dat" passes, while "/one.dat",
// "saves/" and "saves/../one.dat" are refused.
void RequireLogicalName(const std::string& name) {
    const fs::path logical(name);
    const auto refuse = [&](const char* why) {
        throw engine::ArgumentException("FileStorage: the name '" + name + "' " + why +
                                        "; names lie inside the data folder");
    };
    if (logical.has_root_path()) refuse("is absolute");
    if (!logical.has_filename() || logical.filename() == "." || logical.filename() == "..")
        refuse("has no file part");
    for (const fs::path& part : logical) {
        if (part == "..") refuse("climbs out with '..'");
    }
}

}  // namespace

StorageReach StorageFolder::Find(const std::string& name) {
    RequireLogicalName(name);
    StorageReach reach;
    const std::string root = FileStorage::StorageDirectory();
    // The data folder is opened as its user named it; only what lies inside it is walked.
    int fd = root.empty() ? -1 : ::open(root.c_str(), kFolderFlags);
    if (fd < 0) {
        reach.failure = Failure::Unreachable;
        // With an empty root, open was not called and errno means nothing, so ENOENT stands in for
        // it.
        reach.message = "FileStorage: cannot open the data folder '" + root +
                        "': " + std::strerror(root.empty() ? ENOENT : errno);
        return reach;
    }
    fs::path path(root);
    for (const fs::path& part : fs::path(name).parent_path()) {
        const std::string component = part.string();
        if (component.empty() || component == ".") continue;
        // Extended before the open, so that a failure message names the component that could not
        // be entered.
        path /= part;
        const int next = ::openat(fd, component.c_str(), kFolderFlags | O_NOFOLLOW);
        // Saved at once, because the fstatat and close below may overwrite errno before the
        // message is built.
        const int error = errno;
        struct stat info {};
        // The failed open alone does not say clearly that a link was the cause, so the entry
        // itself is examined, relative to the parent, which must therefore still be open here.
        const bool link = next < 0 &&
                          ::fstatat(fd, component.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISLNK(info.st_mode);
        ::close(fd);
        if (next < 0) {
            if (link) {
                reach.failure = Failure::Link;
                reach.message = "FileStorage: '" + name + "' lies behind the link '" +
                                path.string() + "', which is not followed";
            } else {
                reach.failure = Failure::Unreachable;
                reach.message = "FileStorage: cannot open the folder '" + path.string() + "' of '" +
                                name + "': " + std::strerror(error);
            }
            return reach;
        }
        fd = next;
    }
    // From here the folder object owns the descriptor; until then each path out of the loop has
    // closed it by hand.
    reach.folder.emplace(StorageFolder(fd, path.string()));
    return reach;
}

StorageFolder StorageFolder::Open(const std::string& name) {
    StorageReach reach = Find(name);
    if (!reach.folder) throw engine::IOException(reach.message);
    return std::move(*reach.folder);
}

std::string StorageFolder::Leaf(const std::string& variantPath) {
    return fs::path(variantPath).filename().string();
}

// Leaves -1 in the source, so its destructor does not close the descriptor a second time.
StorageFolder::StorageFolder(StorageFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

StorageFolder& StorageFolder::operator=(StorageFolder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

StorageFolder::~StorageFolder() {
    if (fd_ >= 0) ::close(fd_);
}

// A link is reported as Other, whatever it points to, because the entry itself is examined and not
// its target.
StorageFolder::Entry StorageFolder::At(const std::string& leaf) const {
    struct stat info {};
    if (::fstatat(fd_, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return Entry::None;
    if (S_ISREG(info.st_mode)) return Entry::File;
    if (S_ISDIR(info.st_mode)) return Entry::Directory;
    return Entry::Other;
}

// Non-blocking matters when the leaf is a FIFO: opening one for reading would otherwise wait for a
// writer.
int StorageFolder::OpenAt(const std::string& leaf, int flags, mode_t mode) const {
    return ::openat(fd_, leaf.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
}

// Both names are resolved against open descriptors, so the move still works on the folders that
// were walked, even if one has been renamed since.
void StorageFolder::Rename(const std::string& leaf, const StorageFolder& target,
                           const std::string& targetLeaf) const {
    if (::renameat(fd_, leaf.c_str(), target.fd_, targetLeaf.c_str()) != 0)
        ThrowFileError("move", PathOf(leaf), errno);
}

bool StorageFolder::Remove(const std::string& leaf) const {
    // Without AT_REMOVEDIR the call refuses a directory, which then ends in the exception below.
    if (::unlinkat(fd_, leaf.c_str(), 0) == 0) return true;
    if (errno == ENOENT) return false;
    ThrowFileError("delete", PathOf(leaf), errno);
}

void StorageFolder::Sync() const {
    // A sync interrupted by a signal is tried again; other errors raise.
    while (::fsync(fd_) != 0) {
        if (errno != EINTR) ThrowFileError("sync directory", path_, errno);
    }
}

std::string StorageFolder::PathOf(const std::string& leaf) const {
    return (fs::path(path_) / leaf).string();
}

}  // namespace orvo
