/*
 * Tests how FileStorage commits, falls back, copies, moves and locates its files. A save writes a
 * temp file beside main, and a marked close makes it main while the former main becomes the
 * backup; a load tries main first and then the backup. The tests set up these copies by saving
 * twice, by writing bytes directly or by moving variants, then compare contents and error
 * callbacks. Binary and XML objects pass through the same steps by way of Record. The last test
 * changes the storage directory through a registered root.
 */
#include "framework/storage/FileStorage.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "engine/io/BinaryReader.h"
#include "engine/io/BinaryWriter.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/core/FrameworkRootBase.h"
#include "framework/storage/BinaryStorable.h"
#include "framework/storage/XmlDocumentStorable.h"
#include "framework/storage/XmlStorable.h"
#include "framework/storage/XmlStreams.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StorageFixture.h"

namespace orvo {
namespace {

using engine::LogCapture;
using engine::LogType;

// Test content is "ok:<text>"; anything else fails to read, as a corrupt file would.
void SaveText(const std::string& name, const std::string& text) {
    // Goes through the full commit, so calling it twice with one name leaves the first text in the
    // backup and the second in main.
    FileStorage::SaveWith(name, [&](CommitStream& stream) { stream << "ok:" << text; });
}

std::string ReadAll(CommitStream& stream) {
    // The buffer iterator takes raw characters, where formatted extraction would skip whitespace.
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

// The returned reader keeps a reference to the optional, which must therefore outlive it. The
// value is set after the prefix check, so a failed attempt leaves it as it was and a test can tell
// which copy was accepted.
FileStorage::Reader TextReader(std::optional<std::string>& into) {
    return [&into](CommitStream& stream) {
        const std::string bytes = ReadAll(stream);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. An empty file fails it too.
        if (bytes.rfind("ok:", 0) != 0) throw engine::FormatException("not a test file: " + bytes);
        into = bytes.substr(3);
    };
}

class FileStorageTest : public testing::StorageFixture {};

TEST_F(FileStorageTest, FirstSaveWritesOnlyMainAndSecondKeepsTheFirstAsBackup) {
    SaveText("save.dat", "one");
    EXPECT_TRUE(Has("save.dat", FileVariant::Main));
    EXPECT_FALSE(Has("save.dat", FileVariant::Backup));
    EXPECT_FALSE(Has("save.dat", FileVariant::Temp));

    SaveText("save.dat", "two");
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:two");
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Backup), "ok:one");
    EXPECT_FALSE(Has("save.dat", FileVariant::Temp));
}

TEST_F(FileStorageTest, SavingNullDeletesMainAndBackupButLeavesAStaleTemp) {
    SaveText("save.dat", "one");
    SaveText("save.dat", "two");
    // A completed save leaves no temp file, so one is planted by hand to show that deleting does
    // not touch it.
    WriteFile("save.dat", FileVariant::Temp, "stale");

    FileStorage::SaveBinary("save.dat", nullptr);

    // Without a variant the question covers main and backup, but not the temp file.
    EXPECT_FALSE(FileStorage::Exists("save.dat"));
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Temp), "stale");
}

// The state in which a copy is placed before a load. Corrupt means present but refused by the text
// reader.
enum class Copy { Missing, Good, Corrupt };

struct FallbackCase {
    const char* label;
    Copy main;
    Copy backup;
    bool result;
    // Stays empty when no copy was accepted, which tells a load that found nothing from one that
    // read text.
    std::optional<std::string> read;
    bool mainErrorCalled;
    bool backupErrorCalled;
};

// Runs the nine combinations of main and backup states. Two missing copies count as success with
// nothing read, whereas a corrupt copy with no good one behind it gives false. A missing main
// calls no error handler, and a good main means the backup is not examined, even if it is corrupt.
TEST_F(FileStorageTest, LoadFallsBackFromMainToBackup) {
    const FallbackCase cases[] = {
        {"both missing", Copy::Missing, Copy::Missing, true, std::nullopt, false, false},
        {"main missing, backup good", Copy::Missing, Copy::Good, true, "backup", false, false},
        {"main missing, backup corrupt", Copy::Missing, Copy::Corrupt, false, std::nullopt, false,
         true},
        {"main good, backup missing", Copy::Good, Copy::Missing, true, "main", false, false},
        {"main good, backup good", Copy::Good, Copy::Good, true, "main", false, false},
        {"main good, backup corrupt", Copy::Good, Copy::Corrupt, true, "main", false, false},
        // A broken main with nothing to fall back on is a failure, not a first start.
        {"main corrupt, backup missing", Copy::Corrupt, Copy::Missing, false, std::nullopt, true,
         false},
        {"main corrupt, backup good", Copy::Corrupt, Copy::Good, true, "backup", true, false},
        {"main corrupt, backup corrupt", Copy::Corrupt, Copy::Corrupt, false, std::nullopt, true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A missing copy is set up by doing nothing, so the files of the previous row have to be
        // removed first.
        FileStorage::Delete("save.dat");
        auto place = [&](FileVariant variant, Copy copy, const char* text) {
            if (copy == Copy::Good) WriteFile("save.dat", variant, std::string("ok:") + text);
            // The hex escape ends before the g, which is no hex digit, so the file starts with
            // byte 1 and lacks the expected prefix.
            if (copy == Copy::Corrupt) WriteFile("save.dat", variant, "\x01garbage");
        };
        place(FileVariant::Main, c.main, "main");
        place(FileVariant::Backup, c.backup, "backup");

        LogCapture log;
        std::optional<std::string> read;
        bool mainError = false;
        bool backupError = false;
        const bool result = FileStorage::Load(
            "save.dat", TextReader(read), [&](const std::exception&) { mainError = true; },
            [&](const std::exception&) { backupError = true; });

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(mainError, c.mainErrorCalled);
        EXPECT_EQ(backupError, c.backupErrorCalled);
        // A copy that fails to read calls its handler and logs one error and one exception. Two
        // corrupt copies therefore give 2 of each, while a missing copy adds none.
        const int failures = (c.mainErrorCalled ? 1 : 0) + (c.backupErrorCalled ? 1 : 0);
        EXPECT_EQ(log.Count(LogType::Error, directory_.string()), failures);
        EXPECT_EQ(log.Count(LogType::Exception, "not a test file"), failures);
    }
}

TEST_F(FileStorageTest, AWriterThatThrowsHalfwayLeavesThePreviousContent) {
    SaveText("save.dat", "one");
    SaveText("save.dat", "two");

    // The writer's own exception type has to reach the caller instead of being wrapped as an I/O
    // error.
    EXPECT_THROW(FileStorage::SaveWith("save.dat",
                                       [](CommitStream& stream) {
                                           stream << "ok:half";
                                           throw engine::InvalidOperationException("halfway");
                                       }),
                 engine::InvalidOperationException);

    EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:two");
    // Still the first text: had the failed save rotated the files, the second would be here.
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Backup), "ok:one");
    std::optional<std::string> read;
    EXPECT_TRUE(FileStorage::Load("save.dat", TextReader(read)));
    EXPECT_EQ(read, "two");
}

TEST_F(FileStorageTest, AWriteBeyondTheFileSizeLimitRaisesAndCommitsNothing) {
    SaveText("save.dat", "one");
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the storage can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Lowers just the soft limit, which an unprivileged process may raise again up to the
    // unchanged hard limit.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    EXPECT_THROW(
        FileStorage::SaveWith(
            "save.dat", [](CommitStream& stream) { stream << "ok:" << std::string(100000, 'x'); }),
        engine::IOException);

    ::setrlimit(RLIMIT_FSIZE, &previous);
    // The size limit is lifted before the old handler returns, since a large write between the two
    // steps could otherwise kill the process. Both settings are process-wide and would affect
    // later tests.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:one");
    // The oversized write of 100,003 bytes failed before main was moved aside, so no backup came
    // into being.
    EXPECT_FALSE(Has("save.dat", FileVariant::Backup));
}

TEST_F(FileStorageTest, AWriterThatSwallowsAStreamErrorStillCommitsNothing) {
    SaveText("save.dat", "one");
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    EXPECT_THROW(FileStorage::SaveWith("save.dat",
                                       [](CommitStream& stream) {
                                           // Turns off stream exceptions, so the failed write
                                           // merely sets state bits and the writer returns
                                           // normally. The save must therefore check the stream
                                           // state itself before it commits.
                                           stream.exceptions(std::ios_base::goodbit);
                                           stream << "ok:" << std::string(100000, 'x');
                                       }),
                 engine::IOException);

    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:one");
}

TEST_F(FileStorageTest, BackupAndTempLieBesideMainAsStemSuffixExtension) {
    struct Case {
        std::string name;
        std::string backup;
        std::string temp;
    };
    // The suffix goes between stem and extension, and at the end when there is no extension. The
    // directory part is kept, so the three variants lie in one directory.
    const Case cases[] = {
        {"dir/stem.ext", "dir/stem-backup.ext", "dir/stem-temp.ext"},
        {"stem", "stem-backup", "stem-temp"},
        {"a/b/save.bin", "a/b/save-backup.bin", "a/b/save-temp.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileStorage::VariantPath(c.name, FileVariant::Main), c.name);
        EXPECT_EQ(FileStorage::VariantPath(c.name, FileVariant::Backup), c.backup);
        EXPECT_EQ(FileStorage::VariantPath(c.name, FileVariant::Temp), c.temp);
        // FullPath puts the storage directory in front of the relative path that VariantPath
        // gives.
        EXPECT_EQ(FileStorage::FullPath(c.name, FileVariant::Backup),
                  (directory_ / c.backup).string());
    }
    // A value outside the named variants is refused instead of being mapped to some path.
    EXPECT_THROW(FileStorage::VariantPath("x", static_cast<FileVariant>(3)),
                 engine::NotSupportedException);
}

// A copy that cannot be read turns into a false result, but an unknown variant is a mistake of the
// caller and has to come through as an exception.
TEST_F(FileStorageTest, AnUnknownVariantEscapesTheLoadAttempt) {
    std::optional<std::string> read;
    EXPECT_THROW(
        FileStorage::LoadVariant("save.dat", static_cast<FileVariant>(9), TextReader(read)),
        engine::NotSupportedException);
}

TEST_F(FileStorageTest, ASaveIntoASubdirectoryNeedsTheDirectory) {
    // A save does not create missing directories; the same call succeeds once the directory
    // exists.
    EXPECT_THROW(SaveText("slots/one.dat", "x"), engine::IOException);
    std::filesystem::create_directory(directory_ / "slots");
    SaveText("slots/one.dat", "x");
    SaveText("slots/one.dat", "y");
    EXPECT_EQ(ReadFile("slots/one.dat", FileVariant::Backup), "ok:x");
}

TEST_F(FileStorageTest, ExistsSeesMainOrBackup) {
    EXPECT_FALSE(FileStorage::Exists("save.dat"));
    // Written directly, because a first save would create main and no backup.
    WriteFile("save.dat", FileVariant::Backup, "ok:b");
    EXPECT_TRUE(FileStorage::Exists("save.dat"));
    EXPECT_FALSE(FileStorage::Exists("save.dat", FileVariant::Main));
    WriteFile("save.dat", FileVariant::Temp, "ok:t");
    FileStorage::Delete("save.dat");
    EXPECT_FALSE(FileStorage::Exists("save.dat"));
    // Delete without a variant removes main and backup and leaves the temp file.
    EXPECT_TRUE(FileStorage::Exists("save.dat", FileVariant::Temp));
}

TEST_F(FileStorageTest, CopyTakesTheBackupAlongOrRemovesAStaleOne) {
    SaveText("a.dat", "one");
    SaveText("a.dat", "two");
    FileStorage::Copy("a.dat", "b.dat", false);
    EXPECT_EQ(ReadFile("b.dat", FileVariant::Main), "ok:two");
    EXPECT_EQ(ReadFile("b.dat", FileVariant::Backup), "ok:one");
    // The target now exists and overwriting was not allowed, so the copy throws.
    EXPECT_THROW(FileStorage::Copy("a.dat", "b.dat", false), engine::IOException);

    SaveText("c.dat", "only");
    // The source has no backup this time. If the target kept its old one, a later fallback would
    // return "one", a text that c.dat never held.
    FileStorage::Copy("c.dat", "b.dat", true);
    EXPECT_EQ(ReadFile("b.dat", FileVariant::Main), "ok:only");
    EXPECT_FALSE(Has("b.dat", FileVariant::Backup));
    EXPECT_THROW(FileStorage::Copy("missing.dat", "d.dat", true), engine::IOException);
}

TEST_F(FileStorageTest, MoveRefusesAnExistingTargetAndReplacesItsBackup) {
    SaveText("a.dat", "one");
    SaveText("a.dat", "two");
    // A backup alone at the target does not block the move; it is replaced by the backup that
    // travels with the source.
    WriteFile("b.dat", FileVariant::Backup, "ok:stale");
    FileStorage::Move("a.dat", "b.dat");
    EXPECT_FALSE(FileStorage::Exists("a.dat"));
    EXPECT_EQ(ReadFile("b.dat", FileVariant::Main), "ok:two");
    EXPECT_EQ(ReadFile("b.dat", FileVariant::Backup), "ok:one");

    SaveText("c.dat", "three");
    EXPECT_THROW(FileStorage::Move("c.dat", "b.dat"), engine::IOException);
    EXPECT_EQ(ReadFile("b.dat", FileVariant::Main), "ok:two");
    EXPECT_THROW(FileStorage::Move("missing.dat", "e.dat"), engine::IOException);

    // MoveVariant reports an occupied target by returning false, where Move throws. Its last
    // argument allows replacing the target. That c.dat can still be moved also shows that the
    // refused calls left the source in place.
    EXPECT_FALSE(
        FileStorage::MoveVariant("c.dat", FileVariant::Main, "b.dat", FileVariant::Main, false));
    EXPECT_TRUE(
        FileStorage::MoveVariant("c.dat", FileVariant::Main, "b.dat", FileVariant::Main, true));
    EXPECT_EQ(ReadFile("b.dat", FileVariant::Main), "ok:three");
}

TEST_F(FileStorageTest, AStreamCommitsOnlyOnceAndOnlyWhenMarked) {
    SaveText("save.dat", "one");
    {
        auto stream = FileStorage::OpenTempForWrite("save.dat");
        *stream << "ok:unmarked";
        // Closed without a commit mark, so the written text is dropped. Closing also frees the
        // temp file, which is opened again below.
        stream->Close();
    }
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:one");

    auto stream = FileStorage::OpenTempForWrite("save.dat");
    *stream << "ok:two";
    // The mark has to be set before the close, because the close is what commits.
    stream->SetCommit();
    stream->Close();
    // The second close must do nothing. A repeated commit would disturb the files, and the backup
    // check below expects "one" to be still there.
    stream->Close();
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:two");
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Backup), "ok:one");
}

TEST_F(FileStorageTest, ASecondWriterOfTheSameTempIsRefused) {
    auto first = FileStorage::OpenTempForWrite("save.dat");
    *first << "ok:first";
    // Refused at opening, while the first stream is still open, so the first writer's bytes stay
    // intact and can be committed.
    EXPECT_THROW(FileStorage::OpenTempForWrite("save.dat"), engine::IOException);
    first->SetCommit();
    first->Close();
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:first");
}

TEST_F(FileStorageTest, AReadStreamSeeksAndTellsItsSize) {
    SaveText("save.dat", std::string(20000, 'z'));
    auto stream = FileStorage::OpenForRead("save.dat", FileVariant::Main);
    stream->seekg(0, std::ios::end);
    // Three bytes of prefix and 20,000 letters make 20,003.
    EXPECT_EQ(stream->tellg(), 20003);
    // Skips the prefix, so the next character is the first z and reading it moves the position
    // from 3 to 4.
    stream->seekg(3);
    char c = 0;
    stream->get(c);
    EXPECT_EQ(c, 'z');
    EXPECT_EQ(stream->tellg(), 4);
}

// A record of a few fields, saved the three ways the storage offers besides node trees.
struct Record final : BinaryStorable, XmlStorable, XmlDocumentStorable {
    std::int32_t score = 0;
    std::string player;
    // Starts at 0 so that the -1 handed over by a load can be told from a version that was never
    // passed.
    int versionSeen = 0;

    // The bytes carry no field names, so Read has to take the fields in this same order. The
    // overloads of Write and Read are told apart by their parameter types, one pair for each
    // storage form.
    void Write(engine::BinaryWriter& writer) override {
        writer.WriteInt32(score);
        writer.WriteString(player);
    }
    void Read(engine::BinaryReader& reader, int version) override {
        versionSeen = version;
        score = reader.ReadInt32();
        player = reader.ReadString();
    }
    void Write(xmlTextWriterPtr writer) override {
        xmlTextWriterStartDocument(writer, nullptr, "UTF-8", nullptr);
        xmlTextWriterStartElement(writer, BAD_CAST "record");
        xmlTextWriterWriteAttribute(writer, BAD_CAST "player", BAD_CAST player.c_str());
        xmlTextWriterWriteFormatAttribute(writer, BAD_CAST "score", "%d", score);
        xmlTextWriterEndElement(writer);
        xmlTextWriterEndDocument(writer);
    }
    void Read(xmlTextReaderPtr reader, int version) override {
        versionSeen = version;
        // The call returns 1 while there are nodes, 0 at the end and -1 on a parse error. The loop
        // stops on both of the latter, so it does not report broken XML by itself; the load has to
        // detect that.
        while (xmlTextReaderRead(reader) == 1) {
            if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) continue;
            ReadAttributes([&](const char* key) {
                // libxml2 returns a newly allocated copy or null, and ReadAttributes frees it.
                return reinterpret_cast<char*>(xmlTextReaderGetAttribute(reader, BAD_CAST key));
            });
        }
    }
    void Write(xmlDocPtr document) override {
        xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "record");
        xmlNewProp(root, BAD_CAST "player", BAD_CAST player.c_str());
        xmlNewProp(root, BAD_CAST "score", BAD_CAST std::to_string(score).c_str());
        // The document takes over the node and frees it together with itself, so the node is not
        // freed here.
        xmlDocSetRootElement(document, root);
    }
    // This form gets no version, so versionSeen keeps its initial value.
    void Read(xmlDocPtr document) override {
        xmlNodePtr root = xmlDocGetRootElement(document);
        ReadAttributes([&](const char* key) {
            return reinterpret_cast<char*>(xmlGetProp(root, BAD_CAST key));
        });
    }
    // Shared by both XML forms, which differ just in how an attribute is fetched. The getter must
    // return null or a string to be freed with xmlFree. A missing attribute leaves its field
    // alone, so elements without attributes do no harm.
    template <typename Get>
    void ReadAttributes(Get get) {
        if (char* text = get("player")) {
            player = text;
            // The assignment above has copied the text, so the buffer can go.
            xmlFree(text);
        }
        if (char* text = get("score")) {
            score = std::stoi(text);
            xmlFree(text);
        }
    }
};

TEST_F(FileStorageTest, StorableObjectsRoundTripAndReceiveMinusOne) {
    Record saved;
    saved.score = -42;
    // The non-ASCII letter checks that text encoding survives all three forms.
    saved.player = "Ülla";

    FileStorage::SaveBinary("r.bin", &saved);
    Record binary;
    EXPECT_TRUE(FileStorage::LoadBinary("r.bin", binary));
    EXPECT_EQ(binary.score, -42);
    EXPECT_EQ(binary.player, "Ülla");
    EXPECT_EQ(binary.versionSeen, -1);

    FileStorage::SaveXml("r.xml", &saved);
    Record xml;
    EXPECT_TRUE(FileStorage::LoadXml("r.xml", xml));
    EXPECT_EQ(xml.score, -42);
    EXPECT_EQ(xml.player, "Ülla");
    EXPECT_EQ(xml.versionSeen, -1);

    FileStorage::SaveXmlDocument("r.doc.xml", &saved);
    Record document;
    EXPECT_TRUE(FileStorage::LoadXmlDocument("r.doc.xml", document));
    EXPECT_EQ(document.score, -42);
    EXPECT_EQ(document.player, "Ülla");

    // Saving null deletes the files in the XML form as well as in the binary one.
    FileStorage::SaveXml("r.xml", nullptr);
    EXPECT_FALSE(FileStorage::Exists("r.xml"));
}

TEST_F(FileStorageTest, MalformedXmlFailsTheAttemptAndTheBackupIsRead) {
    Record saved;
    saved.score = 7;
    saved.player = "p";
    // The second breaks in the first bytes, which libxml2 reads before the reader is handed over.
    const std::string mains[] = {"<record player=\"bad\" score=\"1\"><unclosed></record>",
                                 std::string("<\0\0\0\0\0\0\0\0I>", 11)};
    // The second text is built with an explicit length of 11, because a plain literal would end at
    // its first zero byte. Both texts are tried through the streaming reader (x.xml) and the
    // document reader (d.xml).
    for (const std::string& main : mains) {
        for (const char* name : {"x.xml", "d.xml"}) {
            // The parentheses make the inner part a std::string first; adding the two character
            // pointers directly would not compile.
            SCOPED_TRACE(name + (": " + main.substr(0, 8)));
            if (std::string(name) == "x.xml") {
                FileStorage::SaveXml(name, &saved);
            } else {
                FileStorage::SaveXmlDocument(name, &saved);
            }
            // Makes the good copy the backup. In the second round the save has just rotated the
            // previous broken main into the backup, so replacing must be allowed.
            ASSERT_TRUE(
                FileStorage::MoveVariant(name, FileVariant::Main, name, FileVariant::Backup, true));
            WriteFile(name, FileVariant::Main, main);

            LogCapture log;
            Record loaded;
            bool mainError = false;
            // Another kind of exception leaves the flag false, so the test also fixes the error
            // type.
            const auto onMain = [&](const std::exception& e) {
                mainError = dynamic_cast<const engine::FormatException*>(&e) != nullptr;
            };
            const bool ok = std::string(name) == "x.xml"
                                ? FileStorage::LoadXml(name, loaded, onMain)
                                : FileStorage::LoadXmlDocument(name, loaded, onMain);
            EXPECT_TRUE(ok);
            EXPECT_TRUE(mainError);
            // The first broken text has readable attributes before its error, so the streaming
            // reader can fill the record with them. The backup read must then overwrite both
            // fields.
            EXPECT_EQ(loaded.score, 7);
            EXPECT_EQ(loaded.player, "p");
        }
    }
}

TEST_F(FileStorageTest, XmlBeyondTheSizeLimitIsNeitherReadNorWritten) {
    Record saved;
    saved.score = 7;
    saved.player = "p";
    // Many small elements: each node is small, only the whole is too large.
    const std::string element = "<e>" + std::string(1000, 'x') + "</e>";
    // An element takes 1,007 bytes. The division rounds down, so one extra element already passes
    // the limit, and the second adds margin.
    const std::size_t count = XmlStreams::kMaxDocumentBytes / element.size() + 2;
    for (const char* name : {"x.xml", "d.xml"}) {
        SCOPED_TRACE(name);
        const bool stream = std::string(name) == "x.xml";
        const auto save = [&](Record& record) {
            stream ? FileStorage::SaveXml(name, &record)
                   : FileStorage::SaveXmlDocument(name, &record);
        };
        save(saved);
        ASSERT_TRUE(
            FileStorage::MoveVariant(name, FileVariant::Main, name, FileVariant::Backup, true));
        {
            // Written directly, since a save would refuse this size. The inner scope closes and
            // flushes the file before it is loaded.
            std::ofstream out(PathOf(name), std::ios::binary);
            out << "<record player=\"huge\" score=\"1\">";
            for (std::size_t i = 0; i < count; ++i)
                out << element;
            out << "</record>";
        }
        LogCapture log;
        Record loaded;
        bool mainError = false;
        const auto onMain = [&](const std::exception& e) {
            // The message is checked so that a mere syntax error does not pass for the size
            // refusal.
            mainError = std::string(e.what()).find("larger than") != std::string::npos;
        };
        EXPECT_TRUE(stream ? FileStorage::LoadXml(name, loaded, onMain)
                           : FileStorage::LoadXmlDocument(name, loaded, onMain));
        EXPECT_TRUE(mainError);
        EXPECT_EQ(loaded.score, 7);

        // What the reader refuses is not written either; the copy on disk stays.
        FileStorage::Delete(name);
        save(saved);
        Record huge;
        // The attribute alone is as long as the limit, so the markup around it pushes the document
        // over.
        huge.player = std::string(XmlStreams::kMaxDocumentBytes, 'h');
        EXPECT_THROW(save(huge), engine::IOException);
        Record again;
        EXPECT_TRUE(stream ? FileStorage::LoadXml(name, again)
                           : FileStorage::LoadXmlDocument(name, again));
        EXPECT_EQ(again.player, "p");
        // Only one save succeeded after the delete, so a backup would mean that the refused one
        // had rotated main.
        EXPECT_FALSE(Has(name, FileVariant::Backup));
    }
}

// A root that keeps the files somewhere else than the engine's data path.
class ElsewhereRoot : public FrameworkRootBase {
  public:
    // Static because GetOrCreateRoot is given just the type and no path. It must be set before
    // files are looked up through this root.
    static inline std::string directory;
    std::string StorageDirectory() const override { return directory; }
};

// Sets the data path in the test itself, so that the default directory and the root's directory
// can be compared.
class FileStorageRootTest : public engine::EngineTest {
  protected:
    // TearDown runs even when an ASSERT ends the test early, so the application state is reset in
    // either case.
    void TearDown() override { engine::Application::Reset(); }
    engine::TempDirectory data_{"blocktime-data"};
    engine::TempDirectory elsewhere_{"blocktime-elsewhere"};
};

TEST_F(FileStorageRootTest, FilesLiveWhereTheRegisteredRootSays) {
    ASSERT_TRUE(engine::Application::SetPersistentDataPath(data_.path().string()));
    EXPECT_EQ(FileStorage::StorageDirectory(), data_.path().string());

    ElsewhereRoot::directory = elsewhere_.path().string();
    FrameworkRootBase::GetOrCreateRoot<ElsewhereRoot>();
    // The directory was already asked for above, so this shows that it is looked up anew and not
    // kept from the first use.
    EXPECT_EQ(FileStorage::StorageDirectory(), elsewhere_.path().string());
    SaveText("save.dat", "there");
    EXPECT_TRUE(std::filesystem::is_regular_file(elsewhere_.path() / "save.dat"));
    EXPECT_FALSE(std::filesystem::exists(data_.path() / "save.dat"));
    std::optional<std::string> read;
    EXPECT_TRUE(FileStorage::Load("save.dat", TextReader(read)));
    EXPECT_EQ(read, "there");
}

}  // namespace
}  // namespace orvo
