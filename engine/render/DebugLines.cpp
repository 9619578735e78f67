/*
 * Collects debug lines in one static list; once it holds MaxLines, Draw drops new lines and keeps
 * the older ones until Clear.
 */
#include "engine/render/DebugLines.h"

#include <vector>

namespace engine {
namespace {

std::vector<DebugLines::Line>& Store() {
    static std::vector<DebugLines::Line> lines;
    return lines;
}

}  // namespace

void DebugLines::Draw(const Vector3& start, const Vector3& end, const Color& color) {
    std::vector<Line>& lines = Store();
    if (lines.size() >= MaxLines) return;
    lines.push_back({start, end, Color32(color)});
}

// The span views the list itself, so the next Draw or Clear can invalidate it.
std::span<const DebugLines::Line> DebugLines::Lines() {
    return Store();
}

void DebugLines::Clear() {
    Store().clear();
}

}  // namespace engine
