#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The level-piece documents that exist for each room kind of a maze level, found once by probing
// their resource paths (the probes load nothing) and kept for the run.
class RoomCatalog {
  public:
    static constexpr int kRoomKindCount = 16;
    static constexpr int kVariantCount = 16;
    // A piece's name: room kind, then variant; its document is at the path format with the name.
    static constexpr std::string_view kPieceNameFormat = "room-{0}-{1}";
    static constexpr std::string_view kPiecePathFormat = "levels/rooms/{0}";

    // Fill the catalogue once; later calls do nothing.
    static void Build();
    // Return the names of the kind's pieces that exist, in ascending variant order (building the
    // catalogue first); a kind outside 0..15 raises IndexOutOfRangeException.
    static const std::vector<std::string>& Pieces(int roomKind);
    // Return one of the kind's pieces, drawn from the game's shared generator; a kind without any
    // piece raises InvalidOperationException, since the content must provide one.
    static const std::string& PickPiece(int roomKind);
    // Forget the catalogue, so the next use probes again (tests, new content).
    static void Forget();
};

}  // namespace game
