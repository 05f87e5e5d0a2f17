/*
 * Sets the relic badges from two sources, the gacha service's pity state and the wallet's ticket
 * count; a missing manager or service counts as nothing to show, so the badge goes off.
 */
#include "meta/relics/relic_badges.h"

#include "core/managers/managers.h"
#include "meta/relics/relic_gacha_service.h"
#include "meta/relics/relic_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<RelicBadges> kRelicBadges("Relics");

}  // namespace

void RelicBadges::CheckRelicPityAvailability() {
    auto relics = Managers::Find<RelicManager>();
    const RelicGachaService* gacha = relics ? relics->GachaService() : nullptr;
    SetActive("Lobby.Relic.Pity", gacha && gacha->IsPityClaimable());
}

void RelicBadges::CheckRelicGachaTicketAvailability() {
    constexpr int32_t kTenDraws = 10;
    auto wallet = Managers::Find<CurrencyManager>();
    const int32_t tickets = wallet ? wallet->GetCurrency(ECurrencyType::Relic_Gacha_ticket) : 0;
    SetActive("Lobby.Relic.Single", tickets >= 1);
    // 12 tickets light both Single and Ten, 3 light Single alone.
    SetActive("Lobby.Relic.Ten", tickets >= kTenDraws);
}

}  // namespace cb
