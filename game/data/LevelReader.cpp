/*
 * Turns the bytes of a level document, plain or gzipped XML, into a LevelState. The bytes are
 * inflated if needed and walked with libxml2's text reader; each known tag becomes an element
 * number, and Reading stores its value in a fresh state. A maze document then gets a generated
 * maze unless the caller's state already holds one. The caller's state is written only after all
 * checks have passed, so a refused document leaves it as it was. Order within a document matters:
 * width and height must come before the layers, and kind before blockStyle.
 */
#include "game/data/LevelReader.h"

#include <libxml/xmlreader.h>
#include <zlib.h>

#include <algorithm>
#include <sstream>

#include "engine/resource/Resources.h"
#include "engine/resource/TextAsset.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "engine/util/Formatter.h"
#include "engine/util/NumberParser.h"
#include "framework/storage/XmlStreams.h"
#include "game/data/GameUtils.h"
#include "game/data/LevelDocumentFormat.h"

namespace game {
namespace {

using Format = LevelDocumentFormat;

// A string_view must not be built from a null pointer, hence the check. The characters belong to
// the reader.
std::string_view NodeName(xmlTextReaderPtr reader) {
    const xmlChar* name = xmlTextReaderConstName(reader);
    return name == nullptr ? std::string_view() : reinterpret_cast<const char*>(name);
}

// The text lives only until the reader moves on, so callers parse or copy it at once.
std::string_view CurrentValue(xmlTextReaderPtr reader) {
    const xmlChar* value = xmlTextReaderConstValue(reader);
    return value == nullptr ? std::string_view() : reinterpret_cast<const char*>(value);
}

// End tags count too, because ReadCell has to see its layer element close.
bool IsTagNode(xmlTextReaderPtr reader) {
    const int type = xmlTextReaderNodeType(reader);
    return type == XML_READER_TYPE_ELEMENT || type == XML_READER_TYPE_END_ELEMENT;
}

// Visit the element's attributes in order (none on an end tag), then return to the element.
template <typename Visit>
void ForEachAttribute(xmlTextReaderPtr reader, Visit&& visit) {
    // Only a start tag carries attributes, so on other nodes visit is not called and the reader
    // does not move.
    if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) return;
    for (int more = xmlTextReaderMoveToFirstAttribute(reader); more == 1;
         more = xmlTextReaderMoveToNextAttribute(reader)) {
        // A visit that returns false ends the walk early.
        if (!visit(NodeName(reader), CurrentValue(reader))) break;
    }
    // While on an attribute the reader reports the attribute's name and type, so callers could not
    // go on testing the element without this step back.
    xmlTextReaderMoveToElement(reader);
}

// The first attribute's value, whatever its name; empty when there is none.
std::string FirstAttribute(xmlTextReaderPtr reader) {
    std::string value;
    ForEachAttribute(reader, [&](std::string_view, std::string_view text) {
        value.assign(text);
        // Stops after the first attribute.
        return false;
    });
    return value;
}

// A missing channel stays 1, while a channel with unreadable text becomes 0. Alpha is always 1, as
// the format has no attribute for it.
engine::Color ReadColor(xmlTextReaderPtr reader) {
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    ForEachAttribute(reader, [&](std::string_view name, std::string_view text) {
        if (name == Format::kColorAttributes[0]) color.r = LevelReader::ParseFloat(text);
        if (name == Format::kColorAttributes[1]) color.g = LevelReader::ParseFloat(text);
        if (name == Format::kColorAttributes[2]) color.b = LevelReader::ParseFloat(text);
        return true;
    });
    return color;
}

// Entries of a four-entry array by index name; missing entries empty.
std::array<std::string, 4> ReadArray4(xmlTextReaderPtr reader, std::int32_t element) {
    const auto& names = Format::ArrayNames(element);
    std::array<std::string, 4> entries;
    // Entries are matched by name, so the order of the attributes is free and unknown names are
    // ignored.
    ForEachAttribute(reader, [&](std::string_view name, std::string_view text) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (name == names[i]) entries[i].assign(text);
        return true;
    });
    return entries;
}

// The returned position is the case number in the cell readers below, so reordering a name table
// in LevelDocumentFormat would send values to other fields. Unknown names give -1 and fall to the
// default case.
template <typename Field>
std::int32_t AttributeIndex(std::string_view name, const Field& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<std::int32_t>(i);
    return -1;
}

// Attributes left out keep the defaults of LevelCell.
LevelCell ReadLevelCell(xmlTextReaderPtr reader) {
    LevelCell cell;
    ForEachAttribute(reader, [&](std::string_view name, std::string_view text) {
        // Parsed for every attribute, the flags included; those cases ignore n and parse the text
        // as a bool.
        const std::int32_t n = LevelReader::ParseInt(text);
        switch (AttributeIndex(name, Format::kLevelCellAttributes)) {
            case 0:
                cell.blockType = n;
                break;
            case 1:
                cell.param = n;
                break;
            case 2:
                cell.pushState = n;
                break;
            case 3:
                cell.breakable = LevelReader::ParseBool(text);
                break;
            case 4:
                cell.variant = n;
                break;
            case 5:
                cell.itemType = n;
                break;
            case 6:
                cell.objectKind = n;
                break;
            case 7:
                cell.configA = n;
                break;
            case 8:
                cell.configB = n;
                break;
            case 9:
                cell.team = n;
                break;
            case 10:
                cell.present = LevelReader::ParseBool(text);
                break;
            case 11:
                cell.groupFlag = LevelReader::ParseBool(text);
                break;
            case 12:
                cell.alternateStyle = LevelReader::ParseBool(text);
                break;
            default:
                break;
        }
        return true;
    });
    return cell;
}

// Case numbers follow kTileVariantAttributes: variant, set, chosen.
TileVariant ReadTileVariant(xmlTextReaderPtr reader) {
    TileVariant tile;
    ForEachAttribute(reader, [&](std::string_view name, std::string_view text) {
        switch (AttributeIndex(name, Format::kTileVariantAttributes)) {
            case 0:
                tile.variant = LevelReader::ParseInt(text);
                break;
            case 1:
                tile.setIndex = LevelReader::ParseInt(text);
                break;
            case 2:
                tile.chosen = LevelReader::ParseBool(text);
                break;
            default:
                break;
        }
        return true;
    });
    return tile;
}

// The attribute names differ from the fields here: type fills kind, chosen fills present and
// altStyle fills flag.
DecorCell ReadDecorCell(xmlTextReaderPtr reader) {
    DecorCell decor;
    ForEachAttribute(reader, [&](std::string_view name, std::string_view text) {
        switch (AttributeIndex(name, Format::kDecorCellAttributes)) {
            case 0:
                decor.kind = LevelReader::ParseInt(text);
                break;
            case 1:
                decor.variant = LevelReader::ParseInt(text);
                break;
            case 2:
                decor.present = LevelReader::ParseBool(text);
                break;
            case 3:
                decor.flag = LevelReader::ParseBool(text);
                break;
            default:
                break;
        }
        return true;
    });
    return decor;
}

// The grid's element type picks the parser at compile time. Whatever is neither LevelCell nor
// TileVariant is read as a DecorCell, so a further cell type needs its own branch.
template <typename T>
T ReadCellValue(xmlTextReaderPtr reader) {
    if constexpr (std::is_same_v<T, LevelCell>) {
        return ReadLevelCell(reader);
    } else if constexpr (std::is_same_v<T, TileVariant>) {
        return ReadTileVariant(reader);
    } else {
        return ReadDecorCell(reader);
    }
}

// Takes 64-bit sizes so that a maze's columns times room width can be checked before it is
// narrowed. The limit also bounds the layers: at 512 the largest layer side is 512 * 3 / 2 = 768.
void CheckLevelSize(std::int64_t width, std::int64_t height, const std::string& name) {
    const auto bad = [](std::int64_t size) { return size <= 0 || size > Format::kMaxLevelSize; };
    if (bad(width) || bad(height)) {
        throw engine::FormatException("Level '" + name + "': width " + std::to_string(width) +
                                      " and height " + std::to_string(height) + " must lie in 1.." +
                                      std::to_string(Format::kMaxLevelSize));
    }
}

// One read in progress: the records and layers made fresh, the maze settings read.
struct Reading {
    // Held by reference, so the name must outlive the read.
    const std::string& name;
    LevelState next;
    // Kept apart from next.mazeSettings because these are the raw document values;
    // FinishLevelConfig completes them, and they are ignored when an existing maze is kept.
    MazeSettings maze;
    // Cells outside their layer are only counted, and the first is described, so a bad document
    // gives one warning rather than one for each cell.
    std::int64_t droppedCells = 0;
    std::string firstDropped;

    template <typename T>
    void ReadCell(xmlTextReaderPtr reader, std::int32_t element, std::optional<CellGrid<T>>& layer);
    void ReadElement(xmlTextReaderPtr reader, std::int32_t element);
};

// Reads one entry of a layer, its position and its value, and consumes the input through the
// entry's closing tag. ReadNodes therefore never sees the children. The layer itself is created by
// its first entry.
template <typename T>
void Reading::ReadCell(xmlTextReaderPtr reader, std::int32_t element,
                       std::optional<CellGrid<T>>& layer) {
    const std::string_view layerName = Format::kElements[static_cast<std::size_t>(element)];
    std::int32_t row = 0;
    std::int32_t column = 0;
    T value{};
    // A self-closed entry has no children, and reading on would swallow the elements after it. It
    // stores a default value at row 0, column 0.
    if (!xmlTextReaderIsEmptyElement(reader)) {
        bool closed = false;
        while (xmlTextReaderRead(reader) == 1) {
            if (!IsTagNode(reader)) continue;
            const std::string_view node = NodeName(reader);
            if (node == Format::kPositionElement) {
                row = 0;
                column = 0;
                std::int32_t index = 0;
                // Position attributes count by order, not by name: the first is the row, the
                // second the column. Further ones are not visited, and with only one given the
                // column stays 0.
                ForEachAttribute(reader, [&](std::string_view, std::string_view text) {
                    (index == 0 ? row : column) = LevelReader::ParseInt(text);
                    return ++index < 2;
                });
            } else if (node == Format::kValueElement) {
                value = ReadCellValue<T>(reader);
            } else if (node == layerName) {
                // The entry's own name marks its end; tags with other names are passed over.
                closed = true;
                break;
            }
        }
        // The input ended inside the entry, so its position or value may be incomplete and nothing
        // is stored.
        if (!closed) {
            engine::Debug::LogWarning("Level '" + name + "': a " + std::string(layerName) +
                                      " entry is not closed before the end; dropped");
            return;
        }
    }
    // The size is fixed here from the width and height read so far, and a later width or height
    // does not resize the layer. Checking them first keeps a damaged document from asking for a
    // huge grid.
    if (!layer) {
        const LevelDefinition& definition = next.definition;
        CheckLevelSize(definition.width, definition.height, name);
        const auto size = Format::LayerSizeOf(element);
        // Multiplying by 3 before dividing keeps the half-size steps: width 11 with divisor 2
        // gives 33 / 2 = 16 columns, where 11 / 2 * 3 would give 15.
        layer.emplace(size.offset + definition.width * 3 / size.divisor,
                      size.offset + definition.height * 3 / size.divisor);
    }
    // The grid is addressed column first, though the document gives the row first.
    if (layer->Contains(column, row)) {
        layer->At(column, row) = value;
        return;
    }
    // The counter is raised for each dropped cell, but the text is built only for the first.
    if (droppedCells++ == 0) {
        firstDropped = std::string(layerName) + " row " + std::to_string(row) + ", column " +
                       std::to_string(column) + " (layer " + std::to_string(layer->Columns()) +
                       " x " + std::to_string(layer->Rows()) + ")";
    }
}

// Stores one element in the fresh state. Layers, colors and arrays are told apart by form and
// return early; the rest hold a single value in their first attribute.
void Reading::ReadElement(xmlTextReaderPtr reader, std::int32_t element) {
    LevelDefinition& d = next.definition;
    LevelTuning& t = next.tuning;
    LevelLayers& layers = next.layers;
    const auto form = Format::FormOf(element);
    if (form == Format::Form::Cell) {
        switch (element) {
            case 20:
                ReadCell(reader, element, layers.layer20);
                break;
            case 21:
                ReadCell(reader, element, layers.layer21);
                break;
            case 22:
                ReadCell(reader, element, layers.layer22);
                break;
            case 23:
                ReadCell(reader, element, layers.layer23);
                break;
            case 24:
                ReadCell(reader, element, layers.layer24);
                break;
            case 25:
                ReadCell(reader, element, layers.layer25);
                break;
            case 26:
                ReadCell(reader, element, layers.layer26);
                break;
            case 27:
                ReadCell(reader, element, layers.layer27);
                break;
            case 28:
                ReadCell(reader, element, layers.layer28);
                break;
            case 29:
                ReadCell(reader, element, layers.layer29);
                break;
            // The cell form covers exactly 20..30, so only 30 is left here.
            default:
                ReadCell(reader, element, layers.layer30);
                break;
        }
        return;
    }
    if (form == Format::Form::Color) {
        const engine::Color color = ReadColor(reader);
        LevelPalette& p = next.palette;
        // Elements 55..61 map to these by element - 55: 55 is color1 and 61 is color7. For 16 the
        // conditional below does not evaluate the index, which would be negative.
        engine::Color* targets[] = {&p.color1, &p.color2, &p.color3, &p.color4,
                                    &p.color5, &p.color6, &p.color7};
        (element == 16 ? d.ambientColor : *targets[element - 55]) = color;
        return;
    }
    if (form == Format::Form::TextArray || form == Format::Form::IntArray ||
        form == Format::Form::BoolArray) {
        // Each array element fills one field in all four opening slots, so a slot is put together
        // from up to six elements. Entries that are missing become empty, 0 or false.
        const auto entries = ReadArray4(reader, element);
        for (std::size_t i = 0; i < 4; ++i) {
            OpeningSlot& slot = d.openingSlots[i];
            switch (element) {
                case 31:
                    slot.previousStage = entries[i];
                    break;
                case 32:
                    slot.previousExitSlot = LevelReader::ParseInt(entries[i]);
                    break;
                case 33:
                    slot.nextStage = entries[i];
                    break;
                case 34:
                    slot.nextEntrySlot = LevelReader::ParseInt(entries[i]);
                    break;
                case 35:
                    slot.sealed = LevelReader::ParseBool(entries[i]);
                    break;
                default:
                    slot.secondDoorStyle = LevelReader::ParseBool(entries[i]);
                    break;
            }
        }
        return;
    }

    // The text is parsed in every form up front and each case takes the one it needs. Unreadable
    // text gives 0 or false, so a parse that does not fit the element does no harm.
    const std::string text = FirstAttribute(reader);
    const std::int32_t i = LevelReader::ParseInt(text);
    // Some float fields take the whole number converted, not the parsed fraction; these are the
    // IntAsFloat elements of the format.
    const auto f = static_cast<float>(i);
    const float x = LevelReader::ParseFloat(text);
    const bool b = LevelReader::ParseBool(text);
    LauncherPreset& a = d.launcherPresetA;
    LauncherPreset& p = d.launcherPresetB;
    LevelExtra& e = next.extra;
    switch (element) {
        case 0:
            d.width = i;
            break;
        case 1:
            d.height = i;
            break;
        case 2:
            d.shuffleSequence = b;
            break;
        case 3:
            d.hideMarkers = b;
            break;
        case 4:
            d.paletteBackdrop = b;
            break;
        case 5:
            d.blockGravityFactor = f;
            break;
        case 6:
            d.kind = i;
            break;
        case 7:
            d.specialStage = b;
            break;
        case 8:
            d.hasEntryShop = b;
            break;
        case 9:
            d.entrySide = i;
            break;
        case 10:
            d.exitSide = i;
            break;
        case 11:
            d.sequenceStartSpeed = f;
            break;
        case 12:
            d.sequenceEndSpeed = f;
            break;
        case 13:
            // Kind 5 forces block style 7 whatever the document says. This tests the kind read so
            // far, so kind must stand before blockStyle.
            d.blockStyle = d.kind == 5 ? 7 : i;
            break;
        case 14:
            d.playerLightRadius = x;
            break;
        case 15:
            d.ambientIntensity = x;
            break;
        case 17:
            d.lampIntensity = x;
            break;
        case 18:
            d.lampRadius = x;
            break;
        case 19:
            d.decorStyle = i;
            break;
        case 37:
            d.bossLevelName = text;
            break;
        case 38:
            d.inheritedValue = i;
            break;
        case 39:
            a.value1 = x;
            break;
        case 40:
            a.value2 = f;
            break;
        case 41:
            a.value6 = x;
            break;
        case 42:
            a.value3 = f;
            break;
        case 43:
            p.value1 = x;
            break;
        case 44:
            p.value2 = f;
            break;
        case 45:
            p.value3 = f;
            break;
        case 46:
            p.value6 = x;
            break;
        case 47:
            // One element sets the option of both presets.
            a.option = p.option = b;
            break;
        case 48:
            a.value4 = x;
            break;
        case 49:
            a.value5 = x;
            break;
        case 50:
            a.value7 = x;
            break;
        case 51:
            p.value4 = x;
            break;
        case 52:
            p.value5 = x;
            break;
        case 53:
            p.value7 = x;
            break;
        case 54:
            d.itemChance = i;
            break;
        case 62:
            t.tuning1 = x;
            break;
        case 63:
            t.tuning2 = x;
            break;
        case 64:
            t.tuning3 = x;
            break;
        case 65:
            t.tuning4 = x;
            break;
        case 66:
            t.tuning5 = x;
            break;
        case 67:
            t.tuning6 = x;
            break;
        case 68:
            t.tuning7 = x;
            break;
        case 69:
            t.tuning8 = x;
            break;
        case 70:
            t.tuning9 = x;
            break;
        case 71:
            t.tuning10 = x;
            break;
        case 72:
            t.tuning11 = x;
            break;
        case 73:
            t.phaseCount = i;
            break;
        case 74:
            t.tuningFlagA = b;
            break;
        case 75:
            t.tuningFlagB = b;
            break;
        case 76:
            t.tuningCount = i;
            break;
        case 77:
            t.tuningText = text;
            break;
        case 78:
            t.variant = i;
            break;
        case 79:
            // The maze values go to the separate raw settings, not into next.
            maze.columns = i;
            break;
        case 80:
            maze.rows = i;
            break;
        case 81:
            maze.roomWidth = i;
            break;
        case 82:
            maze.roomHeight = i;
            break;
        case 83:
            maze.entrySide = i;
            break;
        case 84:
            maze.exitSide = i;
            break;
        case 85:
            maze.entryPosition = i;
            break;
        case 86:
            maze.exitPosition = i;
            break;
        case 87:
            maze.openingSize = i;
            break;
        case 88:
            maze.mainPathCount = i;
            break;
        case 89:
            maze.branchCount = i;
            break;
        case 90:
            maze.timeBonusCount = i;
            break;
        case 91:
            maze.coinChance = i;
            break;
        case 92:
            maze.timeLimit = i;
            break;
        case 93:
            e.extra1 = i;
            break;
        case 94:
            e.extra2 = i;
            break;
        case 95:
            e.extra3 = i;
            break;
        case 96:
            e.extra4 = i;
            break;
        // Not reached by a number from FindElement: those without a case here are layers, colors
        // or arrays and have returned above.
        default:
            break;
    }
}

// Walks the document and passes on the number of each known tag at any depth. Unknown tags are
// skipped but their children are still visited. The callback may advance the reader itself, as
// ReadCell does.
void ReadNodes(xmlTextReaderPtr reader, const std::string& name,
               const std::function<void(std::int32_t)>& element) {
    while (xmlTextReaderRead(reader) == 1) {
        const int type = xmlTextReaderNodeType(reader);
        // A DTD could declare entities that expand without bound or name outside files.
        if (type == XML_READER_TYPE_DOCUMENT_TYPE)
            throw engine::FormatException("Level '" + name + "': a DTD is not allowed");
        if (type != XML_READER_TYPE_ELEMENT && type != XML_READER_TYPE_END_ELEMENT) continue;
        const std::int32_t number = Format::FindElement(NodeName(reader));
        if (number >= 0) element(number);
    }
}

// Sides 0 and 1 run along the rows, sides 2 and 3 along the columns. The upper bound is exclusive,
// so the result is a valid room index.
std::int32_t RandomPosition(std::int32_t side, const MazeSettings& settings) {
    return GameUtils::SharedRandom().Next(
        0, side == 0 || side == 1 ? settings.rows : settings.columns);
}

}  // namespace

// Level 3 with stem "start" gives "levels/3/start"; no extension is added.
std::string LevelReader::DocumentPath(std::int32_t level, std::string_view stem) {
    return engine::Format("levels/{0}/{1}", level, stem);
}

LevelReader::Result LevelReader::ReadLevelFile(LevelState& state, std::int32_t level,
                                               std::string_view stem) {
    const std::string path = DocumentPath(level, stem);
    const auto asset = engine::Resources::Load<engine::TextAsset>(path);
    // A missing document is reported in the result rather than thrown, and the state is not
    // touched.
    if (!asset) return {false, "Level '" + path + "' does not exist"};
    return ReadLevelConfig(state, asset->bytes(), path);
}

LevelReader::Result LevelReader::ReadLevelConfig(LevelState& state, std::string_view bytes,
                                                 const std::string& name) {
    // Everything is collected here first; the caller's state is only read until the commit near
    // the end.
    Reading reading{name, {}, {}, 0, {}};
    try {
        const std::string text = InflateIfGzip(bytes, name);
        std::istringstream stream(text);
        orvo::XmlStreams::ReadWith(stream, name, [&](xmlTextReaderPtr reader) {
            ReadNodes(reader, name,
                      [&](std::int32_t element) { reading.ReadElement(reader, element); });
        });
        LevelState& next = reading.next;
        if (reading.droppedCells > 0) {
            engine::Debug::LogWarning(
                "Level '" + name + "': " + std::to_string(reading.droppedCells) +
                " cells outside their layer dropped, the first " + reading.firstDropped);
        }
        LevelDefinition& d = next.definition;
        // The start sequence divides by these speeds.
        if (!(d.sequenceStartSpeed > 0.0f)) {
            engine::Debug::LogWarning("Level '" + name +
                                      "': sequence start speed must be above 0; 1 used");
            // The default comes from a fresh LevelDefinition. Unreadable speed text also lands
            // here, because it parses as 0.
            d.sequenceStartSpeed = LevelDefinition{}.sequenceStartSpeed;
        }
        if (!(d.sequenceEndSpeed > 0.0f)) {
            engine::Debug::LogWarning("Level '" + name +
                                      "': sequence end speed must be above 0; 10 used");
            d.sequenceEndSpeed = LevelDefinition{}.sequenceEndSpeed;
        }
        const bool isMaze = d.kind == 6;
        // A maze lives on while maze documents follow each other: the level size then comes from
        // the settings it was generated with, and the document's own maze settings are ignored.
        const bool keepMaze = isMaze && state.maze != nullptr;
        if (keepMaze) {
            d.width = state.mazeSettings.columns * state.mazeSettings.roomWidth;
            d.height = state.mazeSettings.rows * state.mazeSettings.roomHeight;
        } else if (isMaze) {
            // FinishLevelConfig reads the last exit side from the state it is given, and next is a
            // fresh one, so the value must be carried over first.
            next.lastExitSide = state.lastExitSide;
            FinishLevelConfig(next, reading.maze, name);
        }
        // For a level without layers and without a maze this is the only size check.
        CheckLevelSize(d.width, d.height, name);

        // The commit starts here; nothing below is refused, so the caller never sees a mix of two
        // levels.
        state.definition = std::move(next.definition);
        state.tuning = std::move(next.tuning);
        state.palette = next.palette;
        state.extra = next.extra;
        state.layers = std::move(next.layers);
        if (!isMaze) {
            // Dropping the maze on an ordinary level makes the next maze document generate a new
            // one.
            state.maze.reset();
        } else if (!keepMaze) {
            // Maze, settings and last exit side belong together and change only when a maze was
            // generated.
            state.maze = std::move(next.maze);
            state.mazeSettings = next.mazeSettings;
            state.lastExitSide = next.lastExitSide;
        }
        return {true, {}};
    } catch (const engine::Exception& error) {
        return {false, error.what()};
    }
}

// Completes the raw maze settings and generates the maze. The steps draw from the shared generator
// in a fixed order (columns, entry side, entry position, then the rest), so moving one changes the
// maze that a seed gives. The settings are a copy, stored in the state only at the end.
void LevelReader::FinishLevelConfig(LevelState& state, MazeSettings settings,
                                    const std::string& name) {
    engine::Random& random = GameUtils::SharedRandom();
    const auto refuse = [&](const std::string& why) {
        throw engine::FormatException("Level '" + name + "': " + why);
    };
    // Negative columns pass, as they ask for a random number of columns. Rows must be above 0 even
    // then, although they are replaced.
    if (settings.rows <= 0 || settings.roomWidth <= 0 || settings.roomHeight <= 0 ||
        settings.openingSize <= 0 || settings.columns == 0) {
        refuse("maze columns must not be 0, rows, room size and opening size must be above 0");
    }
    if (settings.columns < 0) {
        // Draws 3 to 6 columns and fits the rows to about 24 rooms: 3 x 8, 4 x 6, 5 x 4 or 6 x 4.
        settings.columns = random.Next(3, 7);
        settings.rows = 24 / settings.columns;
    }
    // Widened before multiplying, since the product of two document values may not fit 32 bits.
    const std::int64_t width = std::int64_t{settings.columns} * settings.roomWidth;
    const std::int64_t height = std::int64_t{settings.rows} * settings.roomHeight;
    CheckLevelSize(width, height, name);
    state.definition.width = static_cast<std::int32_t>(width);
    state.definition.height = static_cast<std::int32_t>(height);

    const std::int32_t documentExitSide = settings.exitSide;
    // The player enters opposite the side last left: after an exit on side 1 the entry is side 0,
    // whatever the document says. Only when the last exit is not one of 0..3 does the document's
    // entry side count.
    settings.entrySide = OppositeSide(state.lastExitSide, settings.entrySide);
    // Side 4 asks for a random entry side.
    if (settings.entrySide == 4) {
        std::int32_t side = random.Next(0, 2);
        // Steps off the document's exit side so that entry and exit differ. The draw gives 0 or 1;
        // if the exit is 1 and 1 is drawn, the entry becomes 2.
        while (side == documentExitSide)
            side = side == 2 ? 0 : side + 1;
        settings.entrySide = side;
    }
    // Any entry side outside 0..3 starts the maze at room (0, 0).
    std::int32_t startColumn = 0;
    std::int32_t startRow = 0;
    const std::int32_t entry = settings.entrySide;
    if (entry >= 0 && entry <= 3) {
        // A negative position asks for a random room along the side.
        if (settings.entryPosition < 0) settings.entryPosition = RandomPosition(entry, settings);
        const std::int32_t along = entry <= 1 ? settings.rows : settings.columns;
        // Checked here because a larger index would put the start room outside the grid.
        if (settings.entryPosition >= along) {
            refuse("maze entry position " + std::to_string(settings.entryPosition) +
                   " lies outside its side of " + std::to_string(along) + " rooms");
        }
        // This fixes what the side numbers mean: 0 is the first column, 1 the last column, 2 the
        // last row and 3 row 0.
        switch (entry) {
            case 0:
                startRow = settings.entryPosition;
                break;
            case 1:
                startColumn = settings.columns - 1;
                startRow = settings.entryPosition;
                break;
            case 2:
                startColumn = settings.entryPosition;
                startRow = settings.rows - 1;
                break;
            default:
                startColumn = settings.entryPosition;
                break;
        }
    }

    // Generated from the entry room before the exit is chosen, because the search below compares
    // the distances of the rooms.
    auto maze = std::make_unique<MazeGenerator>(settings.columns, settings.rows);
    maze->Generate(startColumn, startRow);

    // The farthest border room (the top row not searched); the first of equal rooms wins.
    MazeCell* exitRoom = nullptr;
    // Starting at 0 with a strict comparison means that only a room with a distance above 0 can
    // become the exit.
    std::int32_t best = 0;
    const auto consider = [&](std::int32_t column, std::int32_t row) {
        MazeCell* cell = maze->GetCell(column, row);
        if (cell->GetDistance() > best) {
            best = cell->GetDistance();
            exitRoom = cell;
        }
    };
    for (std::int32_t column = 0; column < settings.columns; ++column)
        consider(column, 0);
    // Row 0 is already done and the last row is left out, so 4 columns by 6 rows checks rows 1 to
    // 4 at both ends. With two rows or fewer the loop does not run.
    for (std::int32_t row = 1; row <= settings.rows - 2; ++row) {
        consider(0, row);
        consider(settings.columns - 1, row);
    }
    // Must come before the exit room is used below, as the pointer is still null when no searched
    // room qualified.
    if (exitRoom == nullptr) refuse("the maze has no border room beyond its entry for an exit");
    maze->SetExitCell(exitRoom);

    // Exit side 4 takes the side from the chosen room. Columns are tested first, so a corner
    // counts as side 0 or 1: room (0, 0) gives side 0 at position 0.
    if (settings.exitSide == 4) {
        if (exitRoom->GetColumn() == 0) {
            settings.exitSide = 0;
            settings.exitPosition = exitRoom->GetRow();
        } else if (exitRoom->GetColumn() == settings.columns - 1) {
            settings.exitSide = 1;
            settings.exitPosition = exitRoom->GetRow();
        } else if (exitRoom->GetRow() == 0) {
            settings.exitSide = 3;
            settings.exitPosition = exitRoom->GetColumn();
        } else {
            settings.exitSide = 2;
            settings.exitPosition = exitRoom->GetColumn();
        }
    }
    // Remembered so that the next generated maze is entered from the opposite side.
    state.lastExitSide = settings.exitSide;
    // Still negative only when the entry side was outside 0..3, since the other sides drew their
    // position above.
    if (settings.entryPosition < 0)
        settings.entryPosition = RandomPosition(settings.entrySide, settings);
    // Needed when the document names the exit side but leaves its position open.
    if (settings.exitPosition < 0)
        settings.exitPosition = RandomPosition(settings.exitSide, settings);
    // Runs last because it needs the final sides and positions.
    maze->PlaceRooms(settings);
    state.mazeSettings = settings;
    state.maze = std::move(maze);
}

// Walks the document for one link, the first slot of element 33, without building a level. Text
// that cannot be inflated or parsed is logged and gives an empty name, which ends the stage chain.
std::string LevelReader::ReadNextStageName(std::string_view bytes, const std::string& name) {
    std::string next;
    try {
        const std::string text = InflateIfGzip(bytes, name);
        std::istringstream stream(text);
        orvo::XmlStreams::ReadWith(stream, name, [&](xmlTextReaderPtr reader) {
            ReadNodes(reader, name, [&](std::int32_t element) {
                if (element == 33) next = ReadArray4(reader, element)[0];
            });
        });
    } catch (const engine::Exception& error) {
        engine::Debug::LogError(error.what());
        return {};
    }
    return next;
}

// A gzip stream starts with the bytes 1F 8B. The casts matter because plain char may be signed,
// and 8B would then compare as negative.
bool LevelReader::IsGzipBytes(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

std::string LevelReader::InflateIfGzip(std::string_view bytes, const std::string& name) {
    if (!IsGzipBytes(bytes)) return std::string(bytes);
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw engine::EngineException("Level '" + name + "': cannot start inflating");
    std::string out;
    char buffer[64 * 1024];
    // zlib declares the input pointer as non-const but does not write through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
    int status = Z_OK;
    // Each turn inflates at most one buffer and appends only the bytes written. The loop ends at
    // the stream's end or on an error.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        // Tested after each piece, so a small gzip that expands enormously is stopped at most one
        // buffer past the limit.
        if (out.size() > kMaxInflatedBytes) {
            // The stream has no destructor, so its memory must be released before throwing.
            inflateEnd(&stream);
            throw engine::FormatException("Level '" + name + "': the gzip inflates beyond " +
                                          std::to_string(kMaxInflatedBytes) + " bytes");
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    // Only the end-of-stream status means that the whole stream arrived and its checksum matched.
    // Input that stops early counts as truncated, other errors as damaged.
    if (status != Z_STREAM_END) {
        throw engine::FormatException(
            "Level '" + name + "': the gzip is " +
            (status == Z_BUF_ERROR || status == Z_OK ? "truncated" : "damaged"));
    }
    return out;
}

// Sides pair up as 0 with 1 and 2 with 3; any other value, such as 4, gives the fallback.
std::int32_t LevelReader::OppositeSide(std::int32_t side, std::int32_t fallback) {
    switch (side) {
        case 0:
            return 1;
        case 1:
            return 0;
        case 2:
            return 3;
        case 3:
            return 2;
        default:
            return fallback;
    }
}

// Unreadable or empty text gives 0, so a caller cannot tell it from a written 0.
std::int32_t LevelReader::ParseInt(std::string_view text) {
    std::int32_t value = 0;
    return engine::NumberParser::TryParse(text, value) ? value : 0;
}

float LevelReader::ParseFloat(std::string_view text) {
    float value = 0.0f;
    return engine::NumberParser::TryParse(text, value, engine::NumberStyles::Any) ? value : 0.0f;
}

// Ignores blanks at both ends and letter case, so " True " is true. Anything else is false, "1"
// and empty text included.
bool LevelReader::ParseBool(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    constexpr std::string_view kTrue = "true";
    if (text.size() != kTrue.size()) return false;
    for (std::size_t i = 0; i < kTrue.size(); ++i) {
        // Adding 32 turns an ASCII capital into its small letter without depending on the locale.
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != kTrue[i]) return false;
    }
    return true;
}

}  // namespace game
