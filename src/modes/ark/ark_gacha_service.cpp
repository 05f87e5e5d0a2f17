/*
 * Prices a draw, takes the payment, rolls the results and puts the one the player keeps into the
 * record. ArkGacha runs the draw: it finds the weight row, pays, then fills the slots one after
 * another while two sets carry the card and module ids already laid out from slot to slot. Each
 * slot is a weighted roll over five categories, with a repeat-tolerant fallback behind it. The
 * availability checks and the pickers share the same eligibility tests, so a change to one has to
 * hold for the other. Record, wallet, bans and ownership are reached through the links, and most
 * unset links have a neutral answer.
 */
#include "modes/ark/ark_gacha_service.h"

#include <algorithm>
#include <cctype>

#include "battle/cards/card_manager.h"
#include "engine/app/random.h"
#include "engine/values/enum_names.h"
#include "modes/ark/ark_data_service.h"
#include "modes/ark/ark_deck_rules.h"
#include "modes/ark/ark_save_data.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// Rows of the second option table that hold a draw's base price and its rise per use; the fallback
// costs below stand in when the row is absent.
constexpr int32_t kNormalCostRow = 2;
constexpr int32_t kSpecialCostRow = 4;
constexpr int32_t kNormalFallbackCost = 1000;
constexpr int32_t kSpecialFallbackCost = 100;
constexpr int32_t kNeverOfferedCardId = 201114;
constexpr float kToastSeconds = 0.1f;
// The order matters twice: these are weights 0 to 3 of a roll, with modules as weight 4, and it is
// the order in which the duplicate fallback tries the cards.
constexpr ECardType kCardCategories[] = {ECardType::Common, ECardType::Chain, ECardType::Promotion,
                                         ECardType::Combo};

// Every index but the normal one gets the special weights, under the index that was asked for. The
// five weights of either row add up to 100, but the roll uses their actual sum, so other totals
// work too.
ArkGachaConfigDataSO DefaultConfig(int32_t gachaIndex) {
    if (gachaIndex == ArkGachaService::kNormalGacha) return {gachaIndex, "Normal", 50, 25, 15, 8, 2};
    return {gachaIndex, "Special", 30, 30, 20, 15, 5};
}

// A type outside the four drawn ones weighs 0 and so cannot win a roll.
int32_t CategoryWeight(const ArkGachaConfigDataSO& config, ECardType type) {
    switch (type) {
        case ECardType::Common:
            return config.commonWeight;
        case ECardType::Chain:
            return config.chainWeight;
        case ECardType::Promotion:
            return config.promotionWeight;
        case ECardType::Combo:
            return config.comboWeight;
        default:
            return 0;
    }
}

// A null card gives a null result, which callers read as "this category yielded nothing" and move
// on.
std::shared_ptr<ArkGachaResult> CardResult(const CardDataSO* card, bool taken) {
    if (!card) return nullptr;
    auto result = std::make_shared<ArkGachaResult>();
    result->IsCard = true;
    result->CardData = card;
    result->IsAquired = taken;
    return result;
}

}  // namespace

ArkGachaService::ArkGachaService(Links links) : _links(std::move(links)) {}

// ---- prices ----

int32_t ArkGachaService::GetGachaCost(int32_t gachaIndex, ECurrencyType currencyType) const {
    // Without a record the price is 0, and ArkGacha takes no payment for a price of 0.
    const ArkSaveDataType* record = _links.getSaveData ? _links.getSaveData() : nullptr;
    if (!record) return 0;
    // A key draw costs one key however often the draw was used; the refresh counts raise only the
    // gold and gem prices.
    if (currencyType == ECurrencyType::ArkRareGachaKey || currencyType == ECurrencyType::ArkEpicGachaKey)
        return 1;
    ArkDataService* data = _links.dataService;
    if (gachaIndex == kNormalGacha && currencyType == ECurrencyType::ArkGold) {
        const ArkOptionData2SO* row = data ? data->GetArkOptionData2(kNormalCostRow) : nullptr;
        // The price climbs in a straight line: with a cost of 500, a rise of 100 and 3 earlier
        // paid draws it is 500 + 3 * 100 = 800.
        return row ? row->cost + record->normalGachaRefreshCount * row->increasePerUse : kNormalFallbackCost;
    }
    if (gachaIndex == kSpecialGacha && currencyType == ECurrencyType::ArkGem) {
        const ArkOptionData2SO* row = data ? data->GetArkOptionData2(kSpecialCostRow) : nullptr;
        if (!row) return kSpecialFallbackCost;
        const int32_t price = row->cost + record->specialGachaRefreshCount * row->increasePerUse;
        const int32_t cap = _links.getSpecialGachaCostCap ? _links.getSpecialGachaCostCap() : 0;
        // A cap of 0 or less means no cap. A price of 250 under a cap of 200 becomes 200, and a
        // price of 150 stays.
        return cap > 0 ? std::min(price, cap) : price;
    }
    return 0;
}

void ArkGachaService::IncrementGachaRefreshCount(int32_t gachaIndex) {
    ArkSaveDataType* record = _links.getSaveData ? _links.getSaveData() : nullptr;
    if (!record) return;
    // The conditional yields the field itself, so the increment lands in the record. Any index
    // other than the special one counts as a normal draw.
    ++(gachaIndex == kSpecialGacha ? record->specialGachaRefreshCount : record->normalGachaRefreshCount);
    _links.save();
}

// ---- a draw ----

const ArkGachaConfigDataSO& ArkGachaService::ConfigFor(int32_t gachaIndex) {
    // Static because a reference is returned: the row has to outlive the call. The next call
    // without a data service overwrites it.
    static ArkGachaConfigDataSO fallback;
    if (!_links.dataService) return fallback = DefaultConfig(gachaIndex);
    for (const ArkGachaConfigDataSO* row : _links.dataService->GetGachaConfigList())
        if (row->index == gachaIndex) return *row;
    // The default row joins the list, so that the rate screen and later draws find it.
    _links.dataService->AddGachaConfig(DefaultConfig(gachaIndex));
    // Reads the new row back as the last of the list, which relies on AddGachaConfig appending.
    return *_links.dataService->GetGachaConfigList().back();
}

std::unique_ptr<ArkGachaResults> ArkGachaService::ArkGacha(int32_t gachaIndex, ECurrencyType currencyType,
                                                           bool isFreeRefresh) {
    const ArkGachaConfigDataSO& config = ConfigFor(gachaIndex);
    if (!isFreeRefresh) {
        // The price is read before the count goes up, so this draw pays the present price and the
        // next one the raised price.
        const int32_t price = GetGachaCost(gachaIndex, currencyType);
        if (price > 0) {
            // A refused payment ends the draw before any count is raised or any result rolled.
            if (!_links.spendCurrency || !_links.spendCurrency(currencyType, price)) return nullptr;
            // Draws paid with a key, like free ones, leave the refresh count alone and so do not
            // make later draws dearer.
            if (currencyType == ECurrencyType::ArkGold || currencyType == ECurrencyType::ArkGem)
                IncrementGachaRefreshCount(gachaIndex);
        }
    }
    const int32_t count =
        kBaseResultCount + (_links.getGachaExtraSlotCount ? _links.getGachaExtraSlotCount() : 0);
    CardManager* cards = _links.getCardManager ? _links.getCardManager() : nullptr;
    // Both sets start empty for each draw, so repeats are held back within one draw but not across
    // draws.
    std::set<int32_t> cardIds, moduleIds;
    auto results = std::make_unique<ArkGachaResults>();
    for (int32_t slot = 1; slot <= count; ++slot) {
        std::shared_ptr<ArkGachaResult> result =
            GenerateRandomGachaResult(config, cards, slot, cardIds, moduleIds);
        // The id has to be noted before the next slot is rolled, since that roll weighs and
        // filters by these sets.
        if (result && result->IsCard && result->CardData) cardIds.insert(result->CardData->cardID);
        if (result && !result->IsCard && result->ModuleData) moduleIds.insert(result->ModuleData->moduleId);
        // An empty result is pushed as well, so the list always has `count` entries.
        results->push_back(std::move(result));
    }
    return results;
}

std::shared_ptr<ArkGachaResult> ArkGachaService::GenerateRandomGachaResult(
    const ArkGachaConfigDataSO& config, CardManager* cards, int32_t slotNumber,
    const std::set<int32_t>& cardIds, const std::set<int32_t>& moduleIds) const {
    // Weights are worked out anew for each slot, because a category can run dry as the sets grow.
    // A dry category weighs 0 and its share falls to the others in proportion.
    int32_t weights[5];
    for (size_t i = 0; i < 4; ++i)
        weights[i] = IsCardTypeAvailable(kCardCategories[i], cards, cardIds)
                         ? CategoryWeight(config, kCardCategories[i])
                         : 0;
    weights[4] = IsModuleAvailable(moduleIds) ? config.moduleWeight : 0;
    int64_t sum = 0;
    for (int32_t weight : weights) sum += weight;
    // A sum of 0 means no category has anything new to give, and there is no range to roll in.
    if (sum < 1) return GenerateDuplicateFallback(cards, slotNumber, cardIds, moduleIds);
    // With weights 50, 0, 15, 8 and 2 the sum is 75. A roll of 60 passes the first (running 50)
    // and stops at the third (running 65), a promotion card.
    const int64_t roll = engine::Random::Global().Below(static_cast<uint32_t>(sum));
    int64_t running = 0;
    // A category that yields nothing hands over to every later one with weight: the roll stays
    // below the growing total.
    for (size_t i = 0; i < 5; ++i) {
        // Without this test a category of weight 0 could be tried after an earlier one yielded
        // nothing, since the roll is then already below the running total.
        if (weights[i] < 1) continue;
        running += weights[i];
        if (roll >= running) continue;
        std::shared_ptr<ArkGachaResult> made =
            i < 4 ? CreateCardResult(kCardCategories[i], cards, cardIds, false)
                  : CreateModuleResult(cards, moduleIds, cardIds, false);
        if (made) return made;
    }
    // Reached when the rolled category and all the weighted ones after it came back empty.
    return GenerateDuplicateFallback(cards, slotNumber, cardIds, moduleIds);
}

std::shared_ptr<ArkGachaResult> ArkGachaService::GenerateDuplicateFallback(
    CardManager* cards, int32_t, const std::set<int32_t>& cardIds, const std::set<int32_t>& moduleIds) const {
    // No weights here: the first category in the fixed order that has an allowed card wins, and
    // modules come last. Repeats are permitted, not sought, so a card new to this draw can still
    // come out.
    for (ECardType type : kCardCategories)
        if (auto made = CreateCardResult(type, cards, cardIds, true)) return made;
    return CreateModuleResult(cards, moduleIds, cardIds, true);
}

const CardDataSO* ArkGachaService::PickCard(ECardType type, CardManager* cards,
                                            const std::function<bool(const CardDataSO&)>& filter) const {
    return cards ? cards->GetRandomArkCardFiltered(type, filter) : nullptr;
}

std::shared_ptr<ArkGachaResult> ArkGachaService::CreateCardResult(ECardType type, CardManager* cards,
                                                                  const std::set<int32_t>& cardIds,
                                                                  bool allowDuplicate) const {
    if (!cards) return nullptr;
    // The filter applies the rules of IsCardTypeAvailable; allowing duplicates lifts only the "not
    // yet in this draw" part, never the bans or the owned limit.
    const CardDataSO* card = PickCard(type, cards, [&](const CardDataSO& candidate) {
        return IsCardAllowedForArkGacha(&candidate, cards) &&
               (allowDuplicate || !cardIds.contains(candidate.cardID));
    });
    // Taken means that this very draw already shows the card, not that the player owns it.
    return CardResult(card, card && allowDuplicate && cardIds.contains(card->cardID));
}

bool ArkGachaService::IsModuleEligible(const ArkModuleDataSO& module) const {
    // An unset ban or ownership link counts as "no". The positive weight matters to
    // CreateModuleResult, whose roll needs a sum of at least 1.
    return module.moduleId > 0 && module.weight > 0 &&
           !(_links.isModuleBanned && _links.isModuleBanned(module.moduleId)) &&
           !(_links.isModuleOwned && _links.isModuleOwned(module.moduleId));
}

std::shared_ptr<ArkGachaResult> ArkGachaService::CreateModuleResult(CardManager* cards,
                                                                    const std::set<int32_t>& moduleIds,
                                                                    const std::set<int32_t>& cardIds,
                                                                    bool allowDuplicate) const {
    // The result may be a card: whenever no module can be given, this method turns to a common
    // card under the same duplicate setting.
    const std::vector<const ArkModuleDataSO*> rows =
        _links.dataService ? _links.dataService->GetAllModuleData() : std::vector<const ArkModuleDataSO*>();
    if (rows.empty()) return CreateCardResult(ECardType::Common, cards, cardIds, allowDuplicate);
    std::vector<const ArkModuleDataSO*> eligible;
    for (const ArkModuleDataSO* row : rows)
        if (IsModuleEligible(*row) && !moduleIds.contains(row->moduleId)) eligible.push_back(row);
    if (eligible.empty() && allowDuplicate) {
        // If no module was drawn yet, the first pass skipped none as a repeat, so a second pass
        // would find nothing either.
        if (moduleIds.empty()) return CreateCardResult(ECardType::Common, cards, cardIds, true);
        // The second pass drops the repeat test alone; owned and banned modules stay out.
        for (const ArkModuleDataSO* row : rows)
            if (IsModuleEligible(*row)) eligible.push_back(row);
    }
    if (eligible.empty()) return CreateCardResult(ECardType::Common, cards, cardIds, allowDuplicate);
    int64_t sum = 0;
    for (const ArkModuleDataSO* row : eligible) sum += row->weight;
    // For weights 10, 30 and 60 the roll lies in 0 to 99. A roll of 35 passes the first (running
    // 10) and picks the second (running 40).
    const int64_t roll = engine::Random::Global().Below(static_cast<uint32_t>(sum));
    const ArkModuleDataSO* chosen = eligible.back();
    int64_t running = 0;
    for (const ArkModuleDataSO* row : eligible) {
        running += row->weight;
        if (running > roll) {
            chosen = row;
            break;
        }
    }
    auto result = std::make_shared<ArkGachaResult>();
    result->ModuleData = chosen;
    result->IsAquired = allowDuplicate && moduleIds.contains(chosen->moduleId);
    return result;
}

// ---- what may be drawn ----

bool ArkGachaService::IsCardTypeAvailable(ECardType type, CardManager* cards,
                                          const std::set<int32_t>& cardIds) const {
    // Decides whether a category gets weight at all, by the same tests as the filter in
    // CreateCardResult without duplicates.
    if (!cards) return false;
    for (const CardDataSO* card : cards->AllCards())
        if (card->cardType == type && !cardIds.contains(card->cardID) &&
            IsCardAllowedForArkGacha(card, cards))
            return true;
    return false;
}

bool ArkGachaService::IsModuleAvailable(const std::set<int32_t>& moduleIds) const {
    // Mirrors the first pass of CreateModuleResult, so the module category has weight only while
    // that pass can find a row.
    if (!_links.dataService) return false;
    for (const ArkModuleDataSO* row : _links.dataService->GetAllModuleData())
        if (IsModuleEligible(*row) && !moduleIds.contains(row->moduleId)) return true;
    return false;
}

bool ArkGachaService::HasAvailableGachaItems() const {
    // Asks whether anything could be drawn from a fresh start, so the ids of a running draw play
    // no part. One eligible module settles it without touching the cards.
    if (_links.dataService)
        for (const ArkModuleDataSO* row : _links.dataService->GetAllModuleData())
            if (IsModuleEligible(*row)) return true;
    CardManager* cards = _links.getCardManager ? _links.getCardManager() : nullptr;
    auto allowed = [&](const CardDataSO& card) { return IsCardAllowedForArkGacha(&card, cards); };
    // The picked card is thrown away; what counts is whether the category gave one.
    return std::any_of(std::begin(kCardCategories), std::end(kCardCategories),
                       [&](ECardType type) { return PickCard(type, cards, allowed) != nullptr; });
}

bool ArkGachaService::IsCardEffectZero(const CardDataSO& card) { return ArkDeck::IsCardEffectZero(card); }

bool ArkGachaService::TryParseCombineConditionUnit(EUnitRankType combineCondition, EUnitType& unit) {
    std::string name = engine::EnumName(combineCondition);
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
    std::optional<EUnitType> parsed = engine::ParseEnum<EUnitType>(name, true);
    // `unit` is written only on success, so a caller's starting value must not be read after a
    // false.
    if (!parsed) return false;
    unit = *parsed;
    return true;
}

bool ArkGachaService::IsCardAllowedForArkGacha(const CardDataSO* card, CardManager* cards) const {
    if (!card || card->cardType == ECardType::Spawn || card->cardID == kNeverOfferedCardId ||
        IsCardEffectZero(*card))
        return false;
    const int32_t owned = _links.getCardOwnedCount ? _links.getCardOwnedCount(card->cardID) : 0;
    // A maxCount of 0 or less sets no limit. With a maxCount of 3, a card owned twice is still
    // offered and one owned three times is not.
    if (card->maxCount > 0 && owned >= card->maxCount) return false;
    auto banned = [&](EUnitType unit) { return _links.isUnitBanned && _links.isUnitBanned(unit); };
    if (banned(card->targetUnit)) return false;
    // A starting value only: the ban test below runs after a successful parse has replaced it.
    EUnitType partner = EUnitType::Marine;
    if (card->cardType == ECardType::Combo && card->combineCondition != EUnitRankType::None &&
        TryParseCombineConditionUnit(card->combineCondition, partner) && banned(partner))
        return false;
    // One parent belonging to a banned unit is enough to refuse the card. Parents without a row in
    // the card table are passed over.
    if (cards)
        for (int32_t parent : card->parentCardIDs)
            if (const CardDataSO* row = cards->GetCardData(parent); row && banned(row->targetUnit))
                return false;
    return true;
}

// ---- keeping a result ----

void ArkGachaService::AcquireGachaResult(const ArkGachaResult& result) {
    ArkSaveDataType* record = _links.getSaveData ? _links.getSaveData() : nullptr;
    if (!record) return;
    if (result.IsCard) {
        if (const CardDataSO* card = result.CardData) {
            // The limit is tested again against the record at the moment of keeping. A card at its
            // limit is not added, but the gold bonus below is still paid.
            const bool atLimit =
                card->maxCount >= 1 && record->GetCardOwnedCount(card->cardID) >= card->maxCount;
            if (!atLimit) {
                record->AddCard(card->cardID, 1);
                _links.save();
            }
        }
    } else if (result.ModuleData && _links.addModule) {
        _links.addModule(result.ModuleData->moduleId);
    }
    const int32_t bonus = _links.getGachaGoldBonus ? _links.getGachaGoldBonus() : 0;
    // A bonus of 0 or less ends here, with no payment and no toast.
    if (bonus < 1) return;
    if (_links.addCurrency) _links.addCurrency(ECurrencyType::ArkGold, bonus);
    ToastManager::ShowToast(
        UIText::FormatText("{0} +{1}", {UIText::Get("ark_gold_name"), std::to_string(bonus)}), kToastSeconds,
        ToastType::Default);
}

}  // namespace cb
