/*
 * Moves bytes between a stream and memory in one piece for derived serializers: reading gathers
 * the rest of the input under a size limit, writing sends a finished buffer and turns a stream
 * failure into an exception.
 */
#include "framework/storage/NodeSerializer.h"

#include "engine/util/Exceptions.h"

namespace orvo {

std::string NodeSerializer::ReadAll(std::istream& stream) {
    std::streambuf* buffer = stream.rdbuf();
    if (!buffer) throw engine::IOException("NodeSerializer: the input stream has no buffer");
    // Read through the buffer so that reaching the end does not trip a stream's failure mask.
    std::string bytes;
    char chunk[16 * 1024];
    for (;;) {
        const std::streamsize read = buffer->sgetn(chunk, sizeof chunk);
        if (read <= 0) break;
        // Tested before the append, so the string never outgrows the limit: 4096 full chunks of 16
        // KiB make exactly 64 MiB and pass, one byte more raises.
        if (bytes.size() + static_cast<std::size_t>(read) > kMaxBytes) {
            throw engine::FormatException("NodeSerializer: the input holds more than " +
                                          std::to_string(kMaxBytes) + " bytes");
        }
        bytes.append(chunk, static_cast<std::size_t>(read));
    }
    return bytes;
}

void NodeSerializer::WriteAll(std::ostream& stream, std::string_view bytes) {
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the test, so a failure to pass on buffered bytes is noticed too.
    stream.flush();
    if (!stream) {
        throw engine::IOException("NodeSerializer: writing " + std::to_string(bytes.size()) +
                                  " bytes to the output stream failed");
    }
}

}  // namespace orvo
