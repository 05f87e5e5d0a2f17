// Tour samples of the relic screens and the shared probability lists: the relic gacha's own chances,
// a draw and an upgrade result of the player's first relic, as the relic screens open them.
#include <memory>
#include <optional>
#include <vector>

#include "core/managers/managers.h"
#include "driver/tour_samples.h"
#include "meta/relics/relic_gacha_service.h"
#include "meta/relics/relic_manager.h"
#include "meta/relics/ui/relic_result_popup.h"
#include "meta/relics/ui/relic_upgrade_modules.h"

namespace driver {

namespace {

// The relic gacha keeps its probability source alive for as long as the game runs.
std::shared_ptr<cb::RelicGachaProbabilityDataSource> RelicChances() {
    auto relics = cb::Managers::Find<cb::RelicManager>();
    cb::RelicGachaService* gacha = relics ? relics->GachaService() : nullptr;
    return gacha ? gacha->GetProbabilityDataSource() : nullptr;
}

// The gacha screen's probability button: one row per grade.
cb::UIParams ProbabilityList() {
    std::shared_ptr<cb::RelicGachaProbabilityDataSource> source = RelicChances();
    if (!source) return {};
    cb::IGachaProbabilityDataSource* list = source.get();
    return cb::UIParams{list};
}

// A tap on the list's first grade: the chance of each relic of that grade.
cb::UIParams ProbabilityDetail() {
    std::shared_ptr<cb::RelicGachaProbabilityDataSource> source = RelicChances();
    if (!source || source->Details().empty()) return {};
    std::vector<cb::GachaProbabilitySlotData> grades = source->GetProbabilityItems();
    const auto& [index, rows] = *source->Details().begin();
    const std::string title = index >= 0 && static_cast<size_t>(index) < grades.size()
                                  ? grades[static_cast<size_t>(index)].label
                                  : "";
    return cb::UIParams{title, rows};
}

// A ten-draw whose best pull is legendary, so the draw plays its brightest reveal.
cb::UIParams TenDraw() {
    constexpr int kDraws = 10;
    constexpr int kPieces = 3;
    std::vector<cb::RelicGachaResult> results(kDraws);
    for (int draw = 0; draw < kDraws; ++draw) {
        cb::RelicGachaResult& result = results[static_cast<size_t>(draw)];
        result.currencyType = cb::ECurrencyType::RelicEpic_piece1001;
        result.amount = kPieces;
        result.grade = cb::ERelicGrade::Epic;
    }
    results.back() = {cb::ECurrencyType::RelicLegend_piece1001, 1, cb::ERelicGrade::Legendary, false};
    return cb::UIParams{results};
}

// The level-up result of the player's first relic whose level-up shows a stat (a relic without a
// race attack shows only the title), with the stats the upgrade screen shows. An account that owns no
// relic has levelled none up, and is left out.
std::optional<cb::UIParams> LevelUpResult() {
    auto relics = cb::Managers::Find<cb::RelicManager>();
    if (!relics) return std::nullopt;
    cb::RelicLevelUpModule levelUp(relics.Get());
    std::optional<cb::RelicResultPayload> titleOnly;
    for (const cb::RelicManager::Record& record : relics->GetOwnedRelics()) {
        const cb::RelicData* row = record ? relics->GetRelicData(record->relicId) : nullptr;
        if (!row) continue;
        cb::RelicResultPayload payload;
        payload.IsLevelUp = true;
        payload.RelicId = record->relicId;
        payload.StatGroups = levelUp.GetStatGroups(*row, *record);
        if (payload.StatGroups && !payload.StatGroups->empty()) return cb::UIParams{payload};
        if (!titleOnly) titleOnly = payload;
    }
    if (!titleOnly) return std::nullopt;
    return cb::UIParams{*titleOnly};
}

const TourSampleRegistration kProbabilityList("GachaProbabilityListPopup", &ProbabilityList);
const TourSampleRegistration kProbabilityDetail("GachaProbabilityDetailPopup", &ProbabilityDetail);
const TourSampleRegistration kRelicDraw("RelicGachaPopup", &TenDraw);
const TourSampleRegistration kRelicResult("RelicResultPopup", &LevelUpResult);

}  // namespace

}  // namespace driver
