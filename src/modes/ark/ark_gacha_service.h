// The Ark draw: one draw lays out three or more results, each drawn on its own by the category
// weights of its kind (common, chain, promotion and combo cards, modules), none repeated unless
// nothing new is left; the player keeps one. The normal draw is paid with Ark gold or a rare key,
// the special draw with Ark gems or an epic key; a free draw pays nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "battle/cards/card_types.h"
#include "core/managers/base_manager.h"
#include "modes/ark/ark_progress_services.h"
#include "modes/ark/ark_tables.h"

namespace cb {

class ArkDataService;
class CardManager;
struct CardDataSO;

// One drawn result: a card or a module. A repeat made only because nothing new was left is marked
// taken and is not offered for keeping.
struct ArkGachaResult {
    bool IsCard = false;
    const CardDataSO* CardData = nullptr;
    const ArkModuleDataSO* ModuleData = nullptr;
    bool IsAquired = false;
};
using ArkGachaResults = std::vector<std::shared_ptr<ArkGachaResult>>;

class ArkGachaService {
public:
    static constexpr int32_t kNormalGacha = 1;
    static constexpr int32_t kSpecialGacha = 2;
    static constexpr int32_t kBaseResultCount = 3;

    struct Links {
        ArkRecordGetter getSaveData;
        ArkSave save;
        ArkDataService* dataService = nullptr;
        std::function<bool(ECurrencyType, int32_t)> spendCurrency;
        std::function<void(ECurrencyType, int32_t)> addCurrency;
        std::function<CardManager*()> getCardManager;
        std::function<void(int32_t)> addModule;
        std::function<bool(EUnitType)> isUnitBanned;
        std::function<bool(int32_t)> isModuleBanned;
        std::function<bool(int32_t)> isModuleOwned;
        std::function<int32_t()> getSpecialGachaCostCap;
        std::function<int32_t()> getGachaGoldBonus;
        std::function<int32_t()> getGachaExtraSlotCount;
        std::function<int32_t(int32_t)> getCardOwnedCount;
    };
    explicit ArkGachaService(Links links);

    // Null when the payment was refused; an entry is empty when nothing at all could be drawn.
    std::unique_ptr<ArkGachaResults> ArkGacha(int32_t gachaIndex, ECurrencyType currencyType,
                                              bool isFreeRefresh);
    int32_t GetGachaCost(int32_t gachaIndex, ECurrencyType currencyType) const;
    bool HasAvailableGachaItems() const;
    void AcquireGachaResult(const ArkGachaResult& result);
    void IncrementGachaRefreshCount(int32_t gachaIndex);

    std::shared_ptr<ArkGachaResult> GenerateRandomGachaResult(const ArkGachaConfigDataSO& config,
                                                              CardManager* cards, int32_t slotNumber,
                                                              const std::set<int32_t>& cardIds,
                                                              const std::set<int32_t>& moduleIds) const;
    std::shared_ptr<ArkGachaResult> CreateCardResult(ECardType type, CardManager* cards,
                                                     const std::set<int32_t>& cardIds,
                                                     bool allowDuplicate) const;
    std::shared_ptr<ArkGachaResult> CreateModuleResult(CardManager* cards, const std::set<int32_t>& moduleIds,
                                                       const std::set<int32_t>& cardIds,
                                                       bool allowDuplicate) const;
    std::shared_ptr<ArkGachaResult> GenerateDuplicateFallback(CardManager* cards, int32_t slotNumber,
                                                              const std::set<int32_t>& cardIds,
                                                              const std::set<int32_t>& moduleIds) const;
    bool IsCardTypeAvailable(ECardType type, CardManager* cards, const std::set<int32_t>& cardIds) const;
    bool IsModuleAvailable(const std::set<int32_t>& moduleIds) const;
    bool IsCardAllowedForArkGacha(const CardDataSO* card, CardManager* cards) const;
    static bool IsCardEffectZero(const CardDataSO& card);
    // The unit a combo condition names, read leniently: every trailing digit dropped, any letter case.
    static bool TryParseCombineConditionUnit(EUnitRankType combineCondition, EUnitType& unit);

private:
    const ArkGachaConfigDataSO& ConfigFor(int32_t gachaIndex);
    bool IsModuleEligible(const ArkModuleDataSO& module) const;
    const CardDataSO* PickCard(ECardType type, CardManager* cards,
                               const std::function<bool(const CardDataSO&)>& filter) const;

    Links _links;
};

}  // namespace cb
