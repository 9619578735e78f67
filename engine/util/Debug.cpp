/*
 * Logging entry points build a LogEntry and hand it to one process-wide sink, or print it to
 * stderr while no sink is set. The sink and its mutex are shared by all callers. LogCapture swaps
 * its own sink in on construction and puts the old one back on destruction, so nested captures
 * must end in reverse order of creation.
 */
#include "engine/util/Debug.h"

#include <cstdio>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Function-local statics are built on first use, so logging also works from another file's static
// initializers.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}

void WriteDefault(const LogEntry& entry) {
    std::fprintf(stderr, "[%s] %s\n", Debug::TypeName(entry.type), entry.message.c_str());
}

}  // namespace

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}

void Debug::LogException(const std::exception& exception) {
    const auto* kind = dynamic_cast<const Exception*>(&exception);
    // Exceptions outside the engine's hierarchy have no KindName and are all labelled
    // "std::exception".
    std::string text = kind != nullptr ? kind->KindName() : "std::exception";
    text += ": ";
    text += exception.what();
    Write(LogType::Exception, text);
}

void Debug::Write(LogType type, std::string_view message) {
    LogEntry entry{type, std::string(message)};
    Sink sink;
    {
        // Copy the sink under the lock but call it after release, since a sink that logs or calls
        // SetSink would otherwise deadlock on this non-recursive mutex.
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink) {
        sink(entry);
    } else {
        WriteDefault(entry);
    }
}

Debug::Sink Debug::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

const char* Debug::TypeName(LogType type) {
    switch (type) {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Exception:
            return "Exception";
    }
    // Reached only by a value that is none of the enumerators.
    return "Log";
}

LogCapture::LogCapture() {
    previous_ = Debug::SetSink([this](const LogEntry& entry) {
        // Entries can arrive from several threads, so this lock also covers the readers below.
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
    });
}

LogCapture::~LogCapture() {
    Debug::SetSink(std::move(previous_));
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

int LogCapture::Count(LogType type, std::string_view text) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const auto& entry : entries_) {
        if (entry.type == type && entry.message.find(text) != std::string::npos) ++count;
    }
    return count;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
