#pragma once

#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace orvo {

// Runs libxml2's XML writer, reader and document parser over standard streams, so the file
// storage can hand them its commit streams. Stream errors and parse errors raise after libxml2
// has returned (never through its C frames).
class XmlStreams {
  public:
    struct DocumentDeleter {
        void operator()(xmlDocPtr document) const { xmlFreeDoc(document); }
    };
    using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

    // Largest XML file read, as a document or through a reader; a bigger one is damaged or
    // hostile.
    static constexpr std::size_t kMaxDocumentBytes = 64u * 1024 * 1024;

    // Create a writer on the stream, run write with it, flush and free it (the stream stays open).
    static void WriteWith(std::ostream& stream, const std::function<void(xmlTextWriterPtr)>& write);
    // Create a reader on the stream, run read with it and free it; FormatException when the XML
    // was malformed or larger than kMaxDocumentBytes. name appears in messages.
    static void ReadWith(std::istream& stream, const std::string& name,
                         const std::function<void(xmlTextReaderPtr)>& read);

    // Return a new empty document (version 1.0).
    static Document NewDocument();
    // Write the document as indented UTF-8.
    static void SaveDocument(std::ostream& stream, xmlDocPtr document);
    // Parse a document from the stream (no network, no entity expansion); FormatException when
    // malformed or larger than kMaxDocumentBytes.
    static Document LoadDocument(std::istream& stream, const std::string& name);
};

}  // namespace orvo
