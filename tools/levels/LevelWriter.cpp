/*
 * Turns a LevelDocument into indented XML, refusing values that would be lost or changed when read
 * back. Write first runs CheckUnstored and the text checks, then sends each field through an
 * Emitter, which finds element names by index in LevelDocumentFormat. Those indexes and the order
 * of the attribute tables are the contract with the format, so a field must keep its number here.
 * WriteLayer adds the cell grids last, once the width and height that size them are written. Any
 * refusal or failed XML call throws, and no text is returned.
 */
#include "tools/levels/LevelWriter.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/util/Exceptions.h"
#include "framework/storage/XmlStreams.h"
#include "game/data/LevelDocumentFormat.h"

namespace game {
namespace {

using Format = LevelDocumentFormat;

[[noreturn]] void Refuse(const std::string& what) {
    throw engine::ArgumentException("LevelWriter: " + what);
}

// to_chars gives the shortest text that parses back to the same float, with a '.' whatever the
// locale: 0.1f becomes "0.1". That text always fits the 32 bytes, so the error code is not looked
// at. Infinity and NaN are refused first, as to_chars would write them as words.
std::string FloatText(float value, const char* field) {
    if (!std::isfinite(value)) Refuse(std::string(field) + " is not finite");
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string IntText(std::int32_t value) {
    return std::to_string(value);
}

// For float fields whose element is read as an integer: 3.0f becomes "3", while 2.5f is refused
// since its fraction would be lost. The 2.0e9 limit keeps the cast below within the 32-bit range,
// where an overflow would be undefined.
std::string IntAsFloatText(float value, const char* field) {
    if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) > 2.0e9f)
        Refuse(std::string(field) + " " + FloatText(value, field) + " is read as an integer");
    return IntText(static_cast<std::int32_t>(value));
}

const char* BoolText(bool value) {
    return value ? "true" : "false";
}

// Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0 allows. The
// cast to unsigned matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there
// and be refused as a control character. A NUL is refused too, which Cast relies on, since it
// passes no length.
void CheckText(const std::string& text, const char* field) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r')
            Refuse(std::string(field) + " holds a control character XML cannot carry");
    }
}

// A thin layer over the libxml2 writer that turns a negative status into an exception. It borrows
// the writer and does not free it. Each Start needs its End; Scalar, Color and Array pair them
// themselves and leave an empty element, the form LevelValidator asks for.
class Emitter {
  public:
    explicit Emitter(xmlTextWriterPtr writer) : writer_(writer) {}

    void Start(std::string_view name) { Check(xmlTextWriterStartElement(writer_, Cast(name))); }
    void End() { Check(xmlTextWriterEndElement(writer_)); }
    void Attribute(std::string_view name, const std::string& value) {
        Check(xmlTextWriterWriteAttribute(writer_, Cast(name), Cast(value)));
    }
    // element indexes kElements without a range check, so it must be a valid format index.
    void Scalar(std::int32_t element, const std::string& value) {
        Start(Format::kElements[static_cast<std::size_t>(element)]);
        Attribute(Format::kValueAttribute, value);
        End();
    }
    void Color(std::int32_t element, const engine::Color& color, const char* field) {
        // Only r, g and b have attributes, so any other alpha would be lost on reading back.
        if (color.a != 1.0f) Refuse(std::string(field) + " alpha must be 1; it is not stored");
        Start(Format::kElements[static_cast<std::size_t>(element)]);
        Attribute(Format::kColorAttributes[0], FloatText(color.r, field));
        Attribute(Format::kColorAttributes[1], FloatText(color.g, field));
        Attribute(Format::kColorAttributes[2], FloatText(color.b, field));
        End();
    }
    // One attribute per opening slot, named by the format's table for this element; entry i
    // belongs to slot i.
    void Array(std::int32_t element, const std::array<std::string, 4>& entries) {
        Start(Format::kElements[static_cast<std::size_t>(element)]);
        const auto& names = Format::ArrayNames(element);
        for (std::size_t i = 0; i < 4; ++i)
            Attribute(names[i], entries[i]);
        End();
    }

  private:
    // Drops the view's length: libxml2 reads up to the NUL, so a view passed here must end at one.
    // A view of part of a longer string would write the rest as well.
    static const xmlChar* Cast(std::string_view text) {
        return reinterpret_cast<const xmlChar*>(text.data());
    }
    static void Check(int status) {
        if (status < 0) throw engine::IOException("LevelWriter: the XML writer failed");
    }
    xmlTextWriterPtr writer_;
};

// Pairs names and fields by position, so a change to the format's table order must be made here
// too. orderNumber has no attribute, which is why WriteLayer refuses a cell that sets it.
// WriteLayer picks among the three overloads by its cell type.
std::vector<std::pair<std::string_view, std::string>> CellAttributes(const LevelCell& c) {
    const auto& n = Format::kLevelCellAttributes;
    return {{n[0], IntText(c.blockType)},       {n[1], IntText(c.param)},
            {n[2], IntText(c.pushState)},       {n[3], BoolText(c.breakable)},
            {n[4], IntText(c.variant)},         {n[5], IntText(c.itemType)},
            {n[6], IntText(c.objectKind)},      {n[7], IntText(c.configA)},
            {n[8], IntText(c.configB)},         {n[9], IntText(c.team)},
            {n[10], BoolText(c.present)},       {n[11], BoolText(c.groupFlag)},
            {n[12], BoolText(c.alternateStyle)}};
}

std::vector<std::pair<std::string_view, std::string>> CellAttributes(const TileVariant& t) {
    const auto& n = Format::kTileVariantAttributes;
    return {{n[0], IntText(t.variant)}, {n[1], IntText(t.setIndex)}, {n[2], BoolText(t.chosen)}};
}

std::vector<std::pair<std::string_view, std::string>> CellAttributes(const DecorCell& d) {
    const auto& n = Format::kDecorCellAttributes;
    return {{n[0], IntText(d.kind)},
            {n[1], IntText(d.variant)},
            {n[2], BoolText(d.present)},
            {n[3], BoolText(d.flag)}};
}

// Writes one grid as a list of entries, leaving out cells equal to a default T. An absent layer
// writes nothing, which keeps it distinct from a layer that is present but empty.
template <typename T>
void WriteLayer(Emitter& out, std::int32_t element, const std::optional<CellGrid<T>>& layer,
                const LevelDefinition& definition) {
    if (!layer) return;
    const auto size = Format::LayerSizeOf(element);
    const std::string name(Format::kElements[static_cast<std::size_t>(element)]);
    // Both sides must agree on the grid size, as it is worked out from width and height and not
    // stored. CheckUnstored has already limited both to 512, so the product is at most 1536.
    if (layer->Columns() != size.offset + definition.width * 3 / size.divisor ||
        layer->Rows() != size.offset + definition.height * 3 / size.divisor) {
        Refuse(name + " is " + std::to_string(layer->Columns()) + " x " +
               std::to_string(layer->Rows()) + ", not the size the level's width and height give");
    }
    bool wrote = false;
    for (std::int32_t column = 0; column < layer->Columns(); ++column) {
        for (std::int32_t row = 0; row < layer->Rows(); ++row) {
            const T& cell = layer->At(column, row);
            if constexpr (std::is_same_v<T, LevelCell>) {
                // Tested before the skip below, so no cell of the grid escapes it.
                if (cell.orderNumber != 0) Refuse(name + " order numbers are not stored");
            }
            // The layer exists once it has one entry, so an all-empty layer writes one.
            const bool last = column == layer->Columns() - 1 && row == layer->Rows() - 1;
            // In a 2 x 2 grid of default cells the first three are skipped and the last, at column
            // 1 and row 1, is written. Had an earlier cell been written, that last one would be
            // skipped as well.
            if (cell == T{} && (wrote || !last)) continue;
            wrote = true;
            out.Start(name);
            out.Start(Format::kPositionElement);
            // Row goes before column although At takes the column first: LevelValidator takes the
            // two by order, not by name.
            out.Attribute("row", IntText(row));
            out.Attribute("column", IntText(column));
            out.End();
            out.Start(Format::kValueElement);
            for (const auto& [attribute, value] : CellAttributes(cell))
                out.Attribute(attribute, value);
            out.End();
            out.End();
        }
    }
}

// Refuses what the document could not carry, before any XML is produced. Fields without an element
// must equal those of a default LevelDefinition, since that is all a reader could restore. The two
// presets must share one option, because Write stores only preset A's, in element 47.
void CheckUnstored(const LevelDocument& document) {
    const LevelDefinition& d = document.definition;
    const LevelDefinition defaults;
    if (d.layerCount != defaults.layerCount || d.filledLayerCount != defaults.filledLayerCount ||
        d.itemWeight1 != defaults.itemWeight1 || d.itemWeight2 != defaults.itemWeight2 ||
        d.itemWeight3 != defaults.itemWeight3 || d.itemWeight4 != defaults.itemWeight4 ||
        !(d.lampColor == defaults.lampColor) ||
        d.launcherPresetA.mode != defaults.launcherPresetA.mode ||
        d.launcherPresetB.mode != defaults.launcherPresetB.mode ||
        d.launcherPresetA.option != d.launcherPresetB.option) {
        Refuse(
            "layer counts, item weights, lamp colour and preset modes have no element, and "
            "one option serves both presets");
    }
    const auto bad = [](std::int32_t size) { return size <= 0 || size > Format::kMaxLevelSize; };
    if (bad(d.width) || bad(d.height)) Refuse("width and height must lie in 1..512");
    // Written as a negated comparison so that NaN, which is not above 0, is refused too.
    if (!(d.sequenceStartSpeed > 0.0f) || !(d.sequenceEndSpeed > 0.0f))
        Refuse("sequence speeds must be above 0");
    if (d.kind == 5 && d.blockStyle != 7) Refuse("a kind-5 level always reads block style 7");
    if (d.kind == 6) {
        // Zero columns skip the size test. Otherwise 4 columns of rooms 10 wide need a level width
        // of 40, and the height follows from rows and roomHeight in the same way.
        const MazeSettings& m = document.maze;
        if (m.columns > 0 &&
            (d.width != m.columns * m.roomWidth || d.height != m.rows * m.roomHeight))
            Refuse("a maze stage's width and height are its columns and rows times the room size");
    }
}

}  // namespace

// The checks before the callback need no writer; number checks such as IntAsFloatText run inside
// it, while the XML is being built. The caller gets the text only when all has succeeded, so a
// refusal halfway leaves no partial document.
std::string LevelWriter::Write(const LevelDocument& document) {
    CheckUnstored(document);
    const LevelDefinition& d = document.definition;
    const LevelTuning& t = document.tuning;
    const LevelPalette& p = document.palette;
    CheckText(d.bossLevelName, "bossLevelName");
    CheckText(t.tuningText, "tuningText");
    std::ostringstream text;
    orvo::XmlStreams::WriteWith(text, [&](xmlTextWriterPtr writer) {
        xmlTextWriterSetIndent(writer, 1);
        xmlTextWriterSetIndentString(writer, reinterpret_cast<const xmlChar*>("  "));
        if (xmlTextWriterStartDocument(writer, "1.0", "UTF-8", nullptr) < 0)
            throw engine::IOException("LevelWriter: the XML writer failed");
        Emitter out(writer);
        out.Start("level");
        // Width and height size the layers, kind decides the block style: they come first.
        out.Scalar(0, IntText(d.width));
        out.Scalar(1, IntText(d.height));
        out.Scalar(6, IntText(d.kind));
        out.Scalar(2, BoolText(d.shuffleSequence));
        out.Scalar(3, BoolText(d.hideMarkers));
        out.Scalar(4, BoolText(d.paletteBackdrop));
        out.Scalar(5, IntAsFloatText(d.blockGravityFactor, "blockGravityFactor"));
        out.Scalar(7, BoolText(d.specialStage));
        out.Scalar(8, BoolText(d.hasEntryShop));
        out.Scalar(9, IntText(d.entrySide));
        out.Scalar(10, IntText(d.exitSide));
        out.Scalar(11, IntAsFloatText(d.sequenceStartSpeed, "sequenceStartSpeed"));
        out.Scalar(12, IntAsFloatText(d.sequenceEndSpeed, "sequenceEndSpeed"));
        out.Scalar(13, IntText(d.blockStyle));
        out.Scalar(14, FloatText(d.playerLightRadius, "playerLightRadius"));
        out.Scalar(15, FloatText(d.ambientIntensity, "ambientIntensity"));
        out.Color(16, d.ambientColor, "ambientColor");
        out.Scalar(17, FloatText(d.lampIntensity, "lampIntensity"));
        out.Scalar(18, FloatText(d.lampRadius, "lampRadius"));
        out.Scalar(19, IntText(d.decorStyle));
        std::array<std::string, 4> entries[6];
        // Turns four slot records into six arrays, since each element from 31 to 36 holds one
        // field for all four slots. entries[3][2], for example, is the nextEntrySlot of slot 2 and
        // goes into element 34.
        for (std::size_t i = 0; i < 4; ++i) {
            const OpeningSlot& slot = d.openingSlots[i];
            CheckText(slot.previousStage, "previousStage");
            CheckText(slot.nextStage, "nextStage");
            entries[0][i] = slot.previousStage;
            entries[1][i] = IntText(slot.previousExitSlot);
            entries[2][i] = slot.nextStage;
            entries[3][i] = IntText(slot.nextEntrySlot);
            entries[4][i] = BoolText(slot.sealed);
            entries[5][i] = BoolText(slot.secondDoorStyle);
        }
        for (std::int32_t k = 0; k < 6; ++k)
            out.Array(31 + k, entries[k]);
        out.Scalar(37, d.bossLevelName);
        out.Scalar(38, IntText(d.inheritedValue));
        const LauncherPreset& a = d.launcherPresetA;
        const LauncherPreset& b = d.launcherPresetB;
        // The two presets do not share one order: elements 41 and 42 are A's value6 and value3,
        // but 45 and 46 are B's value3 and value6. Copying one block for the other would swap
        // them.
        out.Scalar(39, FloatText(a.value1, "launcherPresetA.value1"));
        out.Scalar(40, IntAsFloatText(a.value2, "launcherPresetA.value2"));
        out.Scalar(41, FloatText(a.value6, "launcherPresetA.value6"));
        out.Scalar(42, IntAsFloatText(a.value3, "launcherPresetA.value3"));
        out.Scalar(43, FloatText(b.value1, "launcherPresetB.value1"));
        out.Scalar(44, IntAsFloatText(b.value2, "launcherPresetB.value2"));
        out.Scalar(45, IntAsFloatText(b.value3, "launcherPresetB.value3"));
        out.Scalar(46, FloatText(b.value6, "launcherPresetB.value6"));
        out.Scalar(47, BoolText(a.option));
        out.Scalar(48, FloatText(a.value4, "launcherPresetA.value4"));
        out.Scalar(49, FloatText(a.value5, "launcherPresetA.value5"));
        out.Scalar(50, FloatText(a.value7, "launcherPresetA.value7"));
        out.Scalar(51, FloatText(b.value4, "launcherPresetB.value4"));
        out.Scalar(52, FloatText(b.value5, "launcherPresetB.value5"));
        out.Scalar(53, FloatText(b.value7, "launcherPresetB.value7"));
        out.Scalar(54, IntText(d.itemChance));
        // List order is element order: color1 goes to element 55 and color7 to 61.
        const engine::Color* colors[] = {&p.color1, &p.color2, &p.color3, &p.color4,
                                         &p.color5, &p.color6, &p.color7};
        for (std::int32_t k = 0; k < 7; ++k)
            out.Color(55 + k, *colors[k], "palette colour");
        // tuning1 to tuning11 fill elements 62 to 72, so a value put in the middle would shift all
        // that follow.
        const float tunings[] = {t.tuning1, t.tuning2, t.tuning3, t.tuning4,  t.tuning5, t.tuning6,
                                 t.tuning7, t.tuning8, t.tuning9, t.tuning10, t.tuning11};
        for (std::int32_t k = 0; k < 11; ++k)
            out.Scalar(62 + k, FloatText(tunings[k], "tuning"));
        out.Scalar(73, IntText(t.phaseCount));
        out.Scalar(74, BoolText(t.tuningFlagA));
        out.Scalar(75, BoolText(t.tuningFlagB));
        out.Scalar(76, IntText(t.tuningCount));
        out.Scalar(77, t.tuningText);
        out.Scalar(78, IntText(t.variant));
        if (d.kind == 6) {
            const MazeSettings& m = document.maze;
            // The order maps straight to elements 79 to 92: roomWidth, at index 2, goes to 81 and
            // timeLimit, at index 13, to 92.
            const std::int32_t values[] = {
                m.columns,     m.rows,           m.roomWidth,    m.roomHeight,  m.entrySide,
                m.exitSide,    m.entryPosition,  m.exitPosition, m.openingSize, m.mainPathCount,
                m.branchCount, m.timeBonusCount, m.coinChance,   m.timeLimit};
            for (std::int32_t k = 0; k < 14; ++k)
                out.Scalar(79 + k, IntText(values[k]));
        }
        const LevelExtra& e = document.extra;
        out.Scalar(93, IntText(e.extra1));
        out.Scalar(94, IntText(e.extra2));
        out.Scalar(95, IntText(e.extra3));
        out.Scalar(96, IntText(e.extra4));
        const LevelLayers& l = document.layers;
        // Elements 20 to 30 were passed over above, between decorStyle and the slot arrays, so
        // that cells come after width and height.
        WriteLayer(out, 20, l.layer20, d);
        WriteLayer(out, 21, l.layer21, d);
        WriteLayer(out, 22, l.layer22, d);
        WriteLayer(out, 23, l.layer23, d);
        WriteLayer(out, 24, l.layer24, d);
        WriteLayer(out, 25, l.layer25, d);
        WriteLayer(out, 26, l.layer26, d);
        WriteLayer(out, 27, l.layer27, d);
        WriteLayer(out, 28, l.layer28, d);
        WriteLayer(out, 29, l.layer29, d);
        WriteLayer(out, 30, l.layer30, d);
        out.End();
        if (xmlTextWriterEndDocument(writer) < 0)
            throw engine::IOException("LevelWriter: the XML writer failed");
    });
    return text.str();
}

}  // namespace game
