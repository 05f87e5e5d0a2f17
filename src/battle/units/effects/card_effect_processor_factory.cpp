/*
 * Builds the card effect processors from the row table and finds one by unit kind or by effect
 * kind. The cache and its flag are shared static state, and a lookup that finds the flag down
 * tries to build first. The cache owns the processors, so a pointer handed out earlier dangles
 * after a rebuild or Cleanup.
 */
#include "battle/units/effects/card_effect_data.h"
#include "battle/units/effects/card_effect_processor.h"
#include "battle/units/effects/card_effect_processors.h"
#include "engine/app/reset_registry.h"
#include "engine/values/composite_format.h"

namespace cb {

// Must stay above kStartUp: variables of one file are initialised from top to bottom, and kStartUp
// already fills this vector.
std::vector<std::pair<EUnitType, std::unique_ptr<ICardEffectProcessor>>>
    CardEffectProcessorFactory::_processorCache;
bool CardEffectProcessorFactory::_isInitialized = false;

namespace {

// Built fresh when the application starts, before the first scene.
const engine::ResetRegistration kAutoInitialize("card effect processors",
                                                [] { CardEffectProcessorFactory::AutoInitialize(); });
const bool kStartUp = [] {
    CardEffectProcessorFactory::AutoInitialize();
    return true;
}();

}  // namespace

std::string CardEffectData::ToString() const {
    return engine::Compose("CardEffect[{0}]: {1} = {2} ({3})", cardID, engine::EnumName(effectType),
                           effectValue, engine::EnumName(targetUnitType));
}

void CardEffectProcessorFactory::Initialize() {
    if (_isInitialized) return;
    try {
        CreateProcessorInstances();
        // Raised after the last row is created. If a row throws, the flag stays down, and the next
        // lookup clears the partial cache and starts over.
        _isInitialized = true;
    } catch (const std::exception& e) {
        LogCardError(std::string("card effect processors could not be created: ") + e.what());
        _isInitialized = false;
    }
}

void CardEffectProcessorFactory::CreateProcessorInstances() {
    _processorCache.clear();
    for (const CardEffectProcessorEntry& entry : CardEffectProcessorEntries())
        _processorCache.emplace_back(entry.unitType, entry.create());
}

void CardEffectProcessorFactory::AutoInitialize() {
    // With the flag still up, Initialize would return early and keep the old processors.
    _isInitialized = false;
    Initialize();
}

ICardEffectProcessor* CardEffectProcessorFactory::GetProcessor(EUnitType unitType) {
    if (!_isInitialized) Initialize();
    for (auto& [type, processor] : _processorCache)
        if (type == unitType) return processor.get();
    LogCardWarning("no card effect processor for " + engine::EnumName(unitType));
    return nullptr;
}

ICardEffectProcessor* CardEffectProcessorFactory::GetProcessorForEffect(ECardEffectType effectType) {
    if (!_isInitialized) Initialize();
    // Kinds 0 to 99 are supported by several processors, so registration order decides: Marauder,
    // for one, is asked before Carrier.
    for (auto& [type, processor] : _processorCache)
        if (processor->SupportsEffect(effectType)) return processor.get();
    LogCardWarning("no card effect processor takes " + engine::EnumName(effectType));
    return nullptr;
}

void CardEffectProcessorFactory::Cleanup() {
    _processorCache.clear();
    _isInitialized = false;
}

void CardEffectProcessorFactory::LogCardError(const std::string&) {}
void CardEffectProcessorFactory::LogCardWarning(const std::string&) {}

}  // namespace cb
