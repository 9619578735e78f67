/*
 * Writes the plugin's leveled lines to the engine's log through two loggers, each created on first
 * use and holding its own threshold. The four public methods pick a rank and a label; Write
 * filters, builds the line and chooses the engine's channel.
 */
#include "native/OrvoLog.h"

#include "engine/util/Debug.h"

namespace native {

OrvoLog& OrvoLog::Foundation() {
    static OrvoLog log;
    return log;
}

OrvoLog& OrvoLog::GameCenter() {
    static OrvoLog log;
    return log;
}

void OrvoLog::Error(std::string_view message, std::string_view tag) const {
    Write(1, "[Error] ", message, tag);
}

void OrvoLog::Warning(std::string_view message, std::string_view tag) const {
    Write(2, "[Warning] ", message, tag);
}

void OrvoLog::Debug(std::string_view message, std::string_view tag) const {
    Write(3, "[Debug] ", message, tag);
}

void OrvoLog::Info(std::string_view message, std::string_view tag) const {
    Write(4, "[Info] ", message, tag);
}

void OrvoLog::Write(int minimum, std::string_view label, std::string_view message,
                    std::string_view tag) const {
    // At the initial level of 1 a warning stops here, as 1 < 2, before any text is built.
    if (Level() < minimum) return;
    std::string line;
    if (!tag.empty()) {
        line += tag;
        line += ": ";
    }
    line += label;
    line += message;
    if (minimum == 1) {
        engine::Debug::LogError(line);
    } else if (minimum == 2) {
        engine::Debug::LogWarning(line);
    } else {
        // Debug and info lines share this channel, so the label alone tells them apart.
        engine::Debug::Log(line);
    }
}

}  // namespace native
