// The small boxes that the minion upgrade screen and its result popup (and the relic and equipment
// screens) build their content from. They show what the caller computed and formatted: rank
// stars, a before-and-after box, up to two costs, titled stat rows.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/values/ordered_map.h"
#include "meta/minions/minion_types.h"

namespace engine {
class Node;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CostUIComponent;
struct CurrencyDataSO;

// Label -> (current text, next text), in the order the rows were added.
using MinionStatRows = engine::OrderedMap<std::string, std::pair<std::string, std::string>>;

// Two rows of rank stars: the current rank and the next. Rank r lights r + 1 stars.
class MinionRankStar : public engine::Component {
public:
    static constexpr int32_t kHighestRank = 3;
    std::vector<engine::Ref<engine::UiImage>> curStarImages, nextStarImages;
    std::string fullStar = "Sprites/UI/Minion/star_full";
    std::string emptyStar = "Sprites/UI/Minion/star_empty";
    FIELDS(curStarImages, nextStarImages, fullStar, emptyStar)

    void SetRankStar(int32_t curRank, int32_t nextRank);
    void SetRank(std::vector<engine::Ref<engine::UiImage>>& stars, int32_t rank);
    void SetEmpty(std::vector<engine::Ref<engine::UiImage>>& stars);
    void ClearStar();
};

// Before and after of a level-up, or of a promotion with its stars.
class MinionLevelBox : public engine::Component {
public:
    engine::Ref<engine::UiText> headerText, prevText, nextText;
    engine::Ref<MinionRankStar> starImages;
    engine::Ref<engine::RectTransform> upgradeImageRect;
    float heightWithoutStar = 250, heightWithStar = 380;
    float upgradeHeightWithoutStar = 140, upgradeHeightWithStar = 270;
    std::string maxRankKey = "max_rank", maxLevelKey = "max_level";
    std::string levelupHeaderKey = "account_level", rankupHeaderKey = "minion_upgrade";
    FIELDS(headerText, prevText, nextText, starImages, upgradeImageRect, heightWithoutStar, heightWithStar,
           upgradeHeightWithoutStar, upgradeHeightWithStar, maxRankKey, maxLevelKey, levelupHeaderKey,
           rankupHeaderKey)

    void SetLevel(int32_t curLevel, int32_t nextLevel, bool isMax);
    void SetRank(EMinionRarity curRarity, int32_t curRank, EMinionRarity nextRarity, int32_t nextRank,
                 bool isMax);
    void SetHeight(bool hasStar);
};

// Up to two costs, each the currency with what is owned over what is needed; or the max sign.
class MinionCostBox : public engine::Component {
public:
    engine::Ref<CostUIComponent> cost1Component, cost2Component;
    engine::Ref<engine::Node> maxTextBox;
    FIELDS(cost1Component, cost2Component, maxTextBox)

    void Initialize(const CurrencyDataSO* cost1, int32_t amount1, int32_t curAmount1,
                    const CurrencyDataSO* cost2, int32_t amount2, int32_t curAmount2);
    void InitializeMax();
};

// One stat row: the current text and the next.
class MinionUpgradeText : public engine::Component {
public:
    engine::Ref<engine::UiText> curStatText, nextStatText;
    FIELDS(curStatText, nextStatText)

    void Initialize(const std::string& curText, const std::string& nextText, bool colorizeNext);
};

// A titled list of stat rows, which it owns and destroys when cleared or disabled.
class MinionStatBox : public engine::Component {
public:
    std::string minionUpgradeTextPrefab = "MinionUpgradeText";
    std::string minionUnlockPreviewTextPrefab = "MinionUnlockPreviewText";
    engine::Ref<engine::UiText> headerText;
    engine::Ref<engine::Node> textContainer;
    FIELDS(minionUpgradeTextPrefab, minionUnlockPreviewTextPrefab, headerText, textContainer)

    void Initialize(const std::string& header, const MinionStatRows& stats, bool isResultMode, bool isMax);
    void InitializeUnlockState(const std::string& header, const MinionStatRows& stats);
    void InitializeUnlockPreviews(const std::string& header, const std::vector<std::string>& descs);
    void ClearUpgradeTexts();
    size_t RowCount() const { return boxes.size(); }
    MinionUpgradeText* Row(size_t index) const;

private:
    void OnDisable() override { ClearUpgradeTexts(); }
    void SetHeader(const std::string& header);
    MinionUpgradeText* AddRow(const std::string& prefab);
    engine::Node* Container();

    std::vector<engine::Ref<MinionUpgradeText>> boxes;
};

}  // namespace cb
