// What the card info popup explains for a lineup row: the mode's two card functions (the timed
// catch-up choice, always on; the round-start choice, on with a paid track of the duel pass) and
// the row's units' and the hero's battle cards, split into those the mode's rules switch on and
// the others.
#pragma once
#include <any>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/cards/card_data_so.h"

namespace cb {

class CardManager;
class VanguardManager;
enum class EUnitType : int32_t;

struct VanguardCardFunctionInfo {
    std::string descriptionKey;
    std::optional<std::vector<float>> descriptionArgs;
    bool isActivated = false;
    bool acquirableViaPass = false;
};

class IVanguardCardInfoProvider {
public:
    virtual ~IVanguardCardInfoProvider() = default;
    virtual std::vector<VanguardCardFunctionInfo> GetFunctions() = 0;
    virtual std::vector<const CardDataSO*> GetActivatedCards() = 0;
    virtual std::vector<const CardDataSO*> GetDeactivatedCards() = 0;
};

class VanguardCardInfoProvider : public IVanguardCardInfoProvider {
public:
    static constexpr int32_t kTimedCatchupModule = 37;
    static constexpr int32_t kRoundStartModule = 38;

    explicit VanguardCardInfoProvider(std::vector<EUnitType> rowUnits);

    std::vector<VanguardCardFunctionInfo> GetFunctions() override;
    std::vector<const CardDataSO*> GetActivatedCards() override { return BuildCardLists().first; }
    std::vector<const CardDataSO*> GetDeactivatedCards() override { return BuildCardLists().second; }

    // The first module row of the type with effect values; none without one.
    static std::optional<std::vector<float>> GetModuleEffectArgs(int32_t moduleType);
    static bool IsVanguardPassOwned();
    std::pair<std::vector<const CardDataSO*>, std::vector<const CardDataSO*>> BuildCardLists() const;
    static bool IsActivated(const CardDataSO& card, const std::set<int32_t>& seasonCards,
                            const std::set<EUnitType>& deployed);
    static bool IsDeployed(EUnitType unit, const std::set<EUnitType>& deployed);

private:
    std::vector<EUnitType> _rowUnits;
};

// A sample source for checking the card info popup's layout: every card of the table (or sixteen
// made-up ones without it), the first four switched on. A development aid; normal play never
// reaches it.
class VanguardCardInfoProviderStub : public IVanguardCardInfoProvider {
public:
    static const std::vector<EUnitType> SampleUnits;
    static constexpr size_t kActivatedCount = 4;
    static constexpr int32_t kDummyCardCount = 16;

    std::vector<VanguardCardFunctionInfo> GetFunctions() override;
    std::vector<const CardDataSO*> GetActivatedCards() override;
    std::vector<const CardDataSO*> GetDeactivatedCards() override;
    std::vector<const CardDataSO*> CollectAllCards();

private:
    static CardDataSO MakeDummyCard(int32_t index);
    std::vector<CardDataSO> _dummyCards;
};

}  // namespace cb
