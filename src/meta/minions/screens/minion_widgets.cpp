/*
 * Fills the widgets of the minion upgrade screens with values the caller has already worked out.
 * The level box sets its texts and height and hands the ranks to its star widget; the cost box
 * switches between costs and the max sign. The stat box builds its rows from templates: each of
 * its three initializers clears the old rows, sets the header and then adds new ones. References
 * to parts are tested before use, so a template may leave some of them out.
 */
#include "meta/minions/screens/minion_widgets.h"

#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/minions/screens/minion_utility.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_COMPONENT(MinionRankStar);
REGISTER_COMPONENT(MinionLevelBox, "starImages", "upgradeImageRect");
REGISTER_COMPONENT(MinionCostBox, "cost2Component");
REGISTER_COMPONENT(MinionUpgradeText, "curStatText");
REGISTER_COMPONENT(MinionStatBox, "headerText", "textContainer");

namespace {

constexpr const char* kHeaderColour = MinionUtility::headerColorTextCode;
constexpr const char* kNextColour = MinionUtility::nextColorTextCode;
constexpr const char* kMaxColour = MinionUtility::mythicColorTextCode;

// An unset text reference is skipped, which lets the callers below write to optional texts without
// testing each one.
void SetText(const engine::Ref<engine::UiText>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

std::string LevelText(int32_t level) { return engine::Compose("Lv.{0}", level); }

}  // namespace

// ---------------------------------------------------------------- stars

void MinionRankStar::SetRankStar(int32_t curRank, int32_t nextRank) {
    // Valid ranks run from 0 to kHighestRank, so 0 to 3. One rank outside that range empties both
    // rows, because a before-and-after pair with half of it missing would mislead.
    auto outside = [](int32_t rank) { return rank < 0 || rank > kHighestRank; };
    if (outside(curRank) || outside(nextRank)) {
        ClearStar();
        return;
    }
    SetRank(curStarImages, curRank);
    SetRank(nextStarImages, nextRank);
}

// Lights the stars whose index is at most the rank: rank 1 fills indexes 0 and 1 and leaves the
// rest empty. The index is cast to a signed type so that the comparison with the signed rank stays
// signed.
void MinionRankStar::SetRank(std::vector<engine::Ref<engine::UiImage>>& stars, int32_t rank) {
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetSprite(static_cast<int32_t>(i) <= rank ? fullStar : emptyStar);
}

void MinionRankStar::SetEmpty(std::vector<engine::Ref<engine::UiImage>>& stars) {
    for (auto& star : stars)
        if (star) star->SetSprite(emptyStar);
}

void MinionRankStar::ClearStar() {
    SetEmpty(curStarImages);
    SetEmpty(nextStarImages);
}

// ---------------------------------------------------------------- level box

void MinionLevelBox::SetLevel(int32_t curLevel, int32_t nextLevel, bool isMax) {
    // With levels 9 and 10 this shows "Lv.9" and a coloured "Lv.10". At the maximum nextLevel is
    // ignored and the max text takes its place, without a colour.
    SetText(headerText, TextUtility::ColorText(UIText::Get(levelupHeaderKey), kHeaderColour));
    // The same box serves promotions, so stars left from an earlier SetRank are hidden and the
    // height is set back to the one without stars.
    if (starImages) starImages->GetNode()->SetActive(false);
    SetHeight(false);
    SetText(prevText, LevelText(curLevel));
    SetText(nextText,
            isMax ? UIText::Get(maxLevelKey) : TextUtility::ColorText(LevelText(nextLevel), kNextColour));
}

void MinionLevelBox::SetRank(EMinionRarity curRarity, int32_t curRank, EMinionRarity nextRarity,
                             int32_t nextRank, bool isMax) {
    SetText(headerText, TextUtility::ColorText(UIText::Get(rankupHeaderKey), kHeaderColour));
    SetText(prevText, MinionUtility::GetLocalizedWithColoredByRarity(curRarity));
    if (starImages) starImages->GetNode()->SetActive(true);
    SetHeight(true);
    // At the maximum there is no next rank, so nextRank and nextRarity are ignored and both star
    // rows show the current rank.
    int32_t shownNext = nextRank;
    if (isMax) {
        SetText(nextText, TextUtility::ColorText(UIText::Get(maxRankKey), kMaxColour));
        shownNext = curRank;
    } else {
        SetText(nextText, MinionUtility::GetLocalizedWithColoredByRarity(nextRarity));
    }
    if (starImages) starImages->SetRankStar(curRank, shownNext);
}

// Sets the height in both places that can decide it: the rectangle itself and the preferred height
// that a parent layout reads. With the default sizes, stars add 130 to the box (250 to 380) and
// the same 130 to the upgrade image (140 to 270).
void MinionLevelBox::SetHeight(bool hasStar) {
    const float height = hasStar ? heightWithStar : heightWithoutStar;
    if (auto* rect = GetNode()->GetComponent<engine::RectTransform>())
        rect->SetSizeWithCurrentAnchors(1, height);
    if (auto* element = GetNode()->GetComponent<engine::LayoutElement>()) element->preferredHeight = height;
    if (upgradeImageRect)
        upgradeImageRect->SetSizeWithCurrentAnchors(
            1, hasStar ? upgradeHeightWithStar : upgradeHeightWithoutStar);
}

// ---------------------------------------------------------------- costs

void MinionCostBox::Initialize(const CurrencyDataSO* cost1, int32_t amount1, int32_t curAmount1,
                               const CurrencyDataSO* cost2, int32_t amount2, int32_t curAmount2) {
    // Undoes InitializeMax, so one box can go from the max sign back to costs and the other way
    // round.
    if (maxTextBox) maxTextBox->SetActive(false);
    if (cost1Component) {
        cost1Component->GetNode()->SetActive(true);
        cost1Component->InitializeCost(cost1, amount1, curAmount1, true);
    }
    if (!cost2Component) return;
    // A null second currency means a single cost, and its widget is hidden. The first cost is
    // shown whatever cost1 holds.
    cost2Component->GetNode()->SetActive(cost2 != nullptr);
    if (cost2) cost2Component->InitializeCost(cost2, amount2, curAmount2, true);
}

void MinionCostBox::InitializeMax() {
    if (cost1Component) cost1Component->GetNode()->SetActive(false);
    if (cost2Component) cost2Component->GetNode()->SetActive(false);
    if (maxTextBox) maxTextBox->SetActive(true);
}

// ---------------------------------------------------------------- stat rows

void MinionUpgradeText::Initialize(const std::string& curText, const std::string& nextText,
                                   bool colorizeNext) {
    SetText(curStatText, curText);
    // Colour tags are added here, so nextText should arrive without the next-value colour when
    // colorizeNext is set.
    SetText(nextStatText, colorizeNext ? TextUtility::ColorText(nextText, kNextColour) : nextText);
}

// Rows go under textContainer, or directly under this node when the template names no container.
engine::Node* MinionStatBox::Container() { return textContainer ? textContainer.Get() : GetNode(); }

void MinionStatBox::SetHeader(const std::string& header) {
    SetText(headerText, TextUtility::ColorText(header, kHeaderColour));
}

// Returns null when the template gives no node or the node has no MinionUpgradeText; the
// initializers then skip that row and go on with the next.
MinionUpgradeText* MinionStatBox::AddRow(const std::string& prefab) {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(prefab, Container());
    auto* row = node ? node->GetComponent<MinionUpgradeText>() : nullptr;
    if (row) boxes.emplace_back(row);
    return row;
}

// The index counts rows that were really added, so a skipped row shifts the ones after it. Past
// the end the result is null.
MinionUpgradeText* MinionStatBox::Row(size_t index) const {
    return index < boxes.size() ? boxes[index].Get() : nullptr;
}

void MinionStatBox::Initialize(const std::string& header, const MinionStatRows& stats, bool isResultMode,
                               bool isMax) {
    ClearUpgradeTexts();
    SetHeader(header);
    for (const auto& [label, values] : stats) {
        MinionUpgradeText* row = AddRow(minionUpgradeTextPrefab);
        if (!row) continue;
        // For label "HP" with "10" and "12" the row reads "HP 10" and "HP 12". At the maximum the
        // next text stands without its label, as "12" here, and an empty label adds no leading
        // space.
        const std::string current = label.empty() ? values.first : label + " " + values.first;
        const std::string next = !label.empty() && !isMax ? label + " " + values.second : values.second;
        row->Initialize(current, next, isResultMode);
    }
}

// Here the label itself is the left text and the second value the coloured right one; the first
// value of each pair is not shown.
void MinionStatBox::InitializeUnlockState(const std::string& header, const MinionStatRows& stats) {
    ClearUpgradeTexts();
    SetHeader(header);
    for (const auto& [label, values] : stats)
        if (MinionUpgradeText* row = AddRow(minionUnlockPreviewTextPrefab))
            row->Initialize(label, values.second, true);
}

void MinionStatBox::InitializeUnlockPreviews(const std::string& header,
                                             const std::vector<std::string>& descs) {
    ClearUpgradeTexts();
    SetHeader(header);
    for (const std::string& desc : descs)
        if (MinionUpgradeText* row = AddRow(minionUnlockPreviewTextPrefab)) row->Initialize("", desc, false);
    // Layouts are rebuilt from the inside out, rows, then container, then the box, because each
    // parent takes its size from children that must already be measured.
    for (auto& row : boxes)
        if (row) engine::UiLayout::RebuildNow(row->GetNode());
    if (textContainer) engine::UiLayout::RebuildNow(textContainer.Get());
    engine::UiLayout::RebuildNow(GetNode());
}

// Also runs when the box is disabled, so a box that is shown again has to be initialized again to
// have rows.
void MinionStatBox::ClearUpgradeTexts() { DestroyAll(boxes); }

}  // namespace cb
