#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text from outside (the command line, the environment) made safe to print on a terminal.
class TerminalText {
  public:
    // Return the text in single quotes with every byte a terminal could act on written as
    // \xNN: C0 and C1 control characters, DEL and bytes that are not well-formed UTF-8. A
    // backslash and a single quote get a backslash, so the quoted form reads back unambiguously.
    static std::string Quoted(std::string_view text);
};

}  // namespace engine
