#include "framework/storage/CommitStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "engine/util/Exceptions.h"
#include "framework/storage/FileStorage.h"

namespace orvo {
namespace {

[[noreturn]] void ThrowIo(const std::string& what, const std::string& path, int error) {
    throw engine::IOException("CommitStream: " + what + " '" + path + "': " + std::strerror(error));
}

// Whether the leaf still leads, without a link, to the very file open at fd.
bool NameIsFile(const StorageFolder& folder, const std::string& leaf, int fd) {
    struct stat named {};
    struct stat open {};
    return ::fstatat(folder.Descriptor(), leaf.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(named.st_mode) && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// Remove what is at the temp name so a new file can be created there. Whatever is not a plain
// file (a link, a FIFO, a socket) is never opened, only removed; a plain file is removed unless a
// writer holds its lock. Writers lock their temp file from creation until it is committed, and
// only a holder of that lock removes or renames it, so a live temp file is never taken away.
void RemoveStaleTemp(const StorageFolder& folder, const std::string& leaf) {
    const std::string path = folder.PathOf(leaf);
    struct stat info {};
    if (::fstatat(folder.Descriptor(), leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return;
        ThrowIo("cannot inspect", path, errno);
    }
    if (S_ISDIR(info.st_mode)) ThrowIo("cannot create", path, EISDIR);
    if (S_ISREG(info.st_mode)) {
        const int fd = folder.OpenAt(leaf, O_RDONLY);
        if (fd < 0) {
            // A file this user cannot open is no writer's of this user; the folder's permissions
            // decide whether it may go. Anything else that changed under us is looked at again.
            if (errno != EACCES && errno != EPERM) {
                if (errno == ENOENT || errno == ELOOP || errno == ENXIO) return;
                ThrowIo("cannot open", path, errno);
            }
        } else {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int error = errno;
                ::close(fd);
                ThrowIo(error == EWOULDBLOCK ? "another writer holds" : "cannot lock", path, error);
            }
            const bool same = NameIsFile(folder, leaf, fd);
            const int error =
                same && ::unlinkat(folder.Descriptor(), leaf.c_str(), 0) != 0 ? errno : 0;
            ::close(fd);
            if (error != 0 && error != ENOENT) ThrowIo("cannot remove the stale", path, error);
            return;
        }
    }
    if (::unlinkat(folder.Descriptor(), leaf.c_str(), 0) != 0 && errno != ENOENT) {
        ThrowIo("cannot remove the stale", path, errno);
    }
}

}  // namespace

// A buffered stream buffer over a POSIX file descriptor. Errors raise IOException; the iostream
// turns them into badbit and rethrows them because CommitStream sets badbit in its exception mask.
class CommitStream::Buffer : public std::streambuf {
  public:
    static constexpr std::size_t kSize = 8192;

    Buffer(int fd, std::string path, bool writing)
        : fd_(fd), path_(std::move(path)), writing_(writing) {
        if (writing_) {
            setp(data_.data(), data_.data() + data_.size());
        } else {
            setg(data_.data(), data_.data(), data_.data());
        }
    }
    ~Buffer() override { CloseQuietly(); }

    bool IsOpen() const { return fd_ >= 0; }
    bool IsWriting() const { return writing_; }
    // Whether everything written has reached the disk (set by a successful synced close).
    bool IsDurable() const { return durable_; }
    const std::string& PathText() const { return path_; }

    // Flush, fsync and close a write buffer; close a read buffer. Raises on any failure.
    void Close() {
        if (fd_ < 0) return;
        if (writing_) {
            try {
                FlushOrThrow();
                while (::fsync(fd_) != 0) {
                    if (errno != EINTR) ThrowIo("cannot sync", path_, errno);
                }
            } catch (...) {
                CloseQuietly();
                throw;
            }
        }
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) ThrowIo("cannot close", path_, errno);
        durable_ = writing_ && !failed_;
    }

    // Close without flushing what is buffered; for abandoned writes and destructors.
    void CloseQuietly() {
        if (fd_ < 0) return;
        ::close(fd_);
        fd_ = -1;
        setp(data_.data(), data_.data() + data_.size());
    }

  protected:
    int_type overflow(int_type ch) override {
        if (!writing_ || fd_ < 0) return traits_type::eof();
        FlushOrThrow();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    std::streamsize xsputn(const char* s, std::streamsize count) override {
        if (!writing_ || fd_ < 0) return 0;
        const auto room = static_cast<std::streamsize>(epptr() - pptr());
        if (count <= room) {
            std::memcpy(pptr(), s, static_cast<std::size_t>(count));
            pbump(static_cast<int>(count));
            return count;
        }
        FlushOrThrow();
        if (count < static_cast<std::streamsize>(kSize)) {
            std::memcpy(pptr(), s, static_cast<std::size_t>(count));
            pbump(static_cast<int>(count));
        } else {
            WriteAll(s, static_cast<std::size_t>(count));
        }
        return count;
    }

    int sync() override {
        if (writing_ && fd_ >= 0) FlushOrThrow();
        return 0;
    }

    int_type underflow() override {
        if (writing_ || fd_ < 0) return traits_type::eof();
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        ssize_t got;
        do {
            got = ::read(fd_, data_.data(), data_.size());
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            failed_ = true;
            ThrowIo("cannot read", path_, errno);
        }
        position_ += got;
        setg(data_.data(), data_.data(), data_.data() + got);
        return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
    }

    pos_type seekoff(off_type offset, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override {
        if (fd_ < 0) return pos_type(off_type(-1));
        if (writing_) {
            // Only the position can be asked for; a write stream never moves backwards.
            if (offset != 0 || dir != std::ios_base::cur || !(which & std::ios_base::out)) {
                return pos_type(off_type(-1));
            }
            return pos_type(position_ + (pptr() - pbase()));
        }
        off_type target;
        if (dir == std::ios_base::beg) {
            target = offset;
        } else if (dir == std::ios_base::cur) {
            target = position_ - (egptr() - gptr()) + offset;
        } else {
            struct stat info {};
            if (::fstat(fd_, &info) != 0) return pos_type(off_type(-1));
            target = static_cast<off_type>(info.st_size) + offset;
        }
        if (target < 0) return pos_type(off_type(-1));
        const off_type bufferStart = position_ - (egptr() - eback());
        if (target >= bufferStart && target <= position_) {
            setg(eback(), eback() + (target - bufferStart), egptr());
            return pos_type(target);
        }
        if (::lseek(fd_, static_cast<off_t>(target), SEEK_SET) < 0) return pos_type(off_type(-1));
        position_ = target;
        setg(data_.data(), data_.data(), data_.data());
        return pos_type(target);
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }

  private:
    void FlushOrThrow() {
        const auto pending = static_cast<std::size_t>(pptr() - pbase());
        if (pending == 0) return;
        setp(data_.data(), data_.data() + data_.size());
        WriteAll(data_.data(), pending);
    }

    void WriteAll(const char* bytes, std::size_t count) {
        if (failed_) ThrowIo("an earlier write failed for", path_, EIO);
        while (count > 0) {
            const ssize_t written = ::write(fd_, bytes, count);
            if (written < 0) {
                if (errno == EINTR) continue;
                failed_ = true;
                ThrowIo("cannot write", path_, errno);
            }
            bytes += written;
            count -= static_cast<std::size_t>(written);
            position_ += written;
        }
    }

    int fd_;
    std::string path_;
    bool writing_;
    bool failed_ = false;
    bool durable_ = false;
    off_type position_ = 0;  // file offset of the end of what was read, or of what was written
    std::array<char, kSize> data_{};
};

std::unique_ptr<CommitStream> CommitStream::OpenWrite(const std::string& name, StorageFolder folder,
                                                      const std::string& leaf) {
    const std::string fullPath = folder.PathOf(leaf);
    // Always a new file: never one reached through a link, never a FIFO that blocks the open,
    // never a leftover of someone else. A few rounds in case a stale entry comes back.
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = folder.OpenAt(leaf, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            if (errno != EEXIST) ThrowIo("cannot create", fullPath, errno);
            RemoveStaleTemp(folder, leaf);
            continue;
        }
        // The lock is held until the commit: see RemoveStaleTemp.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) continue;  // taken for stale before it was locked
            ThrowIo("cannot lock", fullPath, error);
        }
        if (!NameIsFile(folder, leaf, fd)) {
            ::close(fd);
            continue;
        }
        const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (lock < 0) {
            const int error = errno;
            ::close(fd);
            ThrowIo("cannot keep the lock of", fullPath, error);
        }
        auto stream = std::unique_ptr<CommitStream>(
            new CommitStream(std::make_unique<Buffer>(fd, fullPath, true), name));
        stream->lock_ = lock;
        stream->folder_.emplace(std::move(folder));
        stream->leaf_ = leaf;
        return stream;
    }
    ThrowIo("another writer keeps replacing", fullPath, EBUSY);
}

std::unique_ptr<CommitStream> CommitStream::OpenRead(const StorageFolder& folder,
                                                     const std::string& leaf) {
    const std::string fullPath = folder.PathOf(leaf);
    // Files in the data folder are outside input: no link is followed and no FIFO blocks.
    const int fd = folder.OpenAt(leaf, O_RDONLY);
    if (fd < 0) ThrowIo("cannot open", fullPath, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw engine::IOException("CommitStream: cannot read '" + fullPath + "': not a plain file");
    }
    return std::unique_ptr<CommitStream>(
        new CommitStream(std::make_unique<Buffer>(fd, fullPath, false), std::string()));
}

CommitStream::CommitStream(std::unique_ptr<Buffer> buffer, std::string name)
    : std::iostream(nullptr), buffer_(std::move(buffer)), name_(std::move(name)) {
    rdbuf(buffer_.get());
    exceptions(std::ios_base::badbit);
}

CommitStream::~CommitStream() {
    try {
        Close();
    } catch (...) {
        // A destructor cannot report; a commit that fails here leaves main and backup as they were.
    }
    // A write abandoned before its commit leaves nothing behind either.
    DiscardTemp();
    ReleaseLock();
}

void CommitStream::ReleaseLock() {
    if (lock_ < 0) return;
    ::close(lock_);
    lock_ = -1;
}

void CommitStream::DiscardTemp() {
    if (lock_ < 0 || !folder_ || !NameIsFile(*folder_, leaf_, lock_)) return;
    // Best effort: a temp file that stays is replaced by the next save.
    ::unlinkat(folder_->Descriptor(), leaf_.c_str(), 0);
}

void CommitStream::SetCommit() {
    if (buffer_->IsWriting()) commit_ = true;
}

bool CommitStream::IsOpen() const {
    return buffer_->IsOpen();
}

const std::string& CommitStream::Path() const {
    return buffer_->PathText();
}

void CommitStream::CloseBuffer() {
    if (!buffer_->IsOpen()) return;
    if (!commit_ && bad()) {
        // A write that already failed is abandoned; there is nothing worth syncing.
        buffer_->CloseQuietly();
    } else {
        buffer_->Close();
    }
}

void CommitStream::Close() {
    if (!commit_) {
        CloseBuffer();
        return;
    }
    // The attempt ends the write, committed or not. A temp file that did not become the main
    // file would only ever be replaced, never read, so a failed attempt removes it.
    try {
        CloseBuffer();
        commit_ = false;
        Commit();
    } catch (...) {
        commit_ = false;
        DiscardTemp();
        ReleaseLock();
        throw;
    }
    ReleaseLock();
}

void CommitStream::Commit() {
    // A stream that saw an error (even one its writer swallowed) never replaces the main file.
    if (bad() || !buffer_->IsDurable()) {
        throw engine::IOException("CommitStream: '" + Path() +
                                  "' was not completely written; nothing committed");
    }
    // Still holding the lock, so nobody else renames or removes the temp file meanwhile.
    if (lock_ < 0 || !folder_ || !NameIsFile(*folder_, leaf_, lock_)) {
        throw engine::IOException("CommitStream: '" + Path() +
                                  "' was removed or replaced before the commit; nothing committed");
    }
    FileStorage::CommitTemp(*folder_, name_);
}

}  // namespace orvo
