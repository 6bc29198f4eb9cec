#pragma once
// Where each section lies in the game's files (0-based byte offsets, record sizes, counts). Record layouts
// inside a section belong to the record's own file; these are the section addresses every reader shares.

#include <QtGlobal>

#include "gamefiles/game_tables.h"

namespace gamefiles {

// Save slot svd_00.sav ... svd_08.sav.
namespace SlotLayout {
constexpr qint64 HeaderOffset = 1876, HeaderSize = 16;
constexpr qint64 ActiveOfficerOffset = 1896, ActiveOfficerSize = 2;  // 824 entries
constexpr qint64 OfficerOffset = 3616, OfficerSize = 88;             // 824 records
constexpr qint64 LocationOffset = 79296, LocationSize = 4;           // 824 records
constexpr qint64 NameOffset = 82736, NameSize = 60;                  // 824 records
constexpr qint64 CityOffset = 134336, CitySize = 56;                 // 50 records, city c at c - 1
constexpr qint64 ForceOffset = 137334, ForceSize = 8;                // 68 entries
constexpr qint64 PlayerOffset = 145458, PlayerSize = 972;            // 8 records
constexpr qint64 PlayerIntimacy = 0, PlayerIntimacySize = 510;       // inside a player record
constexpr qint64 PlayerSupport = 646, PlayerSupportSize = 188;
constexpr qint64 PlayerSlotRef = 948, PlayerSlotRefSize = 2;
constexpr qint64 ItemOwnerOffset = 153234, ItemOwnerSize = 4;                           // 255 entries
constexpr qint64 RelationOffset = 154254, RelationSize = 4, RelationCopyStride = 1024;  // 255 x 8 copies
constexpr qint64 ChildOffset = 181346, ChildSize = 148;                                 // 16 records
constexpr qint64 ChildDescOffset = 183730, ChildDescSize = 190;                         // 16 records
constexpr int OfficerCount = kOfficerCount, CityCount = kCityCount, ForceCount = 68, PlayerCount = 8,
              ItemCount = 255;
constexpr int RelationCopies = 8, ChildCount = 16;
// The end of the last section: a slot file shorter than this is damaged.
constexpr qint64 MinimumSize = ChildDescOffset + ChildDescSize * ChildCount;
}  // namespace SlotLayout

// Force entry of a save slot: 8 bytes at ForceOffset + 8 f (f = 0..67); byte 3 is the force code, the rest
// is not read. The officer editor lists the codes of the first 60 entries; the city editor all 68.
namespace ForceEntryLayout {
constexpr int Code = 3;
constexpr int Count = SlotLayout::ForceCount;  // 68
constexpr int OfficerEditorEntries = 60;
}  // namespace ForceEntryLayout

// System save svd_sys.sav: the custom officers 660 ... 759.
namespace SystemSaveLayout {
constexpr qint64 CustomOfficerOffset = 24, CustomOfficerSize = 148;
constexpr int CustomOfficerCount = 100, FirstCustomOfficer = 660;
constexpr qint64 MinimumSize = CustomOfficerOffset + CustomOfficerSize * CustomOfficerCount;
}  // namespace SystemSaveLayout

// Scenario file D_sce.t8.
namespace ScenarioLayout {
constexpr qint64 CityNameOffset = 2034, CityNameSize = 14;                // 50 records
constexpr qint64 ItemOffset = 3837, ItemSize = 21;                        // 255 records
constexpr qint64 OriginalOfficerOffset = 9271, OriginalOfficerSize = 79;  // 658 records
constexpr int OriginalOfficerCount = 658;
constexpr qint64 MinimumSize = OriginalOfficerOffset + OriginalOfficerSize * OriginalOfficerCount;
}  // namespace ScenarioLayout

// Palettes P_main.t8 and picture store G_MAINDY.T8.
namespace PictureLayout {
constexpr qint64 PaletteOffset = 1624, PaletteSize = 1024;
constexpr qint64 BigFaceOffset = 9392, BigFaceSize = 28800;              // 160 x 180
constexpr qint64 SmallFaceOffset = 24374192, SmallFaceSize = 5120;       // 64 x 80
constexpr qint64 ItemPictureOffset = 60855068, ItemPictureSize = 14400;  // 120 x 120
constexpr int FaceCount = kFaceCount, ItemPictureCount = 255, HighestPalette = 332;
constexpr qint64 StoreMinimumSize = ItemPictureOffset + ItemPictureSize * ItemPictureCount;
constexpr qint64 PaletteMinimumSize = PaletteOffset + PaletteSize * (HighestPalette + 1);
}  // namespace PictureLayout

}  // namespace gamefiles
