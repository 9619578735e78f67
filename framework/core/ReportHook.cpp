#include "framework/core/ReportHook.h"

namespace orvo {

void ReportHook::Notify(int /*id*/) {}

void ReportHook::ReportValue(std::string_view /*eventId*/, int /*value*/) {}

void ReportHook::Flush() {}

}  // namespace orvo
