/*
 * Keeps local notifications in a text file: a header line, then one line per entry with fire date,
 * badge, identifier, body and action split by tabs. Load and Store wrap the pure text functions
 * Parse and Write, and the public operations reload the file under mutex_, change the list and
 * write it back, so no list is cached between calls. DeliverDue takes out what has come due and
 * logs it. The badge number lives in memory alone. The C functions at the end pass their calls to
 * the Default schedule.
 */
#include "native/NotificationSchedule.h"

#include <charconv>
#include <chrono>
#include <memory>

#include "engine/app/Application.h"
#include "native/JsonText.h"
#include "native/OrvoLog.h"
#include "native/SafeFile.h"

namespace native {

namespace {
constexpr const char* kTag = "OrvoLocalNotifications";

// Tabs, newlines and backslashes are escaped, so one notification is one line.
std::string Escape(std::string_view text) {
    // The backslash is escaped too; otherwise a text holding a real backslash followed by t would
    // be read back as a tab.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // Steps onto the escaped character; a backslash at the very end has none, so the text is
        // refused.
        if (++i >= text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out.push_back('\\');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            default:
                // Unknown escapes are refused rather than passed through, in line with what Escape
                // can produce.
                return std::nullopt;
        }
    }
    // The limit applies to the text after unescaping, the same length that Write checks before
    // escaping.
    if (out.size() > NotificationSchedule::kMaxTextBytes || !IsValidUtf8(out)) return std::nullopt;
    return out;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    // The whole text must be used up: "12x" stops at the x and fails, and a number too large for T
    // fails through ec.
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::unique_ptr<NotificationSchedule>& TestSlot() {
    static std::unique_ptr<NotificationSchedule> schedule;
    return schedule;
}
}  // namespace

NotificationSchedule::NotificationSchedule(std::string path, Clock clock)
    : path_(std::move(path)), clock_(std::move(clock)) {}

NotificationSchedule& NotificationSchedule::Default() {
    // The slot is looked at on every call, so a test schedule takes over even after the static one
    // below was built. That one is made on the first call without a test schedule, and its clock
    // counts seconds since the epoch.
    if (TestSlot()) return *TestSlot();
    static NotificationSchedule schedule(
        engine::Application::persistentDataPath() + "/notifications.txt", [] {
            return static_cast<std::uint64_t>(
                std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count());
        });
    return schedule;
}

void NotificationSchedule::UseForTesting(std::unique_ptr<NotificationSchedule> schedule) {
    // Replacing the slot destroys the schedule it held, which ends references Default gave out to
    // it. Null brings back the file in the data folder.
    TestSlot() = std::move(schedule);
}

// Any broken rule refuses the whole text, so no partial list comes back. error may be null.
std::optional<std::vector<NotificationSchedule::Entry>> NotificationSchedule::Parse(
    std::string_view text, std::string* error) {
    const auto fail = [error](std::string message) {
        if (error != nullptr) *error = std::move(message);
        return std::nullopt;
    };
    if (text.size() > kMaxBytes) return fail("the schedule is too large");
    if (text.substr(0, kHeader.size()) != kHeader) return fail("the schedule has no header");
    // Write ends the text with a newline, so a file cut inside a line is noticed. The loop depends
    // on this: every search for a line end succeeds, and end is a valid position.
    if (text.back() != '\n') return fail("the schedule is truncated");
    std::vector<Entry> entries;
    std::size_t start = text.find('\n') + 1;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::string_view fields[5];
        std::size_t from = 0;
        for (int f = 0; f < 5; ++f) {
            const std::size_t tab = line.find('\t', from);
            // The first four fields must be followed by a tab and the fifth must not. With three
            // tabs the test fails at f = 3, with five at f = 4.
            if ((f == 4) != (tab == std::string_view::npos)) return fail("a line has not 5 fields");
            fields[f] = line.substr(from, f == 4 ? std::string_view::npos : tab - from);
            from = tab + 1;
        }
        Entry entry;
        if (!ParseNumber(fields[0], entry.fireDate) || !ParseNumber(fields[1], entry.badge)) {
            return fail("a date or badge is not a number");
        }
        auto identifier = Unescape(fields[2]);
        auto body = Unescape(fields[3]);
        auto action = Unescape(fields[4]);
        if (!identifier || !body || !action) return fail("a text is not valid");
        // Identifiers are stored after a '=', and "-" stands for none, so an empty identifier
        // and no identifier stay apart.
        if (identifier->empty()) return fail("an identifier field is empty");
        // "-" means no identifier, "=" an empty one, and "=-" an identifier that is itself a dash.
        if (identifier->front() == '=') {
            entry.identifier = identifier->substr(1);
        } else if (*identifier != "-") {
            return fail("an identifier field is not valid");
        }
        entry.body = std::move(*body);
        entry.action = std::move(*action);
        // Tested before the entry is added, so exactly kMaxEntries entries are still accepted, as
        // in Write.
        if (entries.size() >= kMaxEntries) return fail("the schedule has too many entries");
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Applies the limits of Parse on texts and entry count beforehand, so one unfit entry yields
// nullopt and not a file that Parse would refuse.
std::optional<std::string> NotificationSchedule::Write(const std::vector<Entry>& entries) {
    if (entries.size() > kMaxEntries) return std::nullopt;
    std::string out(kHeader);
    out.push_back('\n');
    for (const Entry& entry : entries) {
        for (const std::string* text : {&entry.body, &entry.action}) {
            if (text->size() > kMaxTextBytes || !IsValidUtf8(*text)) return std::nullopt;
        }
        if (entry.identifier &&
            (entry.identifier->size() + 1 > kMaxTextBytes || !IsValidUtf8(*entry.identifier))) {
            return std::nullopt;
        }
        out += std::to_string(entry.fireDate) + "\t" + std::to_string(entry.badge) + "\t" +
               (entry.identifier ? "=" + Escape(*entry.identifier) : std::string("-")) + "\t" +
               Escape(entry.body) + "\t" + Escape(entry.action) + "\n";
    }
    return out;
}

// A missing file is an empty schedule and is not logged. A refused read and a failed parse share
// one log line: error starts with the read's reason, and Parse replaces it when it fails.
std::vector<NotificationSchedule::Entry> NotificationSchedule::Load() {
    SafeFile::ReadResult read = SafeFile::Read(path_, kMaxBytes);
    if (read.status == SafeFile::ReadStatus::Missing) return {};
    std::string error = read.reason;
    if (read.status == SafeFile::ReadStatus::Ok) {
        if (auto entries = Parse(read.bytes, &error)) return std::move(*entries);
    }
    OrvoLog::Foundation().Error("The notification schedule '" + path_ + "' is not used: " + error,
                                kTag);
    return {};
}

bool NotificationSchedule::Store(const std::vector<Entry>& entries) {
    const auto text = Write(entries);
    // The file is touched only once the whole text exists, so entries that cannot be written leave
    // the stored schedule as it was.
    return text && SafeFile::WriteAtomically(path_, *text);
}

// The lock spans both the load and the store; otherwise two callers could read the same list and
// one new entry would be lost. An identifier already in use is not replaced, so both entries stay.
bool NotificationSchedule::Schedule(Entry entry) {
    std::lock_guard lock(mutex_);
    std::vector<Entry> entries = Load();
    entries.push_back(std::move(entry));
    return Store(entries);
}

int NotificationSchedule::Cancel(const std::string& identifier) {
    std::lock_guard lock(mutex_);
    std::vector<Entry> entries = Load();
    const auto removed = std::erase_if(entries, [&](const Entry& entry) {
        // Removes every entry with this identifier. One stored without an identifier does not
        // match, not even for an empty string.
        return entry.identifier && *entry.identifier == identifier;
    });
    // With nothing removed, the file is not rewritten.
    if (removed > 0) Store(entries);
    return static_cast<int>(removed);
}

void NotificationSchedule::CancelAll() {
    std::lock_guard lock(mutex_);
    if (!Load().empty()) Store({});
}

int NotificationSchedule::Count() {
    // Comes before the lock because DeliverDue takes the same non-recursive mutex. Counting
    // therefore also delivers: due entries are logged, may change the badge and are not counted.
    DeliverDue();
    std::lock_guard lock(mutex_);
    return static_cast<int>(Load().size());
}

std::vector<NotificationSchedule::Entry> NotificationSchedule::DeliverDue() {
    std::lock_guard lock(mutex_);
    std::vector<Entry> entries = Load();
    const std::uint64_t now = clock_();
    std::vector<Entry> due;
    std::vector<Entry> waiting;
    // An entry is due from its exact second on: at time 100, a fire date of 100 is delivered and
    // 101 waits. Both lists keep the file's order.
    for (Entry& entry : entries)
        (entry.fireDate <= now ? due : waiting).push_back(std::move(entry));
    // Without due entries the file is left alone, so frequent calls cost a read but no write.
    if (due.empty()) return due;
    Store(waiting);
    for (const Entry& entry : due) {
        OrvoLog::Foundation().Info("Notification: " + entry.body, kTag);
        // A badge of 0 or less leaves the number as it is, and the last positive one wins: due
        // badges 3, 0 and 5 end at 5.
        if (entry.badge > 0) badge_ = entry.badge;
    }
    return due;
}

int NotificationSchedule::BadgeNumber() {
    std::lock_guard lock(mutex_);
    return badge_;
}

void NotificationSchedule::SetBadgeNumber(int badge) {
    std::lock_guard lock(mutex_);
    // Not written to the file, so the number starts afresh with a new schedule object.
    badge_ = badge;
}

}  // namespace native

using native::NotificationSchedule;

extern "C" {

void OrvoLocalNotifications_Register(void) {
    // The desktop asks nobody; delivering what came due while the game was closed is its part.
    NotificationSchedule::Default().DeliverDue();
}

int OrvoLocalNotifications_BadgeNumber(void) {
    return NotificationSchedule::Default().BadgeNumber();
}

void OrvoLocalNotifications_SetBadgeNumber(int badge) {
    NotificationSchedule::Default().SetBadgeNumber(badge);
}

// Copies the strings, so the caller may free them afterwards. A null body or action becomes empty
// text. A null identifier is accepted, but such an entry cannot be taken out by Cancel; it leaves
// when due or through CancelAll.
void OrvoLocalNotifications_Schedule(const char* identifier, const char* body, const char* action,
                                     int badge, uint64_t fireDate) {
    NotificationSchedule::Entry entry;
    entry.fireDate = fireDate;
    if (identifier != nullptr) {
        entry.identifier = std::string(identifier);
    } else {
        native::OrvoLog::Foundation().Debug(
            "An identifier is not defined for this local notification", "OrvoLocalNotifications");
    }
    if (body != nullptr) entry.body = body;
    if (action != nullptr) entry.action = action;
    entry.badge = badge;
    if (!NotificationSchedule::Default().Schedule(std::move(entry))) {
        native::OrvoLog::Foundation().Error("Failed to schedule the local notification",
                                            "OrvoLocalNotifications");
    }
}

void OrvoLocalNotifications_Cancel(const char* identifier) {
    // Null is tested first, since a string_view cannot be made from it. Text that is not valid
    // UTF-8 cannot match anything, because Write refuses to store such an identifier.
    if (identifier == nullptr || !native::IsValidUtf8(identifier)) {
        native::OrvoLog::Foundation().Error(
            "Failed to cancel scheduled local notification. Passed identifier is empty or null.",
            "OrvoLocalNotifications");
        return;
    }
    NotificationSchedule::Default().Cancel(identifier);
}

void OrvoLocalNotifications_CancelAll(void) {
    NotificationSchedule::Default().CancelAll();
}

int OrvoLocalNotifications_Count(void) {
    // Delivers what is due before counting, so the result covers notifications still waiting.
    return NotificationSchedule::Default().Count();
}

}  // extern "C"
