/*
 * Checks where libxml2's complaints end up when XmlStreams writes and reads. Each test runs a
 * table of small operations with stderr and the engine log captured. Failures while writing must
 * appear in the log, while parse failures must appear only in the text of the FormatException.
 */
#include "framework/storage/XmlStreams.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace orvo {
namespace {

using engine::LogCapture;
using engine::LogType;

// What libxml2 itself reports while writing reaches the engine's log, never stderr.
TEST(XmlStreamsTest, LibxmlErrorsOfWritesGoToTheLogNotStderr) {
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a stream that refuses the bytes",
         [] {
             std::ofstream closed;  // never opened: every write fails
             EXPECT_THROW(XmlStreams::WriteWith(
                              closed,
                              [](xmlTextWriterPtr writer) {
                                  xmlTextWriterStartDocument(writer, nullptr, "UTF-8", nullptr);
                                  xmlTextWriterWriteElement(writer, BAD_CAST "a", BAD_CAST "1");
                              }),
                          engine::IOException);
         }},
        {"a writer used out of order",
         [] {
             // This stream accepts the bytes, so the only trouble is the late DTD call. No
             // exception is expected: the log entry is the sole sign of the misuse.
             std::ostringstream out;
             XmlStreams::WriteWith(out, [](xmlTextWriterPtr writer) {
                 xmlTextWriterStartElement(writer, BAD_CAST "a");
                 // A document type is allowed only before the first element.
                 xmlTextWriterStartDTD(writer, BAD_CAST "a", nullptr, nullptr);
             });
         }},
        {"a document saved to a refusing stream",
         [] {
             auto document = XmlStreams::NewDocument();
             // The document takes ownership of the new node, so the test must not free it.
             xmlDocSetRootElement(document.get(), xmlNewNode(nullptr, BAD_CAST "root"));
             std::ofstream closed;
             EXPECT_THROW(XmlStreams::SaveDocument(closed, document.get()), engine::IOException);
         }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ::testing::internal::CaptureStderr();
        c.run();
        // Ends the capture begun above; GoogleTest allows only one stderr capture at a time, so
        // each round must close its own.
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, "") << c.what;
        EXPECT_TRUE(log.Contains(LogType::Error, "libxml2: ")) << c.what;
    }
}

// Parse errors are the thrown exception's detail; they are neither printed nor logged twice.
TEST(XmlStreamsTest, ParseErrorsAreThrownWithTheirDetailAndNotLogged) {
    // The closing a arrives while b is still open, which libxml2 words as a tag mismatch; the
    // checks below look for that word.
    const std::string broken = "<a><b></a>";
    struct Case {
        const char* what;
        std::function<void(std::istream&)> read;
    };
    const Case cases[] = {
        {"reader",
         [](std::istream& in) {
             XmlStreams::ReadWith(in, "broken.xml", [](xmlTextReaderPtr reader) {
                 // xmlTextReaderRead returns 1 for a node, 0 at the end and -1 on an error, so the
                 // loop also stops at the bad tag. The callback ignores which it was: raising the
                 // exception is left to ReadWith.
                 while (xmlTextReaderRead(reader) == 1) {
                 }
             });
         }},
        {"document", [](std::istream& in) { XmlStreams::LoadDocument(in, "broken.xml"); }},
    };
    for (const Case& c : cases) {
        std::istringstream in(broken);
        LogCapture log;
        ::testing::internal::CaptureStderr();
        // Stays empty if nothing is thrown, so the two searches below then fail as well.
        std::string message;
        try {
            c.read(in);
        } catch (const engine::FormatException& e) {
            message = e.what();
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_NE(message.find("malformed XML in 'broken.xml': "), std::string::npos)
            << c.what << ": " << message;
        EXPECT_NE(message.find("mismatch"), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(log.Count(LogType::Error), 0) << c.what;
    }
}

}  // namespace
}  // namespace orvo
