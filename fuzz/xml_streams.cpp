// Reads any bytes as XML through the file storage's streams: as a document, and through the pull
// reader. A malformed text raises FormatException and nothing else. A document that loads saves;
// when the pull reader read it too, what it saved loads and saves to the same text and reads
// through the pull reader. What the pull reader reads writes back through the XML writer to text
// that reads as the same nodes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/Exceptions.h"
#include "framework/storage/XmlStreams.h"
#include "fuzz/FuzzTree.h"

using orvo::XmlStreams;
using orvo::fuzz::FuzzTree;

namespace {

// One node of the pull reader's walk; neighbouring texts are one node, comments, processing
// instructions and the document type are left out.
struct Node {
    int type = 0;  // XML_READER_TYPE_ELEMENT, _END_ELEMENT or _TEXT
    std::string name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool empty = false;

    bool operator==(const Node&) const = default;
};

struct Walk {
    std::vector<Node> nodes;
    bool entityReference = false;  // kept as a reference: the writer cannot write it back
    bool failed = false;           // the reader stopped with an error
};

std::string Text(const xmlChar* text) {
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

void ReadNodes(xmlTextReaderPtr reader, Walk& walk) {
    int status = 0;
    while ((status = xmlTextReaderRead(reader)) == 1) {
        const int type = xmlTextReaderNodeType(reader);
        switch (type) {
            case XML_READER_TYPE_ELEMENT: {
                Node node{type, Text(xmlTextReaderConstName(reader)), {}, {}, false};
                node.empty = xmlTextReaderIsEmptyElement(reader) == 1;
                while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
                    node.attributes.emplace_back(Text(xmlTextReaderConstName(reader)),
                                                 Text(xmlTextReaderConstValue(reader)));
                }
                xmlTextReaderMoveToElement(reader);
                walk.nodes.push_back(std::move(node));
                break;
            }
            case XML_READER_TYPE_END_ELEMENT:
                walk.nodes.push_back(
                    Node{type, Text(xmlTextReaderConstName(reader)), {}, {}, false});
                break;
            case XML_READER_TYPE_TEXT:
            case XML_READER_TYPE_CDATA:
            case XML_READER_TYPE_WHITESPACE:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: {
                if (walk.nodes.empty() || walk.nodes.back().type != XML_READER_TYPE_TEXT)
                    walk.nodes.push_back(Node{XML_READER_TYPE_TEXT, {}, {}, {}, false});
                walk.nodes.back().text += Text(xmlTextReaderConstValue(reader));
                break;
            }
            case XML_READER_TYPE_ENTITY_REFERENCE:
                walk.entityReference = true;
                break;
            default:
                break;
        }
    }
    walk.failed = status < 0;
}

// Return the walk of the text, or nothing when the streams refuse it (as they promise to).
std::optional<Walk> Pull(const std::string& text) {
    std::istringstream in(text);
    Walk walk;
    try {
        XmlStreams::ReadWith(in, "fuzz", [&](xmlTextReaderPtr reader) { ReadNodes(reader, walk); });
    } catch (const engine::FormatException&) {
        return std::nullopt;
    }
    if (walk.failed) FuzzTree::Fail("the reader stopped on an error that was not raised");
    return walk;
}

std::string WriteNodes(const std::vector<Node>& nodes) {
    std::ostringstream out;
    XmlStreams::WriteWith(out, [&](xmlTextWriterPtr writer) {
        xmlTextWriterStartDocument(writer, nullptr, "UTF-8", nullptr);
        for (const Node& node : nodes) {
            if (node.type == XML_READER_TYPE_ELEMENT) {
                xmlTextWriterStartElement(writer, BAD_CAST node.name.c_str());
                for (const auto& [name, value] : node.attributes)
                    xmlTextWriterWriteAttribute(writer, BAD_CAST name.c_str(),
                                                BAD_CAST value.c_str());
                if (node.empty) xmlTextWriterEndElement(writer);
            } else if (node.type == XML_READER_TYPE_END_ELEMENT) {
                xmlTextWriterFullEndElement(writer);
            } else {
                xmlTextWriterWriteString(writer, BAD_CAST node.text.c_str());
            }
        }
        xmlTextWriterEndDocument(writer);
    });
    return out.str();
}

void ReadDocument(const std::string& bytes, bool pulled) {
    XmlStreams::Document document;
    try {
        std::istringstream in(bytes);
        document = XmlStreams::LoadDocument(in, "fuzz");
    } catch (const engine::FormatException&) {
        return;
    }
    const auto save = [](xmlDocPtr saved) {
        std::ostringstream out;
        XmlStreams::SaveDocument(out, saved);
        return out.str();
    };
    const std::string written =
        FuzzTree::Must("saving the document", [&] { return save(document.get()); });
    // Namespace errors, which the pull reader refuses, may save as text that reads differently.
    if (!pulled) return;
    const XmlStreams::Document reloaded = FuzzTree::Must("loading the saved document", [&] {
        std::istringstream in(written);
        return XmlStreams::LoadDocument(in, "saved");
    });
    if (FuzzTree::Must("saving again", [&] { return save(reloaded.get()); }) != written)
        FuzzTree::Fail("a saved document saves differently once loaded");
    if (!Pull(written)) FuzzTree::Fail("a saved document does not read through the pull reader");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<Walk> walk = Pull(bytes);
    ReadDocument(bytes, walk.has_value());
    if (!walk || walk->entityReference) return 0;
    const std::string written =
        FuzzTree::Must("writing what was read", [&] { return WriteNodes(walk->nodes); });
    const std::optional<Walk> reread = Pull(written);
    if (!reread) FuzzTree::Fail("what the writer wrote does not read");
    if (reread->nodes != walk->nodes) FuzzTree::Fail("written and read back, the nodes differ");
    return 0;
}
