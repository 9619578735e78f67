#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Checks a level document (plain or gzip) for the authoring traps the reader would read another
// way than intended; each problem names its element and line.
class LevelValidator {
  public:
    // Return the problems found, "name:line: element: problem"; empty when the document is sound.
    static std::vector<std::string> Check(std::string_view bytes, const std::string& name);
};

}  // namespace game
