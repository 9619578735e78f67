#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

// One line written to the engine's log.
struct LogEntry {
    LogType type;
    std::string message;
};

// The engine's log. Thread-safe; by default it writes to standard error.
class Debug {
  public:
    using Sink = std::function<void(const LogEntry&)>;

    // Write an informational message.
    static void Log(std::string_view message);
    // Write a warning.
    static void LogWarning(std::string_view message);
    // Write an error.
    static void LogError(std::string_view message);
    // Write a caught exception with its kind and message.
    static void LogException(const std::exception& exception);
    // Write an entry of the given type.
    static void Write(LogType type, std::string_view message);

    // Replace the sink; an empty sink restores the default. Return the previous sink.
    static Sink SetSink(Sink sink);
    // Return the name of a log type ("Log", "Warning", "Error", "Exception").
    static const char* TypeName(LogType type);
};

// Collects every log entry while it lives, writing none of them to stderr. For tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Return a copy of the entries captured so far.
    std::vector<LogEntry> Entries() const;
    // Return how many captured entries have the type and contain the text (empty text: any).
    int Count(LogType type, std::string_view text = {}) const;
    // Return whether any captured entry of the type contains the text.
    bool Contains(LogType type, std::string_view text) const { return Count(type, text) > 0; }
    // Forget the entries captured so far.
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    Debug::Sink previous_;
};

}  // namespace engine
