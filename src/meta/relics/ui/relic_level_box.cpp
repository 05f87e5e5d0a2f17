/*
 * Switches one box between two views, a pair of level texts and a pair of star ratings. SetLevel
 * and SetRank each turn their own root on and the other's off and rewrite the shared header, so
 * they can follow each other in any order.
 */
#include "meta/relics/ui/relic_level_box.h"

#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "ui/widgets/star_rating_component.h"

namespace cb {

REGISTER_COMPONENT(RelicLevelBox);

void RelicLevelBox::SetLevel(int32_t currentLevel, int32_t nextLevel, bool isMax) {
    if (_levelUpRoot) _levelUpRoot->SetActive(true);
    if (_rankUpRoot) _rankUpRoot->SetActive(false);
    if (_levelBoxHeader) _levelBoxHeader->SetText(LocalizationManager::GetLocalizedText(levelupHeaderKey));
    if (_curLevelText) _curLevelText->SetText(engine::Compose("+{0}", currentLevel));
    // At the maximum nextLevel is not read. SetLevel(4, 5, false) gives +4 and a coloured +5; with
    // isMax true the +5 becomes the max-level text.
    if (_nextLevelText)
        _nextLevelText->SetText(
            isMax ? TextUtility::ColorText(LocalizationManager::GetLocalizedText(maxLevelKey), kMaxColour)
                  : TextUtility::ColorText(engine::Compose("+{0}", nextLevel), kNextColour));
}

void RelicLevelBox::SetRank(int32_t currentRank, int32_t nextRank, bool isMax) {
    if (_levelUpRoot) _levelUpRoot->SetActive(false);
    if (_rankUpRoot) _rankUpRoot->SetActive(true);
    if (_levelBoxHeader) _levelBoxHeader->SetText(LocalizationManager::GetLocalizedText(rankupHeaderKey));
    if (_curStarRating) _curStarRating->SetRank(currentRank);
    // At the maximum both ratings show the current rank.
    if (_nextStarRating) _nextStarRating->SetRank(isMax ? currentRank : nextRank);
}

}  // namespace cb
