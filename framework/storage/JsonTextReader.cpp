/*
 * Parses JSON text in one forward pass by recursive descent: ReadDocument takes a token, ReadValue
 * acts on it, and arrays and objects call ReadValue again for their contents. The methods share
 * the cursor pos_; NextToken leaves it on the first byte of a literal but past the opening quote
 * of a string, and the text readers count on that. elements_ and entries_ are stacks shared by
 * nested containers, each working above its own base index and cutting back to it when done. Text
 * views point into the input, scratch_ or repaired_, so a view must be used up before the next
 * text is read.
 */
#include "framework/storage/JsonTextReader.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/util/Exceptions.h"
#include "engine/util/Utf8.h"
#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonValue.h"
#include "framework/storage/NodeSerializer.h"

namespace orvo {
namespace {

// An unquoted word ends at one of these nine characters: the four that follow values and keys
// and the white space the tokenizer skips (NUL included).
constexpr std::array<bool, 256> MakeDelimiters() {
    std::array<bool, 256> table{};
    for (unsigned char c : {',', ']', '}', ':', ' ', '\t', '\n', '\r', '\0'}) {
        table[c] = true;
    }
    return table;
}
constexpr std::array<bool, 256> kDelimiter = MakeDelimiters();

bool IsDelimiter(char c) {
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    return kDelimiter[static_cast<unsigned char>(c)];
}

// The white space numbers may be surrounded with.
bool IsNumberWhite(char c) {
    // The range from tab to carriage return also takes in vertical tab and form feed, which are
    // not delimiters and can therefore stand inside a word.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimNumberWhite(std::string_view text) {
    while (!text.empty() && IsNumberWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsNumberWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Initial room in the two stacks, not a limit; they grow beyond it.
constexpr std::size_t kStackCapacity = 256;
// Keys of an object are checked against each other by a scan up to this many; a larger object
// takes its entries early and checks by its hashed index.
constexpr std::size_t kScannedKeys = 16;

// Multiplying kOnes by a byte repeats it in all eight positions: kOnes * '"' is
// 0x2222222222222222. kHighs picks the top bit of each byte.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// The high bit of every zero byte of word; bits above the lowest may be false alarms, so only
// the lowest one tells where a zero byte is.
std::uint64_t ZeroBytes(std::uint64_t word) {
    // Subtracting one sets the high bit of a zero byte, and ~word drops bytes that had it set
    // already. The borrow causes the false alarms: in 0x0100 the zero low byte borrows from the
    // 0x01 above it, and both get flagged.
    return (word - kOnes) & ~word & kHighs;
}

static_assert(std::endian::native == std::endian::little, "words are read little-endian");

// Where the eight bytes of word hold a quote or a backslash, as ZeroBytes tells.
std::uint64_t StringStops(std::uint64_t word) {
    // The XOR turns a byte equal to the wanted character into zero. False alarms lie above a true
    // hit of their own half, so the lowest bit of the combined result is still a true one.
    return ZeroBytes(word ^ (kOnes * '"')) | ZeroBytes(word ^ (kOnes * '\\'));
}

bool HasHighBit(std::uint64_t word) {
    return (word & kHighs) != 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only text is folded, so lowerWord must be passed in lower case.
bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

bool HasNonAscii(std::string_view text) {
    unsigned char any = 0;
    for (char c : text) {
        any |= static_cast<unsigned char>(c);
    }
    return (any & 0x80) != 0;
}

// Collects text with escapes, pairing the UTF-16 surrogates of \u escapes into one character;
// a surrogate without its partner becomes U+FFFD.
class EscapedText {
  public:
    explicit EscapedText(std::string& out) : out_(out) {}
    // A high surrogate still waiting at the end becomes U+FFFD here, so the collected text is
    // complete only once this object is gone.
    ~EscapedText() { Flush(); }

    void Append(const char* begin, const char* end) {
        if (begin == end) return;
        Flush();
        out_.append(begin, end);
    }
    void AppendByte(std::uint32_t byte) {
        Flush();
        out_.push_back(static_cast<char>(byte));
    }
    // Takes one UTF-16 unit. D83D is held back, and a following DE00 joins it to form U+1F600. A
    // second high surrogate instead flushes the first as U+FFFD and takes its place.
    void AppendUnit(std::uint32_t unit) {
        if (engine::Utf8::IsLowSurrogate(unit) && pendingHigh_ != 0) {
            engine::Utf8::Append(out_, engine::Utf8::CombineSurrogates(pendingHigh_, unit));
            pendingHigh_ = 0;
            return;
        }
        Flush();
        if (engine::Utf8::IsHighSurrogate(unit)) {
            pendingHigh_ = unit;
        } else {
            engine::Utf8::Append(out_, unit);
        }
    }
    void Flush() {
        if (pendingHigh_ == 0) return;
        engine::Utf8::Append(out_, engine::Utf8::kReplacement);
        pendingHigh_ = 0;
    }

  private:
    std::string& out_;
    char32_t pendingHigh_ = 0;
};

// Whether a real text beyond the range of a double is so by being huge rather than tiny: the
// decimal exponent of its leading digit, written exponent included, is above zero.
bool IsLargeMagnitude(std::string_view text) {
    // Needs a non-empty text that has the form of a real, with at least one digit after an 'e';
    // the callers of MakeReal ensure both.
    std::size_t i = (text.front() == '-' || text.front() == '+') ? 1 : 0;
    long long leading = 0;  // decimal exponent of the leading non-zero digit, plus one
    bool seenNonZero = false;
    bool inFraction = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        // For 123.4 leading ends at 3. For 0.00123 the two zeros after the point bring it to -2,
        // as the number is 0.123e-2.
        if (text[i] == '.') {
            inFraction = true;
        } else if (!seenNonZero && text[i] == '0') {
            if (inFraction) --leading;
        } else {
            seenNonZero = true;
            if (!inFraction) ++leading;
        }
    }
    long long exponent = 0;
    if (i < text.size()) {
        ++i;
        const bool negative = text[i] == '-';
        if (text[i] == '-' || text[i] == '+') ++i;
        for (; i < text.size(); ++i) {
            // The cap keeps an exponent of many digits from overflowing while leaving it far
            // beyond the range of a double.
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
        }
        if (negative) exponent = -exponent;
    }
    return leading + exponent > 0;
}

// Return whether the text is a real in the invariant culture: optional sign, digits with an
// optional '.', an optional exponent.
bool IsRealText(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, "." does not.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // Refuses an exponent without digits, such as "1e" or "1e+".
        if (i == text.size()) return false;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
    }
    return i == text.size();
}

}  // namespace

// Keeps pointers into the text instead of a copy, so the text must outlive the reader.
JsonTextReader::JsonTextReader(std::string_view text)
    : begin_(text.data()),
      pos_(text.data()),
      end_(text.data() + text.size()),
      arena_(new NodeArena(text.size())) {
    elements_.reserve(kStackCapacity);
    entries_.reserve(kStackCapacity);
}

// After a throw the stacks still hold nodes of half-read containers; they are dropped before the
// arena is closed.
JsonTextReader::~JsonTextReader() {
    elements_.clear();
    entries_.clear();
    arena_->Close();
}

// Reports the cursor's place, which for punctuation is just past the offending character. It must
// not return: ReadValue has no result to give after calling it.
void JsonTextReader::Fail(std::string_view what) const {
    throw engine::FormatException("JSON text: " + std::string(what) + " at byte " +
                                  std::to_string(pos_ - begin_));
}

JsonNodePtr JsonTextReader::ReadDocument() {
    const Token token = NextToken();
    // A null result thus means either a text without a value or the value null.
    if (token == Token::End) return nullptr;
    return ReadValue(token);
}

JsonTextReader::Token JsonTextReader::NextToken() {
    while (pos_ < end_) {
        const char c = *pos_++;
        switch (c) {
            case '\0':
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                continue;
            case ',':
                return Token::Comma;
            case ':':
                return Token::Colon;
            case '[':
                return Token::ArrayStart;
            case ']':
                return Token::ArrayEnd;
            case '{':
                return Token::ObjectStart;
            case '}':
                return Token::ObjectEnd;
            case '"':
                return Token::String;
            case '/': {
                // Remembered because a slash that opens no comment is the start of an unquoted
                // word, and the cursor has to go back to it.
                const char* slash = pos_ - 1;
                if (pos_ < end_) {
                    std::uint32_t next = static_cast<unsigned char>(*pos_++);
                    if (next == '\\') {
                        const Escape escape = ReadEscape();
                        next = escape.kind == Escape::End ? 0 : escape.value;
                    }
                    if (next == '*') {
                        SkipBlockComment();
                        continue;
                    }
                    if (next == '/') {
                        SkipLineComment();
                        continue;
                    }
                }
                pos_ = slash;
                return Token::Literal;
            }
            default:
                --pos_;
                return Token::Literal;
        }
    }
    return Token::End;
}

JsonTextReader::Escape JsonTextReader::ReadEscape() {
    if (pos_ == end_) return {Escape::End, 0};
    const char c = *pos_++;
    switch (c) {
        case 'b':
            return {Escape::Byte, 8};
        case 'f':
            return {Escape::Byte, 12};
        case 'n':
            return {Escape::Byte, 10};
        case 'r':
            return {Escape::Byte, 13};
        case 't':
            return {Escape::Byte, 9};
        case '0':
            return {Escape::Byte, 0};
        case 'u':
            break;
        default:
            return {Escape::Byte, static_cast<unsigned char>(c)};
    }
    // Four characters as one hexadecimal number, white space around the digits allowed; a
    // short or malformed one reads as the end of the input.
    if (end_ - pos_ < 4) {
        pos_ = end_;
        return {Escape::End, 0};
    }
    // For the four characters " 41 " the trimmed digits are "41", giving 4 * 16 + 1 = 65, the
    // letter A. White space between digits is not trimmed and fails in HexDigit.
    const std::string_view digits = TrimNumberWhite(std::string_view(pos_, 4));
    pos_ += 4;
    if (digits.empty()) return {Escape::End, 0};
    std::uint32_t unit = 0;
    for (char d : digits) {
        const int value = HexDigit(d);
        if (value < 0) return {Escape::End, 0};
        unit = unit * 16 + static_cast<std::uint32_t>(value);
    }
    return {Escape::Unit, unit};
}

void JsonTextReader::SkipBlockComment() {
    while (pos_ < end_) {
        std::uint32_t c = static_cast<unsigned char>(*pos_++);
        if (c == '\\') {
            const Escape escape = ReadEscape();
            if (escape.kind == Escape::End) return;
            c = escape.value;
        }
        if (c == '*' && pos_ < end_ && *pos_ == '/') {
            ++pos_;
            return;
        }
    }
}

void JsonTextReader::SkipLineComment() {
    while (pos_ < end_ && (*pos_ == ' ' || *pos_ == '\t')) {
        ++pos_;
    }
    while (pos_ < end_) {
        const char c = *pos_++;
        if (c == '\\') {
            // The escape takes the character after the backslash with it; a backslash right before
            // a line feed therefore carries the comment on to the next line.
            if (ReadEscape().kind == Escape::End) return;
        } else if (c == '\r' || c == '\n') {
            return;
        }
    }
}

// Returns the text itself when it is valid UTF-8, else a repaired copy in repaired_, which the
// next repair overwrites.
std::string_view JsonTextReader::Repaired(std::string_view text) {
    if (!HasNonAscii(text) || engine::Utf8::IsValid(text)) return text;
    repaired_ = engine::Utf8::Sanitize(text);
    return repaired_;
}

std::string_view JsonTextReader::ReadStringText() {
    const char* start = pos_;
    // Gathers the high bits of the bytes passed, so that plain ASCII text skips the UTF-8 check.
    unsigned char seen = 0;
    // Eight bytes at a time up to the first quote or backslash (bytes are little-endian).
    while (end_ - pos_ >= 8) {
        std::uint64_t word;
        // Copied because pos_ may not be aligned for an eight-byte read.
        std::memcpy(&word, pos_, 8);
        const std::uint64_t stops = StringStops(word);
        if (stops != 0) {
            // A quote in byte 4 sets bit 39 as the lowest stop, and 39 / 8 gives 4.
            const int before = std::countr_zero(stops) / 8;
            // Looks only at the bytes before the stop: with before at 4, the shift by 32 pushes
            // the other four out. A stop in byte 0 is excluded since shifting by 64 is undefined.
            if (before > 0 && HasHighBit(word << (64 - 8 * before))) seen = 0x80;
            pos_ += before;
            break;
        }
        if (HasHighBit(word)) seen = 0x80;
        pos_ += 8;
    }
    // Handles the stop found above as well as a tail shorter than eight bytes.
    while (pos_ < end_) {
        const char c = *pos_;
        if (c == '"') {
            const std::string_view text(start, static_cast<std::size_t>(pos_ - start));
            ++pos_;
            return (seen & 0x80) ? Repaired(text) : text;
        }
        // The text so far is passed along through start, as it has to be copied in front of the
        // decoded part.
        if (c == '\\') return ReadEscapedText(start, true);
        seen |= static_cast<unsigned char>(c);
        ++pos_;
    }
    // Unterminated: the string ends with the input.
    return Repaired(std::string_view(start, static_cast<std::size_t>(end_ - start)));
}

std::string_view JsonTextReader::ReadLiteralText() {
    const char* start = pos_;
    unsigned char seen = 0;
    while (pos_ < end_ && !IsDelimiter(*pos_)) {
        if (*pos_ == '\\') return ReadEscapedText(start, false);
        seen |= static_cast<unsigned char>(*pos_);
        ++pos_;
    }
    const std::string_view text(start, static_cast<std::size_t>(pos_ - start));
    return (seen & 0x80) ? Repaired(text) : text;
}

// Called with the cursor on the first backslash and start at the beginning of the text. Stretches
// without escapes are appended as whole runs, from run up to the cursor. An escaped quote or
// delimiter does not end the text, so the word a\,b reads as "a,b".
std::string_view JsonTextReader::ReadEscapedText(const char* start, bool quoted) {
    scratch_.clear();
    {
        EscapedText text(scratch_);
        const char* run = start;
        while (pos_ < end_) {
            const char c = *pos_;
            if (quoted ? c == '"' : IsDelimiter(c)) {
                text.Append(run, pos_);
                if (quoted) ++pos_;
                run = pos_;
                break;
            }
            if (c != '\\') {
                ++pos_;
                continue;
            }
            text.Append(run, pos_);
            ++pos_;
            const Escape escape = ReadEscape();
            // Moved past the escape before the break below, so that the final Append does not add
            // a malformed escape to the text.
            run = pos_;
            if (escape.kind == Escape::End) break;
            if (escape.kind == Escape::Unit) {
                text.AppendUnit(escape.value);
            } else {
                text.AppendByte(escape.value);
            }
        }
        // Adds the last run when the input ended first; after a break run equals pos_ and nothing
        // is added.
        text.Append(run, pos_);
    }
    // Read only after the block has closed, since the destructor of EscapedText may still add to
    // scratch_.
    return Repaired(scratch_);
}

// Bounds the recursion, and with it the stack, at the limit the writer also uses. ReadArray and
// ReadObject lower depth_ again when they finish.
void JsonTextReader::Enter() {
    if (++depth_ > NodeSerializer::kMaxDepth) {
        Fail("nesting deeper than " + std::to_string(NodeSerializer::kMaxDepth) + " levels");
    }
}

JsonNodePtr JsonTextReader::ReadValue(Token token) {
    switch (token) {
        case Token::ArrayStart:
            return ReadArray();
        case Token::ObjectStart:
            return ReadObject();
        case Token::Literal:
            // The quick path leaves the cursor alone when it declines, so the literal can then be
            // read from its first byte.
            if (JsonNodePtr number = ReadPlainNumber()) return number;
            return ReadLiteralValue(ReadLiteralText());
        case Token::String: {
            const std::string_view text = ReadStringText();
            if (text == "null") return nullptr;
            return arena_->MakeString(text);
        }
        default:
            // Reached by punctuation or the end of the text where a value belongs, as in {"a":}.
            Fail("a value was expected");
    }
}

JsonNodePtr JsonTextReader::ReadArray() {
    Enter();
    // In [1,[2,3]] the outer base is 0 and the inner one 1. The inner array uses slots 1 and 2,
    // cuts the stack back to one element, and is then itself pushed into slot 1.
    const std::size_t base = elements_.size();
    for (;;) {
        Token token = NextToken();
        // A closing bracket or the end of the text may stand where an element could start, so [1,]
        // and [1, both give one element.
        if (token == Token::End || token == Token::ArrayEnd) break;
        elements_.push_back(ReadValue(token));
        token = NextToken();
        if (token == Token::Comma) continue;
        if (token == Token::ArrayEnd) break;
        Fail("',' or ']' was expected after an array element");
    }
    JsonArrayPtr array = arena_->MakeArray();
    // The count is known by now, so the array gets its room in one step.
    array->Reserve(elements_.size() - base);
    for (std::size_t i = base; i < elements_.size(); ++i) {
        array->Add(std::move(elements_[i]));
    }
    elements_.resize(base);
    --depth_;
    return array;
}

JsonNodePtr JsonTextReader::ReadObject() {
    Enter();
    JsonObjectPtr object = arena_->MakeObject();
    const std::size_t base = entries_.size();
    // False while entries collect on entries_ and are compared one by one; true once they live in
    // the object itself and are looked up there.
    bool direct = false;
    for (;;) {
        Token token = NextToken();
        if (token == Token::End || token == Token::ObjectEnd) break;
        std::string_view text;
        if (token == Token::String) {
            text = ReadStringText();
        } else if (token == Token::Literal) {
            text = ReadLiteralText();
        } else {
            Fail("a key was expected");
        }
        if (text.empty()) Fail("an empty key");
        // Made now, so that reading the value may reuse the buffers the text lies in.
        JsonKey key = arena_->MakeKey(text);
        if (NextToken() != Token::Colon) {
            Fail("':' was expected after the key '" + std::string(key) + "'");
        }
        JsonNodePtr value = ReadValue(NextToken());
        if (direct) {
            if (object->FindEntry(key)) object->ThrowDuplicate(key);
            object->Append(std::move(key), std::move(value));
        } else {
            for (std::size_t i = base; i < entries_.size(); ++i) {
                if (entries_[i].first == key) {
                    throw engine::ArgumentException("JSON text: the key '" + std::string(key) +
                                                    "' is already present in the object");
                }
            }
            entries_.emplace_back(std::move(key), std::move(value));
            // The 17th entry sets this off: all 17 move into the object, and later keys go
            // straight there.
            if (entries_.size() - base > kScannedKeys) {
                object->Reserve(2 * kScannedKeys);
                TakeEntries(*object, base);
                direct = true;
            }
        }
        token = NextToken();
        if (token == Token::Comma) continue;
        // The newest entry is in the object or on the stack, depending on direct, which is why the
        // message below has to choose.
        if (token == Token::ObjectEnd) break;
        Fail("',' or '}' was expected after the value of '" +
             std::string(direct ? object->Items().back().first : entries_.back().first) + "'");
    }
    if (!direct) {
        object->Reserve(entries_.size() - base);
        TakeEntries(*object, base);
    }
    --depth_;
    return object;
}

// Moves the entries above base into the object and cuts the stack back for the enclosing object.
// They go directly into the object's list, so the index is built afterwards in one pass.
void JsonTextReader::TakeEntries(JsonObject& object, std::size_t base) {
    for (std::size_t i = base; i < entries_.size(); ++i) {
        object.entries_.push_back(std::move(entries_[i]));
    }
    entries_.resize(base);
    object.IndexAll();
}

JsonNodePtr JsonTextReader::ReadLiteralValue(std::string_view text) const {
    // The three words have four or five letters, so text of another length skips the comparisons.
    if (text.size() == 4 || text.size() == 5) {
        if (EqualsIgnoringAsciiCase(text, "null")) return nullptr;
        if (EqualsIgnoringAsciiCase(text, "true")) return arena_->MakeValue(true);
        if (EqualsIgnoringAsciiCase(text, "false")) return arena_->MakeValue(false);
    }
    const std::string_view number = TrimNumberWhite(text);
    // Integers are tried first because plain digits would pass as a real too.
    if (auto integer = ReadInteger(number)) return std::move(*integer);
    if (auto real = ReadReal(number)) return std::move(*real);
    // White space can surround a word here through escapes, as in \ttrue, which is why the
    // booleans are tested again. The string below keeps the text untrimmed.
    const std::string_view word = engine::Utf8::Trim(text);
    if (EqualsIgnoringAsciiCase(word, "true")) return arena_->MakeValue(true);
    if (EqualsIgnoringAsciiCase(word, "false")) return arena_->MakeValue(false);
    return arena_->MakeString(text);
}

// Returns nullopt for text that is not an integer, but throws for an integer that 64 bits cannot
// hold.
std::optional<JsonNodePtr> JsonTextReader::ReadInteger(std::string_view number) const {
    const bool negative = !number.empty() && number[0] == '-';
    const std::size_t first = (!number.empty() && (negative || number[0] == '+')) ? 1 : 0;
    if (first == number.size()) return std::nullopt;
    std::uint64_t magnitude = 0;
    // Only noted, not thrown at once: 99999999999999999999.5 overflows before its point shows that
    // it is a real.
    bool overflow = false;
    for (std::size_t i = first; i < number.size(); ++i) {
        if (!IsDigit(number[i])) return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(number[i] - '0');
        // Tests before multiplying. With 1844674407370955161 read so far, a 5 still fits and gives
        // the largest 64-bit value, while a 6 is over.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
        magnitude = magnitude * 10 + digit;
    }
    if (!overflow) {
        if (JsonNodePtr integer = MakeInteger(negative, magnitude)) return integer;
    }
    throw engine::FormatException("JSON text: the integer " + std::string(number) +
                                  " is beyond 64 bits");
}

// Takes the first type that fits: 2147483647 is Int32, 2147483648 UInt32, 4294967296 Int64 and
// 9223372036854775808 UInt64. Returns null for a negative number below Int64's range.
JsonNodePtr JsonTextReader::MakeInteger(bool negative, std::uint64_t magnitude) const {
    constexpr std::uint64_t kInt32Limit = std::uint64_t{1} << 31;
    constexpr std::uint64_t kInt64Limit = std::uint64_t{1} << 63;
    if (!negative) {
        if (magnitude < kInt32Limit) {
            return arena_->MakeValue(static_cast<std::int32_t>(magnitude));
        }
        if (magnitude <= std::numeric_limits<std::uint32_t>::max()) {
            return arena_->MakeValue(static_cast<std::uint32_t>(magnitude));
        }
        if (magnitude < kInt64Limit) return arena_->MakeValue(static_cast<std::int64_t>(magnitude));
        return arena_->MakeValue(magnitude);
    }
    // The limits are inclusive here, as a signed type reaches one further down than up:
    // -2147483648 is still Int32.
    if (magnitude <= kInt32Limit) {
        // Unsigned subtraction wraps, so 0 - 2147483648 has the low 32 bits 0x80000000, which is
        // the smallest Int32.
        return arena_->MakeValue(static_cast<std::int32_t>(0 - magnitude));
    }
    if (magnitude <= kInt64Limit)
        return arena_->MakeValue(static_cast<std::int64_t>(0 - magnitude));
    return nullptr;
}

// Reads the common number forms straight from the input. It returns null with the cursor unmoved
// for others, such as a leading '+' or '.', which ReadLiteralValue then handles.
JsonNodePtr JsonTextReader::ReadPlainNumber() {
    const char* p = pos_;
    if (p < end_ && *p == '-') ++p;
    const char* digits = p;
    std::uint64_t magnitude = 0;
    while (p < end_ && IsDigit(*p)) {
        // May wrap for long digit strings; the result is used only below 20 digits.
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
        ++p;
    }
    const std::size_t integerDigits = static_cast<std::size_t>(p - digits);
    if (integerDigits == 0) return nullptr;
    bool real = false;
    if (p < end_ && *p == '.') {
        real = true;
        ++p;
        while (p < end_ && IsDigit(*p)) {
            ++p;
        }
    }
    if (p < end_ && (*p == 'e' || *p == 'E')) {
        real = true;
        ++p;
        if (p < end_ && (*p == '+' || *p == '-')) ++p;
        const char* exponent = p;
        while (p < end_ && IsDigit(*p)) {
            ++p;
        }
        if (p == exponent) return nullptr;
    }
    // A number must end at a delimiter or the end of the text, so 12abc is left to become a
    // string.
    if (p < end_ && !IsDelimiter(*p)) return nullptr;
    const std::string_view text(pos_, static_cast<std::size_t>(p - pos_));
    JsonNodePtr number;
    if (real) {
        number = MakeReal(text);
    } else if (integerDigits < 20) {
        // Nineteen digits cannot overflow 64 bits; only Int64's range is left to check.
        number = MakeInteger(text[0] == '-', magnitude);
    }
    // The cursor moves only on success.
    if (number) pos_ = p;
    return number;
}

std::optional<JsonNodePtr> JsonTextReader::ReadReal(std::string_view number) const {
    // These names must match exactly, case included, and give a Single.
    if (number == "NaN") return arena_->MakeValue(std::numeric_limits<float>::quiet_NaN());
    if (number == "Infinity") return arena_->MakeValue(std::numeric_limits<float>::infinity());
    if (number == "-Infinity") return arena_->MakeValue(-std::numeric_limits<float>::infinity());
    if (!IsRealText(number)) return std::nullopt;

    return MakeReal(number);
}

JsonNodePtr JsonTextReader::MakeReal(std::string_view number) const {
    // std::from_chars does not accept a leading plus sign.
    const std::string_view digits = number[0] == '+' ? number.substr(1) : number;
    // Single when it fits a float (rounding to the largest one included), else Double.
    const char* first = digits.data();
    const char* last = first + digits.size();
    float single = 0;
    // This also fails for numbers too small for a float, so the double read below has to tell the
    // two cases apart: 1e39 becomes a Double, 1e-50 a zero of type Single.
    if (std::from_chars(first, last, single).ec == std::errc()) return arena_->MakeValue(single);
    // Out of the float range: too large either way is a Double, too small is a zero.
    const float zero = digits[0] == '-' ? -0.0f : 0.0f;
    double real = 0;
    if (std::from_chars(first, last, real).ec == std::errc()) {
        if (std::fabs(real) > std::numeric_limits<float>::max()) return arena_->MakeValue(real);
        return arena_->MakeValue(zero);
    }
    // std::from_chars reports 1e400 and 1e-400 with the same error, so the text itself has to show
    // which it is.
    if (IsLargeMagnitude(digits)) {
        // Writers of 15 significant digits wrote the largest doubles as 1.79769313486232E+308,
        // just above the range; saves holding that text read back as the largest double.
        long double wide = 0;
        constexpr long double kLargestFifteenDigits = 1.79769313486232e308L;
        // 1.79769313486232e308 passes this test, while 1.8e308 goes on to the throw.
        if (std::from_chars(first, last, wide).ec == std::errc() &&
            std::fabs(wide) <= kLargestFifteenDigits) {
            const double largest = std::numeric_limits<double>::max();
            return arena_->MakeValue(digits[0] == '-' ? -largest : largest);
        }
        throw engine::FormatException("JSON text: the number " + std::string(number) +
                                      " is beyond the range of a double");
    }
    // Too small even for a double, like 1e-400; the zero keeps the sign.
    return arena_->MakeValue(zero);
}

}  // namespace orvo
