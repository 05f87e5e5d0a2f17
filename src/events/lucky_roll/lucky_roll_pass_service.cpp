/*
 * Binds the shared pass logic to the active edition's reward table and premium product, and points
 * it at the pass fields of the manager's save record.
 */
#include "core/managers/cb_constants.h"
#include "events/lucky_roll/lucky_roll_manager.h"

namespace cb {

void LuckyRollPassService::Initialize(LuckyRollManager* manager,
                                      engine::Ref<CurrencyManager> currencyManager) {
    // The edition is read only here, so the table and product stay as bound until Initialize runs
    // again. Both editions count the same XP currency.
    const bool second = manager->ActiveEventType() == EEventType::LuckyRoll2;
    Bind(manager, std::move(currencyManager),
         {second ? PassResourcePath2 : PassResourcePath, ECurrencyType::LuckyRollXP,
          std::string(second ? CBConstants::LUCKYROLL_2_PREMIUM_PID : CBConstants::LUCKYROLL_PREMIUM_PID_1)});
}

// The pointers lead straight into the live record, so fetch them anew after the record may have
// been replaced.
std::optional<EventPassHost::Fields> LuckyRollPassService::PassFields() {
    if (!_manager || !_manager->HasSaveData()) return std::nullopt;
    LuckyRollSaveData& record = *_manager->GetSaveData();
    return Fields{&record.lrPassCurrentXP, &record.lrPassCurrentLevel, &record.lrPassPremiumUnlocked,
                  &record.lrPassClaimedRewards};
}

}  // namespace cb
