// The contract of a unit kind's card effect processor, and the registry that holds one processor
// per unit kind. A processor is stateless: it checks the target and the effect kind, then turns
// the effect into one modifier call of the unit. It reports whether a rule ran.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/units/effects/card_effect_data.h"

namespace cb {

class UnitController;

class ICardEffectProcessor {
public:
    virtual ~ICardEffectProcessor() = default;
    virtual bool ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) = 0;
    virtual bool SupportsEffect(ECardEffectType effectType) const = 0;
    virtual bool CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const = 0;
};

class CardEffectProcessorFactory {
public:
    static void Initialize();
    static void AutoInitialize();
    static ICardEffectProcessor* GetProcessor(EUnitType unitType);
    static ICardEffectProcessor* GetProcessorForEffect(ECardEffectType effectType);
    static void Cleanup();
    static bool IsInitialized() { return _isInitialized; }
    // The factory's diagnostic hooks; they write nothing.
    static void LogCardError(const std::string& message);
    static void LogCardWarning(const std::string& message);

private:
    static void CreateProcessorInstances();

    // In registration order, which is also the order of the walk by effect kind.
    static std::vector<std::pair<EUnitType, std::unique_ptr<ICardEffectProcessor>>> _processorCache;
    static bool _isInitialized;
};

}  // namespace cb
