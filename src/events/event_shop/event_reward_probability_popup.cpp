#include "events/event_shop/event_reward_probability_popup.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/values/stable_sort.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/dozedove/event_dozedove_manager.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/schedule/event_type.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/info/stat_rows.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(EventRewardProbabilityPopup, "_probabilityTitleTemplate");

namespace {

constexpr int32_t kBurgerPyramidFloors = 5;
constexpr float kSmallestShown = 0.01f;

template <class Row>
int32_t TotalWeight(const std::vector<Row>& rows) {
    int32_t total = 0;
    for (const Row& row : rows) total += row.weight;
    return total;
}

template <class Row>
std::vector<Row> Weighted(std::vector<Row> rows) {
    std::erase_if(rows, [](const Row& row) { return row.weight <= 0; });
    return rows;
}

}  // namespace

// Divided first and then multiplied, in single precision, as the events' tables are read.
std::string EventRewardProbabilityPopup::FormatProbability(int32_t weight, int32_t total) {
    const auto t = static_cast<float>(total);
    if (t <= 0) return "0%";
    const float percent = static_cast<float>(weight) / t * 100.0f;
    if (percent < kSmallestShown) return "<0.01%";
    return fmt::format("{:.2f}%", percent);
}

// An EventRewardProbabilitySource names its list, the CurtainCall event its roulettes; anything
// else is the golden Dozedove's board.
EventRewardProbabilitySource EventRewardProbabilityPopup::ResolveSource(const UIParams& params) {
    if (const auto* source = params.Get<EventRewardProbabilitySource>(0)) return *source;
    if (const auto* type = params.Get<EEventType>(0); type && *type == EEventType::CurtainCall)
        return EventRewardProbabilitySource::CurtainCallRoulette;
    return EventRewardProbabilitySource::Dozedove;
}

void EventRewardProbabilityPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (auto& button : {_backgroundButton, _closeButton}) {
        if (!button) continue;
        button->onClick.Clear();
        button->OnClick(this, &EventRewardProbabilityPopup::OnClickClose);
    }
}

void EventRewardProbabilityPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    InitializeProbabilityList(params);
}

void EventRewardProbabilityPopup::OnShowWhileOpen(const UIParams& params) {
    InitializeProbabilityList(params);
}

void EventRewardProbabilityPopup::Closed(const UIParams& params) {
    Clear();
    UIBase::Closed(params);
}

void EventRewardProbabilityPopup::OnDestroy() {
    for (auto& button : {_backgroundButton, _closeButton})
        if (button) button->onClick.DisconnectOwner(this);
    Clear();
}

void EventRewardProbabilityPopup::OnClickClose() {
    if (auto ui = UIManager::Find()) ui->Hide<EventRewardProbabilityPopup>();
}

// ---------------------------------------------------------------- rows

void EventRewardProbabilityPopup::Clear() {
    if (_probabilityContentParent) {
        // A child destroyed at once leaves its parent's list: walk a copy.
        const std::vector<engine::Node*> children = _probabilityContentParent->Children();
        for (engine::Node* child : children)
            if (child != _probabilityItemTemplate.Get() && child != _probabilityTitleTemplate.Get())
                child->DestroyImmediate();
    }
    _probabilityItems.clear();
}

void EventRewardProbabilityPopup::AddTitle(const std::string& title) {
    if (!_probabilityTitleTemplate || !_probabilityContentParent) return;
    engine::Node* node = _probabilityTitleTemplate->Clone(_probabilityContentParent.Get());
    node->SetActive(true);
    if (auto* row = node->GetComponent<SimpleTitleItem>()) row->Initialize(title);
}

void EventRewardProbabilityPopup::AddRow(const std::string& name, int32_t weight, int32_t total) {
    if (!_probabilityItemTemplate || !_probabilityContentParent) return;
    engine::Node* node = _probabilityItemTemplate->Clone(_probabilityContentParent.Get());
    node->SetActive(true);
    node->SetName("Row" + std::to_string(_probabilityItems.size() + 1));  // in order, from 1
    if (auto* row = node->GetComponent<SimpleStatItem>()) {
        row->Initialize(name, FormatProbability(weight, total));
        _probabilityItems.emplace_back(row);
    }
}

// "{name} x{amount}" for a currency the wallet knows, else nothing.
std::string EventRewardProbabilityPopup::CurrencyLine(ECurrencyType currency, int32_t amount) const {
    const CurrencyDataSO* row = _currencyManager ? _currencyManager->GetCurrencyData(currency) : nullptr;
    if (!row) return {};
    return fmt::format("{} x{}", LocalizationManager::GetLocalizedText(row->currencyName), amount);
}

std::string EventRewardProbabilityPopup::TextOr(const std::string& key, const std::string& fallback) {
    std::string text = LocalizationManager::GetLocalizedText(key);
    return text.empty() || text == key ? fallback : text;
}

// The sections of the source asked for; each counts in its total the rows that it then leaves out
// for want of a name, so its percentages add up to less than 100 then.
void EventRewardProbabilityPopup::InitializeProbabilityList(const UIParams& params) {
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
    if (!_currencyManager) return;
    Clear();
    switch (ResolveSource(params)) {
        case EventRewardProbabilitySource::Dozedove:
            return BuildDozedove();
        case EventRewardProbabilitySource::CurtainCallRoulette:
            return BuildCurtainCall();
        case EventRewardProbabilitySource::LuckyRollRoulette:
            if (auto manager = Managers::Find<LuckyRollManager>())
                if (auto* roulette = manager->RouletteService())
                    BuildLuckySlots(roulette->GetAllSlotData(),
                                    TextOr("goldendozedove_info", "LuckyRoll 룰렛 확률"));
            return;
        case EventRewardProbabilitySource::LuckyCapsuleRoulette:
            if (auto manager = Managers::Find<LuckyCapsuleManager>())
                if (auto* roulette = manager->RouletteService())
                    BuildLuckySlots(roulette->GetAllSlotData(),
                                    TextOr("goldendozedove_info", "LuckyCapsule 확률"));
            return;
        case EventRewardProbabilitySource::LuckyMinionRoulette:
            return BuildLuckyMinion();
        case EventRewardProbabilitySource::BurgerPyramidRoulette:
            return BuildBurgerPyramid();
    }
}

// ---------------------------------------------------------------- the sources

void EventRewardProbabilityPopup::BuildDozedove() {
    if (!_eventDozedoveManager) _eventDozedoveManager = Managers::Find<EventDozedoveManager>();
    if (!_eventDozedoveManager) return;
    _normalRewardList = _eventDozedoveManager->GetNormalRewardList();
    _rareRewardList = _eventDozedoveManager->GetRareRewardList();
    AddDozedoveSection(_normalRewardList, "goldendozedove_price_lower");
    AddDozedoveSection(_rareRewardList, "goldendozedove_price_upper");
}

void EventRewardProbabilityPopup::AddDozedoveSection(const std::vector<GoldenDozedoveSO>& list,
                                                     const char* titleKey) {
    std::vector<GoldenDozedoveSO> rows = Weighted(list);
    if (rows.empty()) return;
    engine::StableSortRange(rows.begin(), rows.end(),
                            [](const auto& a, const auto& b) { return a.weight < b.weight; });
    const int32_t total = TotalWeight(rows);
    AddTitle(LocalizationManager::GetLocalizedText(titleKey));
    for (const GoldenDozedoveSO& row : rows)
        if (std::string name = CurrencyLine(row.currencyType, row.amount); !name.empty())
            AddRow(name, row.weight, total);
}

void EventRewardProbabilityPopup::BuildCurtainCall() {
    if (!_curtainCallManager) _curtainCallManager = Managers::Find<CurtainCallManager>();
    CurtainCallMiniGameService* game = _curtainCallManager ? _curtainCallManager->MiniGameService() : nullptr;
    if (!game) return;
    struct Section {
        ECurtainCallRouletteType type;
        const char* titleKey;
    };
    constexpr Section kSections[] = {
        {ECurtainCallRouletteType::Base, "curtaincall_roulette_base"},
        {ECurtainCallRouletteType::Bonus, "curtaincall_roulette_bonus"},
        {ECurtainCallRouletteType::Roulette, "curtaincall_roulette_special"},
        {ECurtainCallRouletteType::Random, "curtaincall_roulette_random"},
    };
    for (const Section& section : kSections) {
        std::vector<CurtainCallPercentageDataSO> rows = Weighted(game->GetRouletteEntries(section.type));
        if (rows.empty()) continue;
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return std::tie(a.weight, a.slotIndex, a.index) < std::tie(b.weight, b.slotIndex, b.index);
        });
        AddTitle(LocalizationManager::GetLocalizedText(section.titleKey));
        const int32_t total = TotalWeight(rows);
        if (total < 1) continue;
        // Every row is listed, a row with no name too.
        for (const CurtainCallPercentageDataSO& row : rows) {
            std::string name;
            if (row.isBonus)
                name = LocalizationManager::GetLocalizedText("curtaincall_roulette_bonus_slot");
            else if (row.isRoulette)
                name = LocalizationManager::GetLocalizedText("curtaincall_roulette_special_slot");
            else if (row.isRandom)
                name = LocalizationManager::GetLocalizedText("curtaincall_roulette_random_slot");
            else if (row.isPoint)
                name =
                    LocalizationManager::GetLocalizedTextFormat("curtaincall_earn_point2", row.rewardAmount);
            else if (row.isCurrency || row.rewardType != ECurrencyType::None)
                name = CurrencyLine(row.rewardType, row.rewardAmount);
            AddRow(name, row.weight, total);
        }
    }
}

// The rarest slots first; a skin box shows its name, with its amount from 2 up.
template <class Slot>
void EventRewardProbabilityPopup::BuildLuckySlots(std::vector<Slot> slots, const std::string& title) {
    std::vector<Slot> rows = Weighted(std::move(slots));
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::tie(a.weight, a.slotIndex) < std::tie(b.weight, b.slotIndex);
    });
    AddTitle(title);
    const int32_t total = TotalWeight(rows);
    if (total < 1) return;
    for (const Slot& row : rows) {
        std::string name;
        if (row.isSkinBox) {
            name = TextOr(row.skinBoxName, row.skinBoxName);
            if (row.rewardAmount >= 2) name = fmt::format("{} x{}", name, row.rewardAmount);
        } else {
            name = CurrencyLine(row.rewardType, row.rewardAmount);
        }
        if (!name.empty()) AddRow(name, row.weight, total);
    }
}

void EventRewardProbabilityPopup::BuildLuckyMinion() {
    auto manager = Managers::Find<LuckyMinionManager>();
    LuckyMinionRouletteService* roulette = manager ? manager->RouletteService() : nullptr;
    if (!roulette) return;
    std::vector<LuckyMinionTableDataSO> rows = Weighted(roulette->GetAllSlotData());
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::tie(a.weight, a.slotIndex) < std::tie(b.weight, b.slotIndex);
    });
    AddTitle(TextOr("lm_roulette_probability", "LuckyMinion"));
    const int32_t total = TotalWeight(rows);
    if (total < 1) return;
    for (const LuckyMinionTableDataSO& row : rows)
        if (std::string name = CurrencyLine(row.rewardType, row.rewardAmount); !name.empty())
            AddRow(name, row.weight, total);
}

// One section a floor, each against its own floor's total.
void EventRewardProbabilityPopup::BuildBurgerPyramid() {
    auto manager = Managers::Find<BurgerPyramidManager>();
    BurgerPyramidRouletteService* roulette = manager ? manager->RouletteService() : nullptr;
    if (!roulette) return;
    for (int32_t floor = 1; floor <= kBurgerPyramidFloors; ++floor) {
        std::vector<BurgerPyramidTableSO> rows = Weighted(roulette->GetFloorItems(floor));
        if (rows.empty()) continue;
        engine::StableSortRange(rows.begin(), rows.end(),
                                [](const auto& a, const auto& b) { return a.weight < b.weight; });
        AddTitle(LocalizationManager::GetLocalizedTextFormat("BurgerPyramid_floor", floor));
        const int32_t total = TotalWeight(rows);
        for (const BurgerPyramidTableSO& row : rows) {
            const std::string name = row.isSkinBox ? TextOr(row.skinBoxName, row.skinBoxName)
                                                   : CurrencyLine(row.rewardType, row.rewardAmount);
            if (!name.empty()) AddRow(name, row.weight, total);
        }
    }
}

}  // namespace cb
