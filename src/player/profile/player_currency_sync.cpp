// The server's copy of the wallet ("/gameData/load") written into CurrencyManager. A copy whose
// gold, gem and stamina are all 0 is refused for a player who has played, so a broken reply never
// wipes a real wallet.
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/numeric.h"
#include "player/currency/currency_manager.h"
#include "player/currency/currency_save_data.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "server/server_manager.h"

namespace cb {

namespace {

using C = ECurrencyType;

// Pairs a field name of UserCurrencyData with its currency. The spelling is the server's and can
// differ from the saved record's: "marinekit" here is marineKit there, and "luckyEntrance" is
// luckyDungeonEntrance.
struct ServerWalletField {
    std::string_view name;
    C currency;
};

// In the order the amounts are set and the events raised.
constexpr ServerWalletField kServerWallet[] = {
    {"gold", C::Gold},
    {"gem", C::Gem},
    {"stamina", C::Stamina},
    {"randomkit", C::RandomKit},
    {"marinekit", C::MarineKit},
    {"turretkit", C::TurretKit},
    {"archonkit", C::ArchonKit},
    {"drfrostkit", C::DrFrostKit},
    {"marauderkit", C::MarauderKit},
    {"templerkit", C::TemplerKit},
    {"dragoonkit", C::DragoonKit},
    {"vesselkit", C::VesselKit},
    {"carrierkit", C::CarrierKit},
    {"ninjakit", C::NinjaKit},
    {"thorkit", C::ThorKit},
    {"airmankit", C::AirManKit},
    {"armorKit", C::ArmorKit},
    {"coreKit", C::CoreKit},
    {"helmetKit", C::HelmetKit},
    {"shieldKit", C::ShieldKit},
    {"shoesKit", C::ShoesKit},
    {"weaponKit", C::WeaponKit},
    {"bunkerUncommon", C::BunkerUncommon},
    {"bunkerRare", C::BunkerRare},
    {"bunkerEpic", C::BunkerEpic},
    {"marineRankUpLegendary", C::rankup_marine_legendary},
    {"unitRankUpLegendary", C::rankup_unit_legendary},
    {"weaponRankUpLegendary", C::rankup_weapon_legendary},
    {"marineLegendarySkinA", C::marine_legendary_a},
    {"marineLegendarySkinB", C::marine_legendary_b},
    {"marineLegendarySkinC", C::marine_legendary_c},
    {"marineLegendarySkinD", C::marine_legendary_d},
    {"marineLegendarySkinE", C::marine_legendary_e},
    {"marineMythicSkinA", C::marine_mythic_a},
    {"marineMythicSkinB", C::marine_mythic_b},
    {"marineMythicSkinC", C::marine_mythic_c},
    {"marineMythicSkinD", C::marine_mythic_d},
    {"weaponLegendarySkinA", C::weapon_legendary_a},
    {"weaponLegendarySkinB", C::weapon_legendary_b},
    {"weaponLegendarySkinC", C::weapon_legendary_c},
    {"weaponLegendarySkinD", C::weapon_legendary_d},
    {"weaponLegendarySkinE", C::weapon_legendary_e},
    {"weaponMythicSkinA", C::weapon_mythic_a},
    {"weaponMythicSkinB", C::weapon_mythic_b},
    {"weaponMythicSkinC", C::weapon_mythic_c},
    {"weaponMythicSkinD", C::weapon_mythic_d},
    {"marineSkinBox1", C::skinbox_marine_1},
    {"marineSkinBox2", C::skinbox_marine_2},
    {"marineSkinBox3", C::skinbox_marine_3},
    {"marineSkinBox4", C::skinbox_marine_4},
    {"unitSkinBox1", C::skinbox_unit_1},
    {"unitSkinBox2", C::skinbox_unit_2},
    {"unitSkinBox3", C::skinbox_unit_3},
    {"unitSkinBox4", C::skinbox_unit_4},
    {"weaponSkinBox1", C::skinbox_weapon_1},
    {"weaponSkinBox2", C::skinbox_weapon_2},
    {"weaponSkinBox3", C::skinbox_weapon_3},
    {"weaponSkinBox4", C::skinbox_weapon_4},
    {"marauderLegendarySkinA", C::marauder_legendary_a},
    {"archonLegendarySkinA", C::archon_legendary_a},
    {"templerLegendarySkinA", C::templer_legendary_a},
    {"turretLegendarySkinA", C::turret_legendary_a},
    {"drFrostLegendarySkinA", C::drfrost_legendary_a},
    {"carrierMythicSkinA", C::carrier_mythic_a},
    {"ninjaMythicSkinA", C::ninja_mythic_a},
    {"epicGachaKey", C::EpicGachaKey},
    {"rareGachaKey", C::RareGachaKey},
    {"refineCurrency", C::RefineCurrency},
    {"reforgeCurrency", C::ReforgeCurrency},
    {"luckyEntrance", C::LuckyDungeonEntrance},
    {"luckRandomEquipment", C::LuckRandomEquipment},
    {"luckRandomChip", C::LuckRandomChip},
    {"wasteLandCurrency", C::WasteLandCurrency_GoldFruit},
    {"wasteLandWater", C::WasteLandCurrency_Water},
    {"skinPassCurrency", C::SkinPassCurrency},
    {"revivalInjection", C::Revival_Injection},
};

// Finds an int32 field by its exact name, case included. An unknown name gives 0, and the caller
// writes that 0 into the wallet, so a misspelt row in kServerWallet would empty its currency on
// each load.
int32_t AmountOf(const UserCurrencyData& data, std::string_view name) {
    int32_t found = 0;
    engine::ForEachField(data, [&](std::string_view field, const auto& value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, int32_t>)
            if (field == name) found = value;
    });
    return found;
}

}  // namespace

// Works in three steps: set all amounts, raise all events, then mark the wallet as applied. With
// no data or no wallet it does nothing and the mark stays as it was, so callers read
// IsServerDataApplied to learn the outcome.
void PlayerDataManager::ApplyServerCurrencyData(const UserCurrencyData* data) {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!data || !wallet) return;
    auto server = Managers::Find<ServerManager>();
    // Without a server manager the account counts as an old one, which keeps the check below
    // strict.
    const bool newAccount = server && server->IsNewAccount();
    // Only all three zeros together are suspicious: 0/0/0 after 3 games is refused, while 0/0/5 is
    // applied, and so is 0/0/0 for a new account or a play count of 0. On a first load the refusal
    // also leaves the wallet unmarked, so ShouldBlockCurrencySaveAsync goes on refusing saves.
    if (data->gold == 0 && data->gem == 0 && data->stamina == 0 && !newAccount && TotalGamePlayCount >= 1) {
        engine::Log::Warn("[CurrencyResetGuard] an empty server wallet for a player who has played; refused");
        return;
    }
    int32_t before[std::size(kServerWallet)];
    for (size_t i = 0; i < std::size(kServerWallet); ++i) {
        // The old amount must be read before it is overwritten; the event below reports the
        // difference.
        before[i] = wallet->GetCurrency(kServerWallet[i].currency);
        wallet->SetCurrency(kServerWallet[i].currency, AmountOf(*data, kServerWallet[i].name));
    }
    // A second loop, so that a listener to the first event already finds the whole new wallet and
    // not a mix of old and new amounts.
    for (size_t i = 0; i < std::size(kServerWallet); ++i) {
        C type = kServerWallet[i].currency;
        // The difference uses what the wallet now holds, not the server's number: 100 before and
        // 250 now gives +150. An unchanged currency still raises its event, with 0. Saturating
        // keeps the result within int32 for extreme amounts.
        DispatchCurrencyChangedEvent(type, engine::SaturatingSub(wallet->GetCurrency(type), before[i]));
    }
    // Last, because this flag lets the saves through; the wallet must be complete by then.
    wallet->MarkServerDataApplied();
}

// True says that a usable reply arrived, not that the wallet took it: ApplyServerCurrencyData may
// have refused it or found no wallet. False covers a missing server, a failed reply and any
// standard exception.
engine::Task<bool> PlayerDataManager::LoadAndApplyServerCurrencyDataAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return false;
    try {
        // The server's copy is as old as the last upload: send what is queued first, or the reload
        // would overwrite changes not yet stored.
        auto saves = Managers::Find<SaveDataManager>();
        if (saves && saves->IsDataLoaded && !saves->IsSavingBlocked) co_await saves->SaveImmediateAsync();
        auto wallet = Managers::Find<CurrencyManager>();
        // Read before the load, since ApplyServerCurrencyData sets the flag and a first apply
        // could no longer be told from a later one.
        const bool firstApply = wallet && !wallet->IsServerDataApplied;
        ServerReply<GameDataLoadResponse> reply = co_await server->LoadSingleGameDataAsync();
        if (!reply || reply->hasError || !reply->data) co_return false;
        // The pointer leads into `reply`, a local of this coroutine, and the call does not
        // suspend, so it stays valid throughout.
        ApplyServerCurrencyData(&reply->data->data);
        // The server's copy has no list of the currencies without a field of their own; a first
        // apply takes them from the stored record, or the next save would erase them.
        wallet = Managers::Find<CurrencyManager>();
        // Limited to the first apply: later the wallet in memory may be newer than the cached
        // record, and taking the list again could undo changes. The flag is checked once more
        // because the apply may have been refused, and then the record must not be mixed into an
        // unloaded wallet.
        if (firstApply && wallet && wallet->IsServerDataApplied && saves)
            if (auto stored = saves->CachedRecord(ESaveDataType::Currency).As<CurrencySaveDataType>())
                ApplyAdditionalCurrenciesFromSaveData(*wallet, *stored);
        co_return true;
    } catch (const engine::TaskCanceled&) {
        // A cancellation goes on to the caller; turned into false, it would look like a failed
        // load.
        throw;
    } catch (const std::exception&) {
        co_return false;
    }
}

}  // namespace cb
