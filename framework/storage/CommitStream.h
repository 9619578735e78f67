#pragma once

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "framework/storage/StorageFolder.h"

namespace orvo {

// The file stream every read and write of the file storage goes through. A write stream is open
// on the temp file of a logical name; closing it commits the temp file (main -> backup,
// temp -> main) only when the storage has marked the content complete, and at most once.
// Read and write errors raise engine::IOException from the stream operations.
class CommitStream : public std::iostream {
  public:
    // Open the temp file of a logical name, the leaf in its folder, for writing: always a new
    // file, created in place of a stale entry (a leftover file, a link, a FIFO; never written
    // through), and locked against a second writer until the commit or the stream's end.
    // IOException when it cannot be created or another writer holds it.
    static std::unique_ptr<CommitStream> OpenWrite(const std::string& name, StorageFolder folder,
                                                   const std::string& leaf);
    // Open an existing plain file, the leaf in the folder, for reading; a link or a special file
    // is not opened. IOException when it cannot be opened.
    static std::unique_ptr<CommitStream> OpenRead(const StorageFolder& folder,
                                                  const std::string& leaf);

    CommitStream(const CommitStream&) = delete;
    CommitStream& operator=(const CommitStream&) = delete;
    // Close without committing unless the commit flag is set; errors are swallowed here, so call
    // Close to learn of them. A temp file that was not committed is removed.
    ~CommitStream() override;

    // Mark the content as completely written; the next Close commits. Ignored on read streams.
    void SetCommit();
    // Return whether the next Close commits.
    bool IsCommitPending() const { return commit_; }
    // Close the file (flushed and synced to disk for write streams); then, when the commit flag is
    // set, clear it and commit the temp file. Safe to call again. A write that did not fully reach
    // the disk, a temp file removed or replaced meanwhile, or a failed commit raises IOException:
    // nothing is committed and the temp file is removed.
    void Close();
    // Return whether the file is still open.
    bool IsOpen() const;
    // Return the logical name of a write stream (empty for read streams).
    const std::string& Name() const { return name_; }
    // Return the full path of the open file.
    const std::string& Path() const;

  private:
    class Buffer;
    CommitStream(std::unique_ptr<Buffer> buffer, std::string name);
    void CloseBuffer();
    void Commit();
    // Remove the temp file while still holding its lock, if the name still leads to it.
    void DiscardTemp();
    void ReleaseLock();

    std::unique_ptr<Buffer> buffer_;
    std::string name_;
    // Where a write stream's temp file is: its folder, opened once, and its name there.
    std::optional<StorageFolder> folder_;
    std::string leaf_;
    bool commit_ = false;
    // A second descriptor of a write stream's temp file: keeps its lock after the buffer closed,
    // until the commit attempt or the stream's end.
    int lock_ = -1;
};

}  // namespace orvo
