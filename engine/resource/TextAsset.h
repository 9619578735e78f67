#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

// The contents of a data file (text or bytes) loaded through Resources.
class TextAsset : public Object {
  public:
    TextAsset(std::string name, std::string contents)
        : Object(std::move(name)), contents_(std::move(contents)) {}

    // Return the contents as UTF-8 text.
    const std::string& text() const noexcept { return contents_; }
    // Return the contents as raw bytes.
    std::string_view bytes() const noexcept { return contents_; }

  private:
    std::string contents_;
};

}  // namespace engine
