#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A version number of 2 to 4 non-negative parts: major.minor[.build[.revision]]. Missing parts
// read -1 and order before any present part (1.2 < 1.2.0).
class Version {
  public:
    Version() = default;
    // Negative parts raise ArgumentOutOfRangeException.
    Version(int major, int minor);
    Version(int major, int minor, int build);
    Version(int major, int minor, int build, int revision);

    // Read "1.2", "1.2.3" or "1.2.3.4" (each part an invariant int, white space and '+'
    // allowed around it). A wrong number of parts raises ArgumentException, a part that is no
    // number FormatException, one beyond the int range OverflowException and a negative one
    // ArgumentOutOfRangeException.
    static Version Parse(std::string_view text);
    static bool TryParse(std::string_view text, Version& result);

    int Major() const { return major_; }
    int Minor() const { return minor_; }
    int Build() const { return build_; }
    int Revision() const { return revision_; }

    // Return the defined parts joined by '.'.
    std::string ToString() const;
    // Return the first fieldCount parts; more than are defined raises ArgumentException.
    std::string ToString(int fieldCount) const;

    friend bool operator==(const Version&, const Version&) = default;
    friend auto operator<=>(const Version&, const Version&) = default;

  private:
    int major_ = 0;
    int minor_ = 0;
    int build_ = -1;
    int revision_ = -1;
};

}  // namespace engine
