#include "framework/storage/FileStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/io/BinaryReader.h"
#include "engine/io/BinaryWriter.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/core/FrameworkRootBase.h"
#include "framework/storage/BinaryStorable.h"
#include "framework/storage/JsonBinarySerializer.h"
#include "framework/storage/NodeSerializer.h"
#include "framework/storage/XmlDocumentStorable.h"
#include "framework/storage/XmlStorable.h"
#include "framework/storage/XmlStreams.h"

namespace orvo {
namespace fs = std::filesystem;

namespace {

constexpr const char* kBackupSuffix = "-backup";
constexpr const char* kTempSuffix = "-temp";

[[noreturn]] void ThrowFileError(const char* what, const fs::path& path,
                                 const std::error_code& ec) {
    throw engine::IOException(std::string("FileStorage: cannot ") + what + " '" + path.string() +
                              "': " + ec.message());
}

// Only a plain file counts as a stored copy: a link or a special file in the data folder is
// never followed, read or moved as one.
bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

// Whether anything at all is at the path, a dangling link included.
bool EntryExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void RemoveFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) ThrowFileError("delete", path, ec);
}

void RenameFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) ThrowFileError("move", from, ec);
}

void CopyFile(const fs::path& from, const fs::path& to, bool overwrite) {
    std::error_code ec;
    if (!FileExists(from)) {
        ThrowFileError("copy", from, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    if (EntryExists(to) && !FileExists(to)) {
        // Copying onto a link would write wherever it points.
        if (!overwrite)
            ThrowFileError("copy onto", to, std::make_error_code(std::errc::file_exists));
        RemoveFile(to);
    }
    fs::copy_file(from, to,
                  overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    if (ec) ThrowFileError("copy", from, ec);
}

// Make the renames of a commit durable: without this a power cut can bring back the old names.
void SyncDirectory(const fs::path& file) {
    fs::path directory = file.parent_path();
    if (directory.empty()) directory = ".";
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        ThrowFileError("open directory", directory,
                       std::error_code(errno, std::generic_category()));
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        ThrowFileError("sync directory", directory,
                       std::error_code(error, std::generic_category()));
}

// The folders a logical name passes through inside the data folder: a link there would lead a save
// or a load outside it, so none is followed. (The data folder itself may be a link its user made.)
std::optional<fs::path> LinkedFolder(const std::string& name) {
    const fs::path parent = fs::path(name).parent_path();
    if (parent.empty()) return std::nullopt;
    fs::path folder(FileStorage::StorageDirectory());
    for (const fs::path& part : parent) {
        folder /= part;
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(folder, ec))) return folder;
    }
    return std::nullopt;
}

void RequirePlainFolders(const std::string& name) {
    if (const auto folder = LinkedFolder(name)) {
        throw engine::IOException("FileStorage: '" + name + "' lies behind the link '" +
                                  folder->string() + "', which is not followed");
    }
}

void Report(const FileStorage::ErrorCallback& onError, const std::exception& error) {
    if (onError) onError(error);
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
    return !LinkedFolder(name) && FileExists(FullPath(name, variant));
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
    RequirePlainFolders(name);
    RequirePlainFolders(newName);
    CopyFile(FullPath(name, variant), FullPath(newName, newVariant), overwrite);
}

void FileStorage::Move(const std::string& name, const std::string& newName) {
    RequirePlainFolders(name);
    RequirePlainFolders(newName);
    const fs::path from = FullPath(name, FileVariant::Main);
    const fs::path to = FullPath(newName, FileVariant::Main);
    if (!FileExists(from)) {
        ThrowFileError("move", from, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    if (EntryExists(to))
        ThrowFileError("move onto", to, std::make_error_code(std::errc::file_exists));
    RenameFile(from, to);
    Delete(newName, FileVariant::Backup);
    MoveVariant(name, FileVariant::Backup, newName, FileVariant::Backup, true);
}

bool FileStorage::MoveVariant(const std::string& name, FileVariant variant,
                              const std::string& newName, FileVariant newVariant, bool overwrite) {
    RequirePlainFolders(name);
    RequirePlainFolders(newName);
    const fs::path from = FullPath(name, variant);
    const fs::path to = FullPath(newName, newVariant);
    if (!FileExists(from)) return false;
    // rename replaces the target atomically, so the target is never deleted first: there is no
    // moment without it.
    if (!overwrite && EntryExists(to)) return false;
    RenameFile(from, to);
    return true;
}

void FileStorage::Delete(const std::string& name) {
    Delete(name, FileVariant::Main);
    Delete(name, FileVariant::Backup);
}

void FileStorage::Delete(const std::string& name, FileVariant variant) {
    // What lies behind a link is not ours to delete.
    if (LinkedFolder(name)) return;
    const fs::path path = FullPath(name, variant);
    if (FileExists(path)) RemoveFile(path);
}

void FileStorage::CommitTemp(const std::string& name) {
    // Without a complete temp file there is nothing to commit, and the main file must stay.
    RequirePlainFolders(name);
    const fs::path temp = FullPath(name, FileVariant::Temp);
    if (!FileExists(temp)) {
        ThrowFileError("commit", temp, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    MoveVariant(name, FileVariant::Main, name, FileVariant::Backup, true);
    const fs::path main = FullPath(name, FileVariant::Main);
    RenameFile(temp, main);
    SyncDirectory(main);
}

std::unique_ptr<CommitStream> FileStorage::OpenTempForWrite(const std::string& name) {
    RequirePlainFolders(name);
    return CommitStream::OpenWrite(name, FullPath(name, FileVariant::Temp));
}

std::unique_ptr<CommitStream> FileStorage::OpenForRead(const std::string& name,
                                                       FileVariant variant) {
    RequirePlainFolders(name);
    return CommitStream::OpenRead(FullPath(name, variant));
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
    const std::string path = FullPath(name, variant);
    if (const auto folder = LinkedFolder(name)) {
        engine::Debug::LogWarning("FileStorage: '" + name + "' lies behind the link '" +
                                  folder->string() + "', which is not followed");
        return kMissing;
    }
    if (!FileExists(path)) return kMissing;
    engine::Debug::Log("FileStorage: reading '" + path + "'");
    std::unique_ptr<CommitStream> stream;
    try {
        stream = CommitStream::OpenRead(path);
        reader(*stream);
        stream->Close();
        engine::Debug::Log("FileStorage: loaded '" + name + "'");
        return kLoaded;
    } catch (const engine::NotSupportedException&) {
        throw;
    } catch (const std::exception& error) {
        engine::Debug::LogError("FileStorage: cannot read '" + path + "'");
        engine::Debug::LogException(error);
        stream.reset();
        Report(onError, error);
        return kFailed;
    } catch (...) {
        const engine::EngineException error("FileStorage: reading '" + path +
                                            "' raised a non-standard exception");
        engine::Debug::LogError("FileStorage: cannot read '" + path + "'");
        engine::Debug::LogException(error);
        stream.reset();
        Report(onError, error);
        return kFailed;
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
