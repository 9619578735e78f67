#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "framework/storage/CommitStream.h"
#include "framework/storage/FileVariant.h"
#include "framework/storage/JsonNode.h"

namespace orvo {

class BinaryStorable;
class NodeSerializer;
class StorageFolder;
class XmlStorable;
class XmlDocumentStorable;

// Stores named files under the storage directory so that a crash or a failed write never leaves
// the app without a complete copy: a save writes the temp file and then commits it (main becomes
// backup, temp becomes main); a load reads main and falls back to the backup.
class FileStorage {
  public:
    using Reader = std::function<void(CommitStream&)>;
    using Writer = std::function<void(CommitStream&)>;
    using ErrorCallback = std::function<void(const std::exception&)>;

    // Results of LoadVariant.
    static constexpr int kLoaded = 0;
    static constexpr int kMissing = 1;
    static constexpr int kFailed = 2;

    // Return the directory the logical names are relative to: the registered framework root's
    // storage directory, or the persistent data path while no root is registered.
    static std::string StorageDirectory();

    // Return the path of a variant relative to the storage directory: the name itself, or
    // dir/stem + suffix + ext. NotSupportedException for an unknown variant.
    static std::string VariantPath(const std::string& name, FileVariant variant);
    // Return the full path of a variant.
    static std::string FullPath(const std::string& name, FileVariant variant);

    // Only plain files count as copies: a link or a special file at a variant's name is never
    // followed or read, and a save replaces it. A directory there reads as an unreadable copy and
    // blocks the commit. The folders of a name are walked from the storage directory without
    // following a link; a name behind one is missing to a load and refused to a write.
    // Return whether the main or the backup file exists.
    static bool Exists(const std::string& name);
    // Return whether one variant exists.
    static bool Exists(const std::string& name, FileVariant variant);

    // Copy main to newName's main (IOException when the target exists and overwrite is false, or
    // the source is missing); the backup follows, or a stale backup of newName is deleted.
    static void Copy(const std::string& name, const std::string& newName, bool overwrite);
    // Copy one variant onto another.
    static void Copy(const std::string& name, FileVariant variant, const std::string& newName,
                     FileVariant newVariant, bool overwrite);
    // Move main to newName's main (IOException when the source is missing or the target exists);
    // the backup follows, replacing newName's.
    static void Move(const std::string& name, const std::string& newName);
    // Move one variant (a plain file or a directory) onto another; false when the source is
    // missing, or the target exists and overwrite is false.
    static bool MoveVariant(const std::string& name, FileVariant variant,
                            const std::string& newName, FileVariant newVariant, bool overwrite);
    // Delete main and backup (a temp file stays).
    static void Delete(const std::string& name);
    // Delete one variant if it exists.
    static void Delete(const std::string& name, FileVariant variant);

    // Commit the temp file: main -> backup, temp -> main, then sync the directory. IOException,
    // with main and backup untouched, when there is no temp file or a directory is at the main or
    // the backup name (the message names it).
    static void CommitTemp(const std::string& name);
    // CommitTemp in the folder a write stream opened, so the commit is where the write was.
    static void CommitTemp(const StorageFolder& folder, const std::string& name);
    // Open the temp file for writing; closing it after SetCommit commits.
    static std::unique_ptr<CommitStream> OpenTempForWrite(const std::string& name);
    // Open a variant for reading.
    static std::unique_ptr<CommitStream> OpenForRead(const std::string& name, FileVariant variant);

    // Write the temp file with the writer and commit it once the writer returned. An exception of
    // the writer or of the file leaves main and backup untouched and propagates.
    static void SaveWith(const std::string& name, const Writer& writer);
    // Save an object through its binary write; null deletes main and backup.
    static void SaveBinary(const std::string& name, BinaryStorable* object);
    // Save an object through its XML write; null deletes main and backup. XML larger than a load
    // reads (XmlStreams::kMaxDocumentBytes) raises IOException and is not committed; the same
    // holds for the XML document.
    static void SaveXml(const std::string& name, XmlStorable* object);
    // Save an object as an XML document; null deletes main and backup.
    static void SaveXmlDocument(const std::string& name, XmlDocumentStorable* object);
    // Save a tree with the serializer (null: the binary node format); a null node deletes main
    // and backup. More than NodeSerializer::kMaxBytes raise IOException and are not committed.
    static void SaveNode(const std::string& name, const JsonNode* node,
                         NodeSerializer* serializer = nullptr);

    // Read main and, unless it was read, the backup. Return false when a copy that exists failed
    // and no copy was read; true when one was read or both are missing.
    static bool Load(const std::string& name, const Reader& reader,
                     const ErrorCallback& onMainError = {},
                     const ErrorCallback& onBackupError = {});
    // Read one variant: kLoaded, kMissing, or kFailed (logged, reported to onError). A
    // NotSupportedException is not caught.
    static int LoadVariant(const std::string& name, FileVariant variant, const Reader& reader,
                           const ErrorCallback& onError = {});
    // Load an object through its binary read (passed -1); the result of Load.
    static bool LoadBinary(const std::string& name, BinaryStorable& object,
                           const ErrorCallback& onMainError = {},
                           const ErrorCallback& onBackupError = {});
    // Load an object through its XML read (passed -1); the result of Load.
    static bool LoadXml(const std::string& name, XmlStorable& object,
                        const ErrorCallback& onMainError = {},
                        const ErrorCallback& onBackupError = {});
    // Load an XML document and hand it to the object; the result of Load.
    static bool LoadXmlDocument(const std::string& name, XmlDocumentStorable& object,
                                const ErrorCallback& onMainError = {},
                                const ErrorCallback& onBackupError = {});
    // Merge the stored tree into container with AddRange (a stored non-object fails the attempt);
    // nothing happens for a null container. Return the result of Load.
    static bool LoadNodeInto(const std::string& name, const JsonNodePtr& container,
                             NodeSerializer* serializer = nullptr,
                             const ErrorCallback& onMainError = {},
                             const ErrorCallback& onBackupError = {});
    // Return the stored tree, or null when nothing could be read.
    static JsonNodePtr LoadNode(const std::string& name, NodeSerializer* serializer = nullptr);
};

}  // namespace orvo
