/*
 * Reads, replaces and removes files through POSIX calls, refusing a path that is itself a link or
 * not a regular file. Read opens first and then examines the open descriptor, so its checks apply
 * to the very file whose bytes it returns. WriteAtomically fills a temporary neighbour and renames
 * it, so a reader finds either the old content or the new. The other methods rest on lstat, which
 * describes a link and not its target.
 */
#include "native/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace native {

namespace {
// Closes a descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where the last call
        // stopped; an interrupted call is repeated.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

SafeFile::ReadResult SafeFile::Read(const std::string& path, std::size_t maxBytes) {
    Descriptor file;
    // O_NOFOLLOW makes a link in the last part of the path fail with ELOOP. O_NONBLOCK keeps a
    // pipe without a writer from holding up the open, so that the check for a regular file is
    // reached.
    file.fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {ReadStatus::Missing, {}, {}};
        return {ReadStatus::Refused, {}, errno == ELOOP ? "it is a link" : "it cannot be opened"};
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return {ReadStatus::Refused, {}, "it cannot be examined"};
    if (!S_ISREG(info.st_mode)) return {ReadStatus::Refused, {}, "it is not a regular file"};
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return {
            ReadStatus::Refused, {}, "it is larger than " + std::to_string(maxBytes) + " bytes"};
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {ReadStatus::Refused, {}, "it cannot be read"};
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // The file may grow while it is read.
        if (bytes.size() > maxBytes) {
            return {ReadStatus::Refused, {}, "it grew past " + std::to_string(maxBytes) + " bytes"};
        }
    }
    return {ReadStatus::Ok, std::move(bytes), {}};
}

bool SafeFile::WriteAtomically(const std::string& path, std::string_view bytes) {
    struct stat existing {};
    // A path that does not exist passes, so this creates files as well as replacing them.
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return false;
    std::random_device random;
    const std::string temp = path + ".tmp-" + std::to_string(random());
    {
        Descriptor file;
        // O_EXCL fails on a name already taken. The mode stays with the file through the rename.
        file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file.fd < 0) return false;
        // Flush before renaming, or a crash could leave path naming incomplete content.
        if (!WriteAll(file.fd, bytes) || ::fsync(file.fd) != 0) {
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is on disk once the folder is flushed too.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    Descriptor dir;
    dir.fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place, so a failed flush of the folder does not change the
    // result.
    if (dir.fd >= 0) ::fsync(dir.fd);
    return true;
}

bool SafeFile::EnsureFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The outcome decides, not the error code: a folder that was already there is fine.
    return IsFolder(path);
}

bool SafeFile::IsFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool SafeFile::IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool SafeFile::Remove(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return true;
    if (!S_ISREG(info.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

}  // namespace native
