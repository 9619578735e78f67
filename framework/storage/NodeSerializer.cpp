#include "framework/storage/NodeSerializer.h"

#include "engine/util/Exceptions.h"

namespace orvo {

std::string NodeSerializer::ReadAll(std::istream& stream) {
    std::streambuf* buffer = stream.rdbuf();
    if (!buffer) throw engine::IOException("NodeSerializer: the input stream has no buffer");
    // Read through the buffer so that reaching the end does not trip a stream's failure mask.
    std::string bytes;
    constexpr std::streamsize kChunk = 64 * 1024;
    for (;;) {
        const std::size_t start = bytes.size();
        bytes.resize(start + kChunk);
        const std::streamsize read = buffer->sgetn(bytes.data() + start, kChunk);
        bytes.resize(start + static_cast<std::size_t>(read > 0 ? read : 0));
        if (read < kChunk) break;
    }
    return bytes;
}

void NodeSerializer::WriteAll(std::ostream& stream, std::string_view bytes) {
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.flush();
    if (!stream) {
        throw engine::IOException("NodeSerializer: writing " + std::to_string(bytes.size()) +
                                  " bytes to the output stream failed");
    }
}

}  // namespace orvo
