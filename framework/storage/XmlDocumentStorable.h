#pragma once

#include <libxml/tree.h>

namespace orvo {

// An object the file storage saves and loads as a whole XML document.
class XmlDocumentStorable {
  public:
    virtual ~XmlDocumentStorable() = default;
    // Build the object's content into an empty document.
    virtual void Write(xmlDocPtr document) = 0;
    // Read the object from a parsed document.
    virtual void Read(xmlDocPtr document) = 0;
};

}  // namespace orvo
