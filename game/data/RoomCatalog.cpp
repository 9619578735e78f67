/*
 * Finds which room pieces exist and picks one at random for a room kind. Build probes 16 variants
 * for each of 16 kinds, 256 paths in all, and stores the names; Pieces builds on demand and
 * PickPiece draws from its list. Forget destroys that storage, so references handed out before it
 * must not be used afterwards.
 */
#include "game/data/RoomCatalog.h"

#include <optional>

#include "engine/resource/Resources.h"
#include "engine/util/Exceptions.h"
#include "engine/util/Formatter.h"
#include "game/data/GameUtils.h"
#include "game/data/PropertyArray.h"

namespace game {

namespace {

using Catalogue = std::array<std::vector<std::string>, RoomCatalog::kRoomKindCount>;

std::optional<Catalogue>& Stored() {
    static std::optional<Catalogue> catalogue;
    return catalogue;
}

}  // namespace

void RoomCatalog::Build() {
    auto& catalogue = Stored();
    if (catalogue) return;
    // Filled apart and stored whole at the end, so an exception during the probes leaves the
    // catalogue unset and the next call starts over.
    Catalogue built;
    for (int kind = 0; kind < kRoomKindCount; ++kind) {
        for (int variant = 0; variant < kVariantCount; ++variant) {
            // Kind 3, variant 2 gives "room-3-2", probed at "levels/rooms/room-3-2".
            std::string name = engine::Format(kPieceNameFormat, kind, variant);
            if (engine::Resources::Exists(engine::Format(kPiecePathFormat, name))) {
                built[static_cast<std::size_t>(kind)].push_back(std::move(name));
            }
        }
    }
    catalogue = std::move(built);
}

const std::vector<std::string>& RoomCatalog::Pieces(int roomKind) {
    CheckIndex("RoomCatalog: room kind", roomKind, kRoomKindCount);
    Build();
    return (*Stored())[static_cast<std::size_t>(roomKind)];
}

const std::string& RoomCatalog::PickPiece(int roomKind) {
    const std::vector<std::string>& pieces = Pieces(roomKind);
    if (pieces.empty()) {
        throw engine::InvalidOperationException(
            "RoomCatalog: no level piece exists for room kind " + std::to_string(roomKind));
    }
    const int i = GameUtils::SharedRandom().Next(0, static_cast<int>(pieces.size()));
    return pieces[static_cast<std::size_t>(i)];
}

void RoomCatalog::Forget() {
    Stored().reset();
}

}  // namespace game
