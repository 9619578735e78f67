/*
 * Lets libxml2's C callbacks read from and write to standard streams. Each operation puts a
 * context struct on its own stack and gives libxml2 its address; a callback that fails stores its
 * exception there and returns -1, and the operation rethrows it once libxml2 has returned.
 * Messages raised outside a parse go to the log through handlers set once per thread, while parse
 * errors are kept in the input context and end up in the text of the thrown exception.
 */
#include "framework/storage/XmlStreams.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <cstdarg>
#include <cstdio>
#include <exception>
#include <istream>
#include <ostream>
#include <string>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace orvo {
namespace {

// libxml2 holds only the address of this struct, so it must stay in place until the output buffer
// is closed.
struct OutputContext {
    std::ostream* stream;
    std::exception_ptr error;
};

// Filled by two callbacks: ReadFromStream counts total and stores error, KeepParseError stores
// parseError.
struct InputContext {
    InputContext(std::istream& stream, std::size_t limit) : stream(&stream), limit(limit) {}
    std::istream* stream;
    std::size_t limit;
    std::size_t total = 0;
    std::exception_ptr error;
    std::string parseError;
};

int WriteToStream(void* context, const char* buffer, int length) {
    auto* out = static_cast<OutputContext*>(context);
    try {
        out->stream->write(buffer, length);
        // By default a stream reports a failed write only through its state, so the state is
        // tested after every block.
        if (!*out->stream)
            throw engine::IOException("XmlStreams: the stream refused the XML bytes");
        return length;
    } catch (...) {
        // The first exception names the cause; later calls on the same bad stream must not replace
        // it.
        if (!out->error) out->error = std::current_exception();
        return -1;
    }
}

// Serves both directions: the caller owns the stream, so closing only has to report success.
int CloseNothing(void*) {
    return 0;
}

int ReadFromStream(void* context, char* buffer, int length) {
    auto* in = static_cast<InputContext*>(context);
    try {
        in->stream->read(buffer, length);
        // A short read at the end of the stream is no error here: gcount still gives the bytes
        // that arrived, and a count of 0 tells libxml2 that the input is over.
        const auto got = static_cast<std::size_t>(in->stream->gcount());
        in->total += got;
        // The total runs across all calls, so input of exactly limit bytes passes and one byte
        // more raises.
        if (in->total > in->limit) {
            throw engine::FormatException("XmlStreams: the XML is larger than " +
                                          std::to_string(in->limit) + " bytes");
        }
        return static_cast<int>(got);
    } catch (...) {
        if (!in->error) in->error = std::current_exception();
        return -1;
    }
}

// libxml2 ends its messages with a newline, which would break up a log line or an exception text.
// A null message gives an empty string.
std::string Trimmed(const char* message) {
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// libxml2 reports what it meets outside a parse (a stream that refuses bytes, a writer used out
// of order) through handlers of its own that print to stderr; these send it to the log.
void LogXmlError(void*, xmlErrorPtr error) {
    if (error == nullptr) return;
    std::string text = "libxml2: " + Trimmed(error->message);
    if (error->file != nullptr)
        text += " (" + std::string(error->file) + " line " + std::to_string(error->line) + ")";
    if (error->level == XML_ERR_WARNING) {
        engine::Debug::LogWarning(text);
    } else {
        engine::Debug::LogError(text);
    }
}

// The few messages libxml2 prints without a structured error. The format is libxml2's own.
void LogXmlMessage(void*, const char* format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 511 characters plus the terminating zero.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    const std::string text = Trimmed(buffer);
    if (!text.empty()) engine::Debug::LogError("libxml2: " + text);
}

// libxml2's handlers belong to the thread, so each thread that uses XML sets them once.
void RouteErrorsToLog() {
    thread_local bool routed = false;
    if (routed) return;
    xmlSetStructuredErrorFunc(nullptr, LogXmlError);
    xmlSetGenericErrorFunc(nullptr, LogXmlMessage);
    routed = true;
}

// Parse errors belong to the thrown exception, not the log: keep the first one.
void KeepParseError(void* context, xmlErrorPtr error) {
    auto* in = static_cast<InputContext*>(context);
    if (error == nullptr || error->level == XML_ERR_WARNING || !in->parseError.empty()) return;
    in->parseError = Trimmed(error->message);
    // A non-empty parseError is also the mark that an error occurred, so a message without text
    // still needs a placeholder.
    if (in->parseError.empty()) in->parseError = "unknown error";
}

// Sends this thread's libxml2 errors to the input context while a document is parsed.
class ParseErrorsKept {
  public:
    explicit ParseErrorsKept(InputContext& context) {
        // Must come before the next line: on a thread's first use it installs the log handler,
        // which would otherwise replace KeepParseError.
        RouteErrorsToLog();
        xmlSetStructuredErrorFunc(&context, KeepParseError);
    }
    // Puts the log handler back while the context still exists, so the thread is not left with a
    // pointer to a dead stack object.
    ~ParseErrorsKept() { xmlSetStructuredErrorFunc(nullptr, LogXmlError); }
    ParseErrorsKept(const ParseErrorsKept&) = delete;
    ParseErrorsKept& operator=(const ParseErrorsKept&) = delete;
};

void ThrowIfFailed(const std::exception_ptr& error) {
    if (error) std::rethrow_exception(error);
}

}  // namespace

void XmlStreams::WriteWith(std::ostream& stream,
                           const std::function<void(xmlTextWriterPtr)>& write) {
    RouteErrorsToLog();
    OutputContext context{&stream, nullptr};
    xmlOutputBufferPtr buffer =
        xmlOutputBufferCreateIO(WriteToStream, CloseNothing, &context, nullptr);
    if (buffer == nullptr)
        throw engine::EngineException("XmlStreams: cannot create an output buffer");
    xmlTextWriterPtr writer = xmlNewTextWriter(buffer);
    if (writer == nullptr) {
        // The writer takes over the buffer only when it is created; until then the buffer has to
        // be closed here. Later xmlFreeTextWriter closes it.
        xmlOutputBufferClose(buffer);
        throw engine::EngineException("XmlStreams: cannot create an XML writer");
    }
    try {
        write(writer);
    } catch (...) {
        // Freeing the writer closes its buffer, which can still push out pending bytes, so the
        // context has to be alive here. The callback's own exception then goes on, ahead of any
        // stored stream error.
        xmlFreeTextWriter(writer);
        throw;
    }
    const int flushed = xmlTextWriterFlush(writer);
    xmlFreeTextWriter(writer);
    // Checked after the free, which may have written the last bytes, and before flushed, since a
    // refused stream also makes the flush fail and its exception says more.
    ThrowIfFailed(context.error);
    if (flushed < 0) throw engine::IOException("XmlStreams: the XML writer failed to flush");
}

void XmlStreams::ReadWith(std::istream& stream, const std::string& name,
                          const std::function<void(xmlTextReaderPtr)>& read) {
    RouteErrorsToLog();
    InputContext context(stream, kMaxDocumentBytes);
    xmlTextReaderPtr reader = xmlReaderForIO(ReadFromStream, CloseNothing, &context, name.c_str(),
                                             nullptr, XML_PARSE_NONET);
    if (reader == nullptr) {
        // Creating the reader can already pull bytes from the stream, so a stream failure or the
        // size limit may show up this early.
        ThrowIfFailed(context.error);
        throw engine::FormatException("XmlStreams: cannot start reading '" + name + "'");
    }
    // Set on this reader alone, so the thread's log handler stays as it is and needs no restoring.
    xmlTextReaderSetStructuredErrorHandler(reader, KeepParseError, &context);
    try {
        read(reader);
    } catch (...) {
        xmlFreeTextReader(reader);
        throw;
    }
    // An error in the first bytes, parsed while the reader was made, reaches no handler: the
    // reader only stops in its error state.
    const bool stopped = xmlTextReaderReadState(reader) == XML_TEXTREADER_MODE_ERROR;
    xmlFreeTextReader(reader);
    // A read that returns -1 also stops the parser, so the stream's exception is raised before the
    // XML is called malformed.
    ThrowIfFailed(context.error);
    if (!context.parseError.empty() || stopped) {
        throw engine::FormatException(
            "XmlStreams: malformed XML in '" + name + "': " +
            (context.parseError.empty() ? "the reader stopped on an error" : context.parseError));
    }
}

XmlStreams::Document XmlStreams::NewDocument() {
    RouteErrorsToLog();
    Document document(xmlNewDoc(BAD_CAST "1.0"));
    if (!document) throw engine::EngineException("XmlStreams: cannot create an XML document");
    return document;
}

void XmlStreams::SaveDocument(std::ostream& stream, xmlDocPtr document) {
    if (document == nullptr)
        throw engine::NullReferenceException("XmlStreams::SaveDocument: document is null");
    RouteErrorsToLog();
    OutputContext context{&stream, nullptr};
    xmlOutputBufferPtr buffer =
        xmlOutputBufferCreateIO(WriteToStream, CloseNothing, &context, nullptr);
    if (buffer == nullptr)
        throw engine::EngineException("XmlStreams: cannot create an output buffer");
    // Closes the buffer in every case.
    const int written = xmlSaveFormatFileTo(buffer, document, "UTF-8", 1);
    // A refused stream makes written negative as well; the stored exception goes first because it
    // carries the cause.
    ThrowIfFailed(context.error);
    if (written < 0) throw engine::IOException("XmlStreams: the XML document could not be written");
}

XmlStreams::Document XmlStreams::LoadDocument(std::istream& stream, const std::string& name) {
    InputContext context(stream, kMaxDocumentBytes);
    Document document;
    {
        // The inner block ends the redirection before anything is thrown below; context is
        // declared outside it and so outlives the handler that points to it.
        const ParseErrorsKept kept(context);
        document.reset(xmlReadIO(ReadFromStream, CloseNothing, &context, name.c_str(), nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    }
    ThrowIfFailed(context.error);
    // Without the recover option xmlReadIO returns null for XML that is not well-formed. The
    // detail falls back to a fixed text when no message was kept.
    if (!document) {
        const std::string detail =
            context.parseError.empty() ? "unknown error" : context.parseError;
        throw engine::FormatException("XmlStreams: malformed XML in '" + name + "': " + detail);
    }
    return document;
}

}  // namespace orvo
