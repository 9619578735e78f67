/*
 * Walks a level document with libxml2's pull reader and collects the places where its text would
 * not be taken as written. Check inflates gzip bytes and runs one Checker over the document; Run
 * sends a known element either to Value, for data held in attributes, or to Cell, which consumes a
 * whole cell entry. Width, height and kind are remembered as they pass, so the size and block
 * style tests depend on the order of the elements. Findings gather in problems and are handed back
 * after the walk.
 */
#include "tools/levels/LevelValidator.h"

#include <libxml/xmlreader.h>

#include <algorithm>
#include <sstream>

#include "engine/util/Exceptions.h"
#include "engine/util/NumberParser.h"
#include "framework/storage/XmlStreams.h"
#include "game/data/GameUtils.h"
#include "game/data/LevelDocumentFormat.h"
#include "game/data/LevelReader.h"

namespace game {
namespace {

using Format = LevelDocumentFormat;

// libxml2 gives null where a node has no name or value, and a view must not be built from null.
// Views of names last as long as the reader, which lets Cell use its node name after reading on; a
// view of a value lasts only until the next read.
std::string_view Text(const xmlChar* text) {
    return text == nullptr ? std::string_view() : reinterpret_cast<const char*>(text);
}

bool IsInt(std::string_view text) {
    std::int32_t value = 0;
    return engine::NumberParser::TryParse(text, value);
}

bool IsFloat(std::string_view text) {
    float value = 0.0f;
    return engine::NumberParser::TryParse(text, value, engine::NumberStyles::Float);
}

// Trims the six ASCII white-space characters and ignores case, so " True " passes while "1" and
// "yes" do not.
bool IsBool(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    const std::string lower = GameUtils::ToLowerAscii(text);
    return lower == "true" || lower == "false";
}

class Checker {
  public:
    Checker(xmlTextReaderPtr reader, const std::string& name) : reader_(reader), name_(name) {}

    void Run() {
        // Any result but 1 ends the walk: 0 is the end of the document, -1 a parse error.
        while (xmlTextReaderRead(reader_) == 1) {
            const int type = xmlTextReaderNodeType(reader_);
            if (type == XML_READER_TYPE_DOCUMENT_TYPE) Problem("DOCTYPE", "a DTD is not allowed");
            if (type != XML_READER_TYPE_ELEMENT) continue;
            const std::string_view node = Text(xmlTextReaderConstName(reader_));
            const std::int32_t element = Format::FindElement(node);
            if (element < 0) {
                // The root, at depth 0, may have any name. Its children are still visited, since
                // continue only moves on to the next node.
                if (xmlTextReaderDepth(reader_) > 0)
                    Problem(node, "unknown element, skipped by the reader");
                continue;
            }
            // Cell reads on to the entry's end tag itself, so its position and value children do
            // not come back to this loop as unknown elements.
            if (Format::FormOf(element) == Format::Form::Cell) {
                Cell(element, node);
            } else {
                Empty(node);
                Value(element, node);
            }
        }
    }

    std::vector<std::string> problems;

  private:
    void Problem(std::string_view element, const std::string& what) {
        problems.push_back(name_ + ":" + std::to_string(Line()) + ": " + std::string(element) +
                           ": " + what);
    }

    // The node's own line: the parser itself may have read ahead.
    long Line() const {
        xmlNodePtr node = xmlTextReaderCurrentNode(reader_);
        // A result of 0 or less means the node has no known line; the parser's position is then
        // the nearest answer.
        const long line = node != nullptr ? xmlGetLineNo(node) : -1;
        return line > 0 ? line : xmlTextReaderGetParserLineNumber(reader_);
    }

    void Empty(std::string_view node) {
        if (!xmlTextReaderIsEmptyElement(reader_))
            Problem(node, "must be an empty element: its end tag resets the value");
    }

    template <typename Visit>
    void Attributes(Visit&& visit) {
        // Visits in document order, which Cell needs to tell row from column. The final move puts
        // the reader back on the element, so that code after the walk sees the element again and
        // not its last attribute.
        for (int more = xmlTextReaderMoveToFirstAttribute(reader_); more == 1;
             more = xmlTextReaderMoveToNextAttribute(reader_))
            visit(Text(xmlTextReaderConstName(reader_)), Text(xmlTextReaderConstValue(reader_)));
        xmlTextReaderMoveToElement(reader_);
    }

    // Text and TextArray have no test here. IntAsFloat wants integer text although the field
    // behind it is a float, so "2.5" is reported.
    void CheckForm(std::string_view node, std::string_view text, Format::Form form) {
        using F = Format::Form;
        if ((form == F::Int || form == F::IntAsFloat || form == F::IntArray) && !IsInt(text))
            Problem(node, "'" + std::string(text) + "' is not integer text; it reads as 0");
        if ((form == F::Float || form == F::Color) && !IsFloat(text))
            Problem(node, "'" + std::string(text) + "' is not a number with a '.' point");
        if ((form == F::Bool || form == F::BoolArray) && !IsBool(text))
            Problem(node, "'" + std::string(text) + "' is neither true nor false");
    }

    // A scalar is judged by its first attribute alone, whatever its name, and later ones are
    // passed over. Colours and arrays match every attribute by name, and a missing entry is not
    // reported.
    void Value(std::int32_t element, std::string_view node) {
        const auto form = Format::FormOf(element);
        std::int32_t count = 0;
        Attributes([&](std::string_view attribute, std::string_view text) {
            ++count;
            if (form == Format::Form::Color) {
                const auto& names = Format::kColorAttributes;
                if (std::find(names.begin(), names.end(), attribute) == names.end())
                    Problem(node, "unknown colour attribute '" + std::string(attribute) + "'");
            } else if (form == Format::Form::TextArray || form == Format::Form::IntArray ||
                       form == Format::Form::BoolArray) {
                const auto& names = Format::ArrayNames(element);
                if (std::find(names.begin(), names.end(), attribute) == names.end())
                    Problem(node, "unknown index name '" + std::string(attribute) + "'");
            } else if (count > 1) {
                return;
            }
            if (form != Format::Form::Text && form != Format::Form::TextArray)
                CheckForm(node, text, form);
            // Elements 0, 1 and 6 are width, height and kind, the indexes LevelWriter uses too.
            // The reader's own ParseInt converts them, so later checks work with the number it
            // takes from the text.
            if (element == 0) width_ = LevelReader::ParseInt(text);
            if (element == 1) height_ = LevelReader::ParseInt(text);
            if (element == 6) kind_ = LevelReader::ParseInt(text);
        });
        const bool scalar = form != Format::Form::Color && form != Format::Form::TextArray &&
                            form != Format::Form::IntArray && form != Format::Form::BoolArray;
        if (scalar && count == 0) Problem(node, "has no value attribute; it reads as 0");
        if ((element == 0 || element == 1) && sizedLayer_)
            Problem(node, "comes after the first cell entry; the layers keep the earlier size");
        // kind_ is still the kind seen so far. With blockStyle read at kind 0 and kind 5 after it,
        // the flag is set and the next test reports it; with kind 5 first, it stays clear.
        if (element == 13 && kind_ != 5) blockStyleBeforeKind_ = true;
        if (element == 6 && kind_ == 5 && blockStyleBeforeKind_)
            Problem(node, "kind 5 after blockStyle: the block style is not forced to 7");
    }

    void Cell(std::int32_t element, std::string_view node) {
        // From here on a new width or height comes too late, which Value reports.
        sizedLayer_ = true;
        if (width_ <= 0 || width_ > Format::kMaxLevelSize || height_ <= 0 ||
            height_ > Format::kMaxLevelSize)
            Problem(node, "width and height must lie in 1..512 before the first cell");
        if (xmlTextReaderIsEmptyElement(reader_)) {
            Problem(node, "an empty cell entry; it needs a position and a value element");
            return;
        }
        // The entry's children sit one level deeper, so only an end tag at this same depth closes
        // the entry.
        const int depth = xmlTextReaderDepth(reader_);
        bool position = false;
        bool value = false;
        while (xmlTextReaderRead(reader_) == 1) {
            const int type = xmlTextReaderNodeType(reader_);
            const std::string_view child = Text(xmlTextReaderConstName(reader_));
            if (type == XML_READER_TYPE_END_ELEMENT && xmlTextReaderDepth(reader_) == depth) break;
            if (type != XML_READER_TYPE_ELEMENT) continue;
            Empty(child);
            if (child == Format::kPositionElement) {
                position = true;
                std::int32_t count = 0;
                std::int32_t at[2] = {0, 0};
                Attributes([&](std::string_view, std::string_view text) {
                    // Order alone tells row from column; the names are ignored. A missing value
                    // stays 0 for the bounds test below, and extras are only counted, so nothing
                    // is written past the two slots.
                    if (count < 2) at[count] = LevelReader::ParseInt(text);
                    if (count < 2 && !IsInt(text)) Problem(child, "a position is integer text");
                    ++count;
                });
                if (count != 2) Problem(child, "needs two attributes: row, then column");
                const auto size = Format::LayerSizeOf(element);
                // Uses WriteLayer's size formula, in integers and multiplying first: with offset 0
                // and divisor 2, a width of 5 would give 15 / 2 = 7 columns, where dividing first
                // would give 6.
                const std::int32_t rows = size.offset + height_ * 3 / size.divisor;
                const std::int32_t columns = size.offset + width_ * 3 / size.divisor;
                if (at[0] < 0 || at[0] >= rows || at[1] < 0 || at[1] >= columns)
                    Problem(child, "row " + std::to_string(at[0]) + ", column " +
                                       std::to_string(at[1]) + " lies outside the layer");
            } else if (child == Format::kValueElement) {
                value = true;
            } else {
                Problem(child, "unexpected inside " + std::string(node));
            }
        }
        if (!position || !value) Problem(node, "a cell entry needs a position and a value element");
    }

    xmlTextReaderPtr reader_;
    // A reference, so the name must outlive the Checker; Check's own argument does.
    const std::string& name_;
    // A document that gives no width or height is measured against these values.
    std::int32_t width_ = 10;
    std::int32_t height_ = 32;
    std::int32_t kind_ = 0;
    bool sizedLayer_ = false;
    bool blockStyleBeforeKind_ = false;
};

}  // namespace

// An engine exception becomes a single problem without a line number, and the findings collected
// before it are dropped. Other exceptions pass through to the caller.
std::vector<std::string> LevelValidator::Check(std::string_view bytes, const std::string& name) {
    try {
        const std::string text = LevelReader::InflateIfGzip(bytes, name);
        std::istringstream stream(text);
        std::vector<std::string> problems;
        orvo::XmlStreams::ReadWith(stream, name, [&](xmlTextReaderPtr reader) {
            Checker checker(reader, name);
            checker.Run();
            problems = std::move(checker.problems);
        });
        return problems;
    } catch (const engine::Exception& error) {
        return {name + ": " + error.what()};
    }
}

}  // namespace game
