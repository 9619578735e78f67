#pragma once

#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

namespace orvo {

// An object the file storage saves and loads through a streaming XML writer and reader.
class XmlStorable {
  public:
    virtual ~XmlStorable() = default;
    // Write the object as XML, document start and end included.
    virtual void Write(xmlTextWriterPtr writer) = 0;
    // Read the object from XML; the storage passes -1 as version.
    virtual void Read(xmlTextReaderPtr reader, int version) = 0;
};

}  // namespace orvo
