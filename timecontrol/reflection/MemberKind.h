#pragma once

namespace timecontrol {

// What a reflected name resolved to.
enum class MemberKind {
    None = 0,
    Field = 1,
    Property = 2,
    Method = 3,
};

}  // namespace timecontrol
