/*
 * Builds the icon and frame lists from packed rows and parses the text that unlock conditions
 * carry. Initialize reads the rows and passes them to Build, which drops rows without a picture
 * path, loads the sprites and sorts by display order. Lookups by index then scan the sorted list.
 * A further Build replaces the entries, so entry pointers must not be kept across it.
 */
#include "core/data/profile_catalogue.h"

#include <charconv>

#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/data/static_tables.h"
#include "engine/values/stable_sort.h"

namespace cb {

bool profile_unlock::MeetsLevel(EProfileUnlockCondition condition, int32_t playerLevel) {
    // The level conditions carry the required level as their enum value: Level10 is 10, so level 9
    // fails and level 10 passes.
    return playerLevel >= engine::ToUnderlying(condition);
}

std::optional<EUnitType> profile_unlock::UnitNamed(std::string_view text) {
    if (text.empty()) return std::nullopt;
    auto unit = engine::ParseEnum<EUnitType>(text);
    // Parsing alone is not enough: the result must also be a declared unit type.
    if (!unit || !engine::IsDefined(*unit)) return std::nullopt;
    return unit;
}

std::optional<int32_t> profile_unlock::SkinIdOf(std::string_view text) {
    int32_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be one number that fits. "12" gives 12, while "12a" stops early and
    // gives nothing, as do a leading space or plus sign and an overflowing value.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

namespace {

// The catalogues' rows are packed with the core's tables.
const bool kPackedPaths = [] {
    ResourceManager::RegisterAlias(std::string(ICON_SO_PATH), "tables/core/profile_icons");
    ResourceManager::RegisterAlias(std::string(FRAME_SO_PATH), "tables/core/profile_frames");
    return true;
}();

// Pictures load at most a batch at a time, so a long catalogue does not start every load at once.
template <class Entry, class Path, class Image>
void LoadImagesInBatches(std::vector<Entry>& entries, Path path, Image image) {
    for (size_t start = 0; start < entries.size(); start += kImageBatchSize)
        for (size_t i = start; i < std::min(entries.size(), start + kImageBatchSize); ++i)
            entries[i].*image = ResourceUtility::LoadSprite(entries[i].*path);
}

}  // namespace

engine::Task<> ProfileIconRuntimeDataSO::Initialize() {
    iconList.clear();
    // Without rows the list stays empty and the task still completes, so every index is then
    // unknown.
    if (auto rows = StaticTables::ReadRows<ProfileIconDataSO>(StaticTables::PackedText(ICON_SO_PATH)))
        Build(*rows);
    return engine::Task<>::Completed();
}

void ProfileIconRuntimeDataSO::Build(const std::vector<ProfileIconDataSO>& rows) {
    iconList.clear();
    for (const ProfileIconDataSO& row : rows) {
        if (row.iconPath.empty()) continue;
        // The values follow the declaration order of IconData, with nullopt holding the sprite's
        // place. Index and order are both int32_t, so swapping them would still compile.
        iconList.push_back({row.iconIndex, row.order, row.iconNameKey, std::nullopt, row.iconPath,
                            row.unlockCondition, row.unlockValueString, row.unlockDescriptionKey});
    }
    LoadImagesInBatches(iconList, &IconData::iconPath, &IconData::iconSprite);
    // Icons of equal order keep their row order. Each sprite is stored in its entry and moves with
    // it.
    engine::StableSortBy(iconList, [](const IconData& icon) { return icon.order; });
}

const ProfileIconRuntimeDataSO::IconData* ProfileIconRuntimeDataSO::GetIconByIndex(int32_t iconIndex) const {
    for (const IconData& icon : iconList)
        if (icon.iconIndex == iconIndex) return &icon;
    return nullptr;
}

engine::Task<> ProfileFrameRuntimeDataSO::Initialize() {
    frameList.clear();
    if (auto rows = StaticTables::ReadRows<ProfileFrameDataSO>(StaticTables::PackedText(FRAME_SO_PATH)))
        Build(*rows);
    return engine::Task<>::Completed();
}

void ProfileFrameRuntimeDataSO::Build(const std::vector<ProfileFrameDataSO>& rows) {
    frameList.clear();
    for (const ProfileFrameDataSO& row : rows) {
        if (row.framePath.empty()) continue;
        // As with icons, this list must match the field order of FrameData; the last two values
        // exist for frames only.
        frameList.push_back({row.frameIndex, row.order, row.frameNameKey, std::nullopt, row.framePath,
                             row.unlockCondition, row.unlockValueString, row.unlockDescriptionKey,
                             row.parameter, row.value});
    }
    LoadImagesInBatches(frameList, &FrameData::framePath, &FrameData::frameSprite);
    engine::StableSortBy(frameList, [](const FrameData& frame) { return frame.order; });
}

const ProfileFrameRuntimeDataSO::FrameData* ProfileFrameRuntimeDataSO::GetFrameByIndex(
    int32_t frameIndex) const {
    // If an index occurs twice, the entry that comes first in display order is returned.
    for (const FrameData& frame : frameList)
        if (frame.frameIndex == frameIndex) return &frame;
    return nullptr;
}

}  // namespace cb
