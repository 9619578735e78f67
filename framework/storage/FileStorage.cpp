#include "framework/storage/FileStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/app/Application.h"
#include "engine/io/BinaryReader.h"
#include "engine/io/BinaryWriter.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/core/FrameworkRootBase.h"
#include "framework/storage/BinaryStorable.h"
#include "framework/storage/JsonBinarySerializer.h"
#include "framework/storage/NodeSerializer.h"
#include "framework/storage/StorageFolder.h"
#include "framework/storage/XmlDocumentStorable.h"
#include "framework/storage/XmlStorable.h"
#include "framework/storage/XmlStreams.h"

namespace orvo {
namespace fs = std::filesystem;

namespace {

constexpr const char* kBackupSuffix = "-backup";
constexpr const char* kTempSuffix = "-temp";

using Entry = StorageFolder::Entry;

[[noreturn]] void ThrowFileError(const char* what, const std::string& path, int error) {
    throw engine::IOException(std::string("FileStorage: cannot ") + what + " '" + path +
                              "': " + std::strerror(error));
}

// One variant of a logical name in its open folder.
struct Located {
    StorageFolder folder;
    std::string leaf;

    Entry What() const { return folder.At(leaf); }
    std::string Path() const { return folder.PathOf(leaf); }
};

// The variant of a name for an operation that must reach it: IOException naming the link or the
// folder when it cannot be reached.
Located Locate(const std::string& name, FileVariant variant) {
    return {StorageFolder::Open(name),
            StorageFolder::Leaf(FileStorage::VariantPath(name, variant))};
}

// The variant of a name when it can be reached; none behind a link or a missing folder.
std::optional<Located> Peek(const std::string& name, FileVariant variant) {
    StorageReach reach = StorageFolder::Find(name);
    if (!reach.folder) return std::nullopt;
    return Located{std::move(*reach.folder),
                   StorageFolder::Leaf(FileStorage::VariantPath(name, variant))};
}

void WriteAll(int fd, const char* bytes, std::size_t count, const std::string& path) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowFileError("write", path, errno);
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

// Copy the bytes of one open plain file into another.
void CopyBytes(int in, int out, const std::string& from, const std::string& to) {
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowFileError("copy", from, errno);
        }
        if (got == 0) return;
        WriteAll(out, buffer.data(), static_cast<std::size_t>(got), to);
    }
}

bool IsPlainFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Closes a descriptor at the end of a scope.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

void CopyFile(const Located& from, const Located& to, bool overwrite) {
    if (from.What() != Entry::File) ThrowFileError("copy", from.Path(), ENOENT);
    const Entry target = to.What();
    if (target != Entry::None && target != Entry::File) {
        // Copying onto a link would write wherever it points.
        if (!overwrite) ThrowFileError("copy onto", to.Path(), EEXIST);
        to.folder.Remove(to.leaf);
    } else if (target == Entry::File && !overwrite) {
        ThrowFileError("copy", from.Path(), EEXIST);
    }
    const Descriptor in{from.folder.OpenAt(from.leaf, O_RDONLY)};
    if (in.fd < 0) ThrowFileError("copy", from.Path(), errno);
    if (!IsPlainFile(in.fd)) ThrowFileError("copy", from.Path(), EINVAL);
    Descriptor out{
        to.folder.OpenAt(to.leaf, O_WRONLY | O_CREAT | O_TRUNC | (overwrite ? 0 : O_EXCL), 0644)};
    if (out.fd < 0) ThrowFileError("copy onto", to.Path(), errno);
    if (!IsPlainFile(out.fd)) ThrowFileError("copy onto", to.Path(), EINVAL);
    CopyBytes(in.fd, out.fd, from.Path(), to.Path());
    const int written = std::exchange(out.fd, -1);
    if (::close(written) != 0 && errno != EINTR) ThrowFileError("copy onto", to.Path(), errno);
}

// Log a failed read attempt and hand its error to the callback; the attempt's result.
int Failed(const std::string& path, const std::exception& error,
           const FileStorage::ErrorCallback& onError) {
    engine::Debug::LogError("FileStorage: cannot read '" + path + "'");
    engine::Debug::LogException(error);
    if (onError) onError(error);
    return FileStorage::kFailed;
}

}  // namespace

const char* FileVariantName(FileVariant variant) {
    switch (variant) {
        case FileVariant::Main:
            return "Main";
        case FileVariant::Backup:
            return "Backup";
        case FileVariant::Temp:
            return "Temp";
    }
    return "unknown";
}

std::string FileStorage::StorageDirectory() {
    if (const FrameworkRootBase* root = FrameworkRootBase::RootInstance()) {
        return root->StorageDirectory();
    }
    return engine::Application::persistentDataPath();
}

std::string FileStorage::VariantPath(const std::string& name, FileVariant variant) {
    const char* suffix = nullptr;
    switch (variant) {
        case FileVariant::Main:
            return name;
        case FileVariant::Backup:
            suffix = kBackupSuffix;
            break;
        case FileVariant::Temp:
            suffix = kTempSuffix;
            break;
        default:
            throw engine::NotSupportedException("FileStorage: file variant " +
                                                std::to_string(static_cast<int>(variant)) +
                                                " is not supported");
    }
    const fs::path path(name);
    const std::string file = path.stem().string() + suffix + path.extension().string();
    return (path.parent_path() / file).string();
}

std::string FileStorage::FullPath(const std::string& name, FileVariant variant) {
    return (fs::path(StorageDirectory()) / VariantPath(name, variant)).string();
}

bool FileStorage::Exists(const std::string& name) {
    return Exists(name, FileVariant::Main) || Exists(name, FileVariant::Backup);
}

bool FileStorage::Exists(const std::string& name, FileVariant variant) {
    const std::optional<Located> file = Peek(name, variant);
    return file && file->What() == Entry::File;
}

void FileStorage::Copy(const std::string& name, const std::string& newName, bool overwrite) {
    Copy(name, FileVariant::Main, newName, FileVariant::Main, overwrite);
    if (Exists(name, FileVariant::Backup)) {
        Copy(name, FileVariant::Backup, newName, FileVariant::Backup, true);
    } else {
        Delete(newName, FileVariant::Backup);
    }
}

void FileStorage::Copy(const std::string& name, FileVariant variant, const std::string& newName,
                       FileVariant newVariant, bool overwrite) {
    CopyFile(Locate(name, variant), Locate(newName, newVariant), overwrite);
}

void FileStorage::Move(const std::string& name, const std::string& newName) {
    const Located from = Locate(name, FileVariant::Main);
    const Located to = Locate(newName, FileVariant::Main);
    if (from.What() != Entry::File) ThrowFileError("move", from.Path(), ENOENT);
    if (to.What() != Entry::None) ThrowFileError("move onto", to.Path(), EEXIST);
    from.folder.Rename(from.leaf, to.folder, to.leaf);
    Delete(newName, FileVariant::Backup);
    MoveVariant(name, FileVariant::Backup, newName, FileVariant::Backup, true);
}

bool FileStorage::MoveVariant(const std::string& name, FileVariant variant,
                              const std::string& newName, FileVariant newVariant, bool overwrite) {
    const Located from = Locate(name, variant);
    const Located to = Locate(newName, newVariant);
    // A directory is moved too: a load counts one at a copy's name as unreadable, and it must go
    // aside before a commit can put a file there.
    const Entry source = from.What();
    if (source != Entry::File && source != Entry::Directory) return false;
    // rename replaces the target atomically, so the target is never deleted first: there is no
    // moment without it.
    if (!overwrite && to.What() != Entry::None) return false;
    from.folder.Rename(from.leaf, to.folder, to.leaf);
    return true;
}

void FileStorage::Delete(const std::string& name) {
    Delete(name, FileVariant::Main);
    Delete(name, FileVariant::Backup);
}

void FileStorage::Delete(const std::string& name, FileVariant variant) {
    // What lies behind a link is not ours to delete.
    const std::optional<Located> file = Peek(name, variant);
    if (file && file->What() == Entry::File) file->folder.Remove(file->leaf);
}

void FileStorage::CommitTemp(const std::string& name) {
    CommitTemp(StorageFolder::Open(name), name);
}

void FileStorage::CommitTemp(const StorageFolder& folder, const std::string& name) {
    const std::string temp = StorageFolder::Leaf(VariantPath(name, FileVariant::Temp));
    const std::string main = StorageFolder::Leaf(VariantPath(name, FileVariant::Main));
    const std::string backup = StorageFolder::Leaf(VariantPath(name, FileVariant::Backup));
    // Without a complete temp file there is nothing to commit, and the main file must stay.
    if (folder.At(temp) != Entry::File) ThrowFileError("commit", folder.PathOf(temp), ENOENT);
    // No rename replaces a directory with a file: say which copy is in the way before anything
    // moves, rather than fail halfway.
    for (const std::string& copy : {main, backup}) {
        if (folder.At(copy) == Entry::Directory) {
            throw engine::IOException("FileStorage: cannot commit '" + name + "': '" +
                                      folder.PathOf(copy) +
                                      "' is a directory, not a copy; nothing committed");
        }
    }
    if (folder.At(main) == Entry::File) folder.Rename(main, folder, backup);
    folder.Rename(temp, folder, main);
    // Make the renames durable: without this a power cut can bring back the old names.
    folder.Sync();
}

std::unique_ptr<CommitStream> FileStorage::OpenTempForWrite(const std::string& name) {
    Located temp = Locate(name, FileVariant::Temp);
    return CommitStream::OpenWrite(name, std::move(temp.folder), temp.leaf);
}

std::unique_ptr<CommitStream> FileStorage::OpenForRead(const std::string& name,
                                                       FileVariant variant) {
    const Located file = Locate(name, variant);
    return CommitStream::OpenRead(file.folder, file.leaf);
}

void FileStorage::SaveWith(const std::string& name, const Writer& writer) {
    auto stream = OpenTempForWrite(name);
    // On an exception the stream's destructor closes it without the commit flag.
    writer(*stream);
    stream->SetCommit();
    stream->Close();
}

namespace {

// Save with the writer, refusing (before the commit) what the matching load would refuse as too
// large: a save that can never be read back must not replace one that can.
void SaveWithin(const std::string& name, std::size_t limit, const FileStorage::Writer& writer) {
    FileStorage::SaveWith(name, [&](CommitStream& stream) {
        writer(stream);
        const std::streamoff size = stream.tellp();
        if (size < 0 || static_cast<std::uint64_t>(size) > limit) {
            throw engine::IOException("FileStorage: '" + name + "' would take " +
                                      std::to_string(size) + " bytes, more than the " +
                                      std::to_string(limit) + " a load reads; not saved");
        }
    });
}

}  // namespace

void FileStorage::SaveBinary(const std::string& name, BinaryStorable* object) {
    if (object == nullptr) {
        Delete(name);
        return;
    }
    SaveWith(name, [object](CommitStream& stream) {
        engine::BinaryWriter writer(stream);
        object->Write(writer);
        writer.Flush();
    });
}

void FileStorage::SaveXml(const std::string& name, XmlStorable* object) {
    if (object == nullptr) {
        Delete(name);
        return;
    }
    SaveWithin(name, XmlStreams::kMaxDocumentBytes, [object](CommitStream& stream) {
        XmlStreams::WriteWith(stream, [object](xmlTextWriterPtr writer) { object->Write(writer); });
    });
}

void FileStorage::SaveXmlDocument(const std::string& name, XmlDocumentStorable* object) {
    if (object == nullptr) {
        Delete(name);
        return;
    }
    // The document is complete before any file is touched.
    const XmlStreams::Document document = XmlStreams::NewDocument();
    object->Write(document.get());
    SaveWithin(name, XmlStreams::kMaxDocumentBytes, [&document](CommitStream& stream) {
        XmlStreams::SaveDocument(stream, document.get());
    });
}

namespace {

// The binary node format, made for the one call that has no serializer of its own.
NodeSerializer& OrDefault(NodeSerializer* serializer,
                          std::optional<JsonBinarySerializer>& fallback) {
    return serializer != nullptr ? *serializer : fallback.emplace();
}

}  // namespace

void FileStorage::SaveNode(const std::string& name, const JsonNode* node,
                           NodeSerializer* serializer) {
    if (node == nullptr) {
        Delete(name);
        return;
    }
    std::optional<JsonBinarySerializer> fallback;
    NodeSerializer& used = OrDefault(serializer, fallback);
    SaveWithin(name, NodeSerializer::kMaxBytes,
               [&](CommitStream& stream) { used.Serialize(stream, node); });
}

int FileStorage::LoadVariant(const std::string& name, FileVariant variant, const Reader& reader,
                             const ErrorCallback& onError) {
    engine::Debug::Log("FileStorage: loading '" + name + "' (" + FileVariantName(variant) + ")");
    StorageReach reach = StorageFolder::Find(name);
    if (!reach.folder) {
        if (reach.failure == StorageFolder::Failure::Link) engine::Debug::LogWarning(reach.message);
        return kMissing;
    }
    const Located file{std::move(*reach.folder), StorageFolder::Leaf(VariantPath(name, variant))};
    const std::string path = file.Path();
    const Entry entry = file.What();
    if (entry == Entry::Directory) {
        // Not a copy, but where a copy belongs: reported as unreadable, so its owner can move it
        // aside before a save needs the name.
        return Failed(path,
                      engine::IOException("FileStorage: '" + path + "' is a directory, not a copy"),
                      onError);
    }
    if (entry != Entry::File) return kMissing;
    engine::Debug::Log("FileStorage: reading '" + path + "'");
    std::unique_ptr<CommitStream> stream;
    try {
        stream = CommitStream::OpenRead(file.folder, file.leaf);
        reader(*stream);
        stream->Close();
        engine::Debug::Log("FileStorage: loaded '" + name + "'");
        return kLoaded;
    } catch (const engine::NotSupportedException&) {
        throw;
    } catch (const std::exception& error) {
        stream.reset();
        return Failed(path, error, onError);
    } catch (...) {
        stream.reset();
        return Failed(path,
                      engine::EngineException("FileStorage: reading '" + path +
                                              "' raised a non-standard exception"),
                      onError);
    }
}

bool FileStorage::Load(const std::string& name, const Reader& reader,
                       const ErrorCallback& onMainError, const ErrorCallback& onBackupError) {
    const int main = LoadVariant(name, FileVariant::Main, reader, onMainError);
    if (main == kLoaded) return true;
    const int backup = LoadVariant(name, FileVariant::Backup, reader, onBackupError);
    if (backup == kLoaded) return true;
    // Both missing is a first start; a copy that exists and could not be read is a failure even
    // when the other copy is missing.
    return main == kMissing && backup == kMissing;
}

bool FileStorage::LoadBinary(const std::string& name, BinaryStorable& object,
                             const ErrorCallback& onMainError, const ErrorCallback& onBackupError) {
    return Load(
        name,
        [&object](CommitStream& stream) {
            engine::BinaryReader reader(stream);
            object.Read(reader, -1);
        },
        onMainError, onBackupError);
}

bool FileStorage::LoadXml(const std::string& name, XmlStorable& object,
                          const ErrorCallback& onMainError, const ErrorCallback& onBackupError) {
    return Load(
        name,
        [&object](CommitStream& stream) {
            XmlStreams::ReadWith(stream, stream.Path(),
                                 [&object](xmlTextReaderPtr reader) { object.Read(reader, -1); });
        },
        onMainError, onBackupError);
}

bool FileStorage::LoadXmlDocument(const std::string& name, XmlDocumentStorable& object,
                                  const ErrorCallback& onMainError,
                                  const ErrorCallback& onBackupError) {
    return Load(
        name,
        [&object](CommitStream& stream) {
            const XmlStreams::Document document = XmlStreams::LoadDocument(stream, stream.Path());
            stream.Close();
            object.Read(document.get());
        },
        onMainError, onBackupError);
}

bool FileStorage::LoadNodeInto(const std::string& name, const JsonNodePtr& container,
                               NodeSerializer* serializer, const ErrorCallback& onMainError,
                               const ErrorCallback& onBackupError) {
    if (!container) return true;
    std::optional<JsonBinarySerializer> fallback;
    NodeSerializer& used = OrDefault(serializer, fallback);
    return Load(
        name,
        [&](CommitStream& stream) {
            const JsonNodePtr node = used.Deserialize(stream);
            if (node) container->AddRange(node);
        },
        onMainError, onBackupError);
}

JsonNodePtr FileStorage::LoadNode(const std::string& name, NodeSerializer* serializer) {
    std::optional<JsonBinarySerializer> fallback;
    NodeSerializer& used = OrDefault(serializer, fallback);
    JsonNodePtr result;
    // Nothing is stored before a copy reads completely; a failed attempt leaves no node behind.
    const auto forget = [&](const std::exception&) { result.reset(); };
    Load(
        name, [&](CommitStream& stream) { result = used.Deserialize(stream); }, forget, forget);
    return result;
}

}  // namespace orvo
