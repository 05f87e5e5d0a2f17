// The centre of the LuckyRoll page: the spins left until the guaranteed reward, and one after
// another the top skins that the event's skin boxes offer (hero skins with their weapon, weapon
// skins and unit skins), each with its name. A tap shows the skin on show in detail.
#include <algorithm>
#include "events/kit/event_page_parts.h"

#include "core/assets/resource_utility.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "core/text/collection_helpers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/kit/event_page_parts.h"
#include "events/lucky_roll/lucky_roll_event_panel.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/skins/unit_skin_records.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "shop/shop_manager.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// One swap runs two tweens of this length, shrinking and growing back, so it adds about 0.4 s to
// the 3 s waited between swaps.
constexpr float kSwapSeconds = 0.2f;
constexpr int32_t kWeaponSkinIdOffset = 1000;  // hero skin n wears weapon skin n + 1000

// Drops null and repeats, so a skin offered by several boxes gets one turn in the cycle. Items are
// compared by pointer, in the order they were found.
template <class T>
void AddOnce(std::vector<const T*>& list, const T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

void LuckyRollEventPanel::RefreshGuaranteedRewardUI() {
    if (!_manager) return;
    RefreshGuaranteedSpinsRemainingText();
    if (_guaranteedRewardRoot) _guaranteedRewardRoot->SetActive(true);
    // All three hints go dark, the claim effect among them, so HighlightGuaranteedReward has to
    // come after this method; called before it, its effect would be switched off here.
    for (auto& hint : {_touchToClaimObject, _fingerIndicator, _guaranteedClaimVFX})
        if (hint) hint->SetActive(false);
}

void LuckyRollEventPanel::RefreshGuaranteedSpinsRemainingText() {
    if (!_manager) return;
    event_page::ShowRemainingCount(_guaranteedSpinsRemainingText.Get(), _manager->CanClaimGuaranteedReward(),
                                   "luckyroll_guaranteed_remaining",
                                   _manager->GetRemainingSpinsForGuaranteed());
}

void LuckyRollEventPanel::HighlightGuaranteedReward() {
    if (_guaranteedClaimVFX) _guaranteedClaimVFX->SetActive(true);
}

// The Transcend hero and unit skin boxes of the page's exchange tab, entry by entry.
void LuckyRollEventPanel::LoadAvailableSkins() {
    // Emptied before the managers are looked up: if one is missing the lists stay empty and
    // StartSkinCycleLoop starts nothing.
    _availableHeroSkins.clear();
    _availableWeaponSkins.clear();
    _availableUnitSkins.clear();
    auto skins = Managers::Find<SkinManager>();
    auto shop = Managers::Find<ShopManager>();
    auto eventShop = Managers::Find<EventShopManager>();
    if (!skins || !shop || !eventShop) return;
    auto unitSkins = Managers::Find<UnitSkinManager>();
    const EEventType tab = Schedule() ? Schedule()->eventType : EEventType::LuckyRoll;
    for (const EventShopRow& row : eventShop->GetItemsForTab(tab)) {
        if (!row || row->productType != EProductType::SelectionBox) continue;
        SelectionBoxDataSO box;
        // The lookup has to stand first, because it fills box and the tests after it read that.
        if (!shop->TryGetSkinSelectionBox(row->rewardBoxId, box) ||
            box.boxRarity != EChipRarityType::Transcend ||
            (box.boxType != ESelectionBoxType::HeroSkin && box.boxType != ESelectionBoxType::UnitSkin))
            continue;
        for (const SelectionBoxGroupDataSO& entry : shop->GetSkinSelectionEntries(box.groupId)) {
            // A group found among hero and weapon skins settles the entry, even if its first row
            // is null; only an entry without such a group is tried as a unit skin. Just the first
            // skin is taken, so a group of five adds one preview.
            auto group = skins->GetSkinGroupByCurrencyType(entry.currencyType);
            if (group && !group->empty()) {
                const SkinDataSO* first = group->front();
                if (!first) continue;
                if (first->SkinType() == ESkinType::Hero)
                    AddOnce(_availableHeroSkins, first);
                else
                    AddOnce(_availableWeaponSkins, first);
                continue;
            }
            if (!unitSkins) continue;
            auto units = unitSkins->GetSkinGroupByCurrencyType(entry.currencyType);
            if (units && !units->empty()) AddOnce(_availableUnitSkins, units->front());
        }
    }
    // Shuffled once per load, so the order then holds until the loop is started again. It also
    // decides which weapon WeaponFor falls back to.
    LinqExtension::ShuffleEx(_availableHeroSkins);
    LinqExtension::ShuffleEx(_availableWeaponSkins);
    LinqExtension::ShuffleEx(_availableUnitSkins);
}

const SkinDataSO* LuckyRollEventPanel::FindMatchingWeaponSkin(const SkinDataSO* heroSkin) const {
    auto skins = Managers::Find<SkinManager>();
    if (!heroSkin || !skins) return nullptr;
    // Hero skin 7 looks up 1007. The type is checked too, because the sum may be the id of a skin
    // of another kind, which must count as no match.
    const SkinDataSO* weapon = skins->GetSkinData(heroSkin->SkinID() + kWeaponSkinIdOffset);
    return weapon && weapon->SkinType() == ESkinType::Weapon ? weapon : nullptr;
}

const SkinDataSO* LuckyRollEventPanel::WeaponFor(const SkinDataSO* heroSkin) const {
    // The hero's own weapon wins whether or not a box offers it. Heroes without a match share the
    // front of the shuffled list until the lists are loaded again.
    if (const SkinDataSO* match = FindMatchingWeaponSkin(heroSkin)) return match;
    return _availableWeaponSkins.empty() ? nullptr : _availableWeaponSkins.front();
}

engine::Node* LuckyRollEventPanel::UnitTarget() const {
    // Hiding or scaling the root takes what lies under it along; the image's own node stands in
    // when no root is set. Tweens and previews both ask here, so that they act on the same node.
    if (_guaranteedUnitSkinRoot) return _guaranteedUnitSkinRoot.Get();
    return _guaranteedUnitSkinDisplay ? _guaranteedUnitSkinDisplay->GetNode() : nullptr;
}

void LuckyRollEventPanel::ApplyHeroSkinPreview(const SkinDataSO* heroSkin) {
    if (!_guaranteedHeroSkinDisplay) return;
    // Hero and unit take turns in the centre, so showing one hides the other. The swap relies on
    // this: it picks the node to shrink or grow by which one is active.
    if (engine::Node* unit = UnitTarget()) unit->SetActive(false);
    _guaranteedHeroSkinDisplay->GetNode()->SetActive(true);
    if (heroSkin && heroSkin->SkinAnimationClip())
        _guaranteedHeroSkinDisplay->ApplyHeroSkin(heroSkin->SkinAnimationClip());
    else
        _guaranteedHeroSkinDisplay->ApplyHeroSkin(_guaranteedHeroSkinDisplay->_fallbackClipName);
}

void LuckyRollEventPanel::ApplyUnitSkinPreview(const UnitSkinDataSO* unitSkin) {
    // Leaves before the hero is hidden, so a null skin keeps the current picture. A skin without
    // an idle sprite does hide the hero, and the unit node too, which would otherwise show the
    // previous unit's sprite.
    if (!_guaranteedUnitSkinDisplay || !unitSkin) return;
    if (_guaranteedHeroSkinDisplay) _guaranteedHeroSkinDisplay->GetNode()->SetActive(false);
    auto sprite = ResourceUtility::GetUnitSkinIdle(unitSkin->unitSkinId);
    if (sprite) _guaranteedUnitSkinDisplay->SetSprite(sprite->path);
    if (engine::Node* unit = UnitTarget()) unit->SetActive(sprite.has_value());
}

void LuckyRollEventPanel::ApplyWeaponSkinPreview(const SkinDataSO* weaponSkin) {
    if (!_guaranteedWeaponSkinImage) return;
    const bool shown = weaponSkin && weaponSkin->WeaponSprite();
    if (shown) _guaranteedWeaponSkinImage->SetSprite(weaponSkin->WeaponSprite()->path);
    _guaranteedWeaponSkinImage->GetNode()->SetActive(shown);
}

void LuckyRollEventPanel::UpdateGuaranteedSkinNameText(ECurrencyType currency) {
    if (!_guaranteedSkinNameText) return;
    if (currency == ECurrencyType::None) {
        _guaranteedSkinNameText->SetText("");
        return;
    }
    auto wallet = Managers::Find<CurrencyManager>();
    const CurrencyDataSO* data = wallet ? wallet->GetCurrencyData(currency) : nullptr;
    // The currency's row gives the text key; without a wallet, a row or a name in it, the enum's
    // own name serves as the key.
    _guaranteedSkinNameText->SetText(LocalizationManager::GetLocalizedText(
        data && !data->currencyName.empty() ? data->currencyName : engine::EnumName(currency)));
}

void LuckyRollEventPanel::StartSkinCycleLoop() {
    // The old loop is cancelled before the lists are rebuilt, since it reads the same vectors, and
    // two loops at once would fight over the scale of the same nodes.
    StopSkinCycleLoop();
    LoadAvailableSkins();
    if (_availableHeroSkins.empty() && _availableUnitSkins.empty() && _availableWeaponSkins.empty()) return;
    SkinCycleLoopAsync(_skinCycleCancel.Token()).Forget();
}

void LuckyRollEventPanel::StopSkinCycleLoop() {
    _skinCycleCancel.Cancel();
    // A cancelled source stays cancelled, so the next loop needs a new one. Tokens already handed
    // out belong to the old source and still end the old loop.
    _skinCycleCancel = engine::CancelSource();
    if (_guaranteedHeroSkinDisplay) {
        // A swap may be cut off with the node at any scale down to 0. The tween is killed first,
        // because a live one would overwrite the scale restored on the next line.
        engine::Tweens::Kill(_guaranteedHeroSkinDisplay->GetNode());
        _guaranteedHeroSkinDisplay->GetNode()->SetLocalScale(_heroDisplayOriginalScale);
    }
    if (engine::Node* unit = UnitTarget()) {
        engine::Tweens::Kill(unit);
        unit->SetLocalScale(1);
    }
}

// Hero and unit skins take turns, each list in its shuffled order; weapon skins alone follow
// the step counter.
engine::Task<> LuckyRollEventPanel::SkinCycleLoopAsync(engine::CancelToken token) {
    // The task is forgotten and may outlive the page, so this reference is tested after the waits,
    // before members are used again.
    engine::Ref<LuckyRollEventPanel> self(this);
    size_t heroIndex = 0, unitIndex = 0, step = 0;
    // The first skin appears at once, without a tween, and a hero goes before a unit. The index of
    // the list used moves to 1, as its entry 0 is already on show.
    if (!_availableUnitSkins.empty() && _availableHeroSkins.empty()) {
        ApplyUnitSkinPreview(_availableUnitSkins[0]);
        _currentDisplayedSkinCurrency = _availableUnitSkins[0]->costType1;
        UpdateGuaranteedSkinNameText(_currentDisplayedSkinCurrency);
        unitIndex = 1;
    } else if (!_availableHeroSkins.empty()) {
        const SkinDataSO* hero = _availableHeroSkins[0];
        ApplyHeroSkinPreview(hero);
        if (const SkinDataSO* weapon = WeaponFor(hero)) ApplyWeaponSkinPreview(weapon);
        _currentDisplayedSkinCurrency = hero->UnlockCurrencyType();
        UpdateGuaranteedSkinNameText(_currentDisplayedSkinCurrency);
        heroIndex = 1;
    }
    step = 1;
    if (!co_await engine::Quietly(engine::Delay(SkinCycleInterval, token))) co_return;
    while (self && !token.IsCancelled()) {
        // Odd steps go to unit skins and even ones to heroes, unless one list is empty. With two
        // heroes and one unit the page opens on hero 0, then steps 1 to 4 show unit 0, hero 1,
        // unit 0, hero 0. Each list has its own index, since the shared step would skip entries.
        if (!_availableUnitSkins.empty() && (step % 2 == 1 || _availableHeroSkins.empty())) {
            co_await UpdateSkinWithTweenAsync(0, static_cast<int32_t>(unitIndex % _availableUnitSkins.size()),
                                              0, token);
            ++unitIndex;
        } else if (!_availableHeroSkins.empty()) {
            const SkinDataSO* hero = _availableHeroSkins[heroIndex % _availableHeroSkins.size()];
            const SkinDataSO* weapon = WeaponFor(hero);
            co_await UpdateSkinWithTweenAsync(hero->SkinID(), -1, weapon ? weapon->SkinID() : 0, token);
            ++heroIndex;
        } else if (!_availableWeaponSkins.empty()) {
            co_await UpdateSkinWithTweenAsync(
                0, -1, _availableWeaponSkins[step % _availableWeaponSkins.size()]->SkinID(), token);
        }
        if (!self) co_return;
        ++step;
        if (!co_await engine::Quietly(engine::Delay(SkinCycleInterval, token))) co_return;
    }
}

// Shrinks what shows, swaps the skin, grows it back; the name fades out and in around it.
// Skins by id (0 for none), the unit skin by its place in the list (-1 for none).
engine::Task<> LuckyRollEventPanel::UpdateSkinWithTweenAsync(int32_t heroSkinId, int32_t unitSkinIndex,
                                                             int32_t weaponSkinId,
                                                             engine::CancelToken token) {
    engine::Ref<LuckyRollEventPanel> self(this);
    auto skins = Managers::Find<SkinManager>();
    const SkinDataSO* heroSkin = skins && heroSkinId ? skins->GetSkinData(heroSkinId) : nullptr;
    const SkinDataSO* weaponSkin = skins && weaponSkinId ? skins->GetSkinData(weaponSkinId) : nullptr;
    // Resolved before the first wait: the lists may be rebuilt during it, and the index could then
    // mean another skin.
    const UnitSkinDataSO* unitSkin =
        unitSkinIndex >= 0 && unitSkinIndex < static_cast<int32_t>(_availableUnitSkins.size())
            ? _availableUnitSkins[unitSkinIndex]
            : nullptr;
    engine::Node* hero = _guaranteedHeroSkinDisplay ? _guaranteedHeroSkinDisplay->GetNode() : nullptr;
    engine::Node* unit = UnitTarget();
    if (_guaranteedSkinNameText) UiTweens::Alpha(_guaranteedSkinNameText.Get(), 0, kSwapSeconds);
    if (hero && hero->ActiveInHierarchy())
        co_await engine::Tweens::ScaleTo(hero, {0, 0}, kSwapSeconds)->SetEase(engine::Ease::InBack)->AsTask();
    else if (unit && unit->ActiveInHierarchy())
        co_await engine::Tweens::ScaleTo(unit, {0, 0}, kSwapSeconds)->SetEase(engine::Ease::InBack)->AsTask();
    // The page may be gone or the loop stopped during the shrink. Ending here keeps an old loop
    // from painting its skin over the one a new loop has just shown.
    if (!self || token.IsCancelled()) co_return;
    if (heroSkin)
        ApplyHeroSkinPreview(heroSkin);
    else if (unitSkin)
        ApplyUnitSkinPreview(unitSkin);
    if (weaponSkin) ApplyWeaponSkinPreview(weaponSkin);
    const ECurrencyType shown = heroSkin   ? heroSkin->UnlockCurrencyType()
                                : unitSkin ? unitSkin->costType1
                                           : ECurrencyType::None;
    if (shown != ECurrencyType::None) {
        // A tap opens this currency's details, so it changes together with the picture: a tap
        // while the skin grows back already opens the new one.
        _currentDisplayedSkinCurrency = shown;
        UpdateGuaranteedSkinNameText(shown);
    }
    if (token.IsCancelled()) co_return;
    // Activity is read again, not remembered from the shrink, because the preview methods may have
    // turned one node off and the other on.
    if (hero && hero->ActiveInHierarchy()) {
        if (_guaranteedSkinNameText) UiTweens::Alpha(_guaranteedSkinNameText.Get(), 1, kSwapSeconds);
        co_await engine::Tweens::ScaleTo(hero, _heroDisplayOriginalScale, kSwapSeconds)
            ->SetEase(engine::Ease::OutBack)
            ->AsTask();
    } else if (unit && unit->ActiveInHierarchy()) {
        // A unit that follows a hero was hidden, often at its full scale of 1; without this it
        // would pop in at full size instead of growing.
        unit->SetLocalScale(0);
        if (_guaranteedSkinNameText) UiTweens::Alpha(_guaranteedSkinNameText.Get(), 1, kSwapSeconds);
        co_await engine::Tweens::ScaleTo(unit, {1, 1}, kSwapSeconds)
            ->SetEase(engine::Ease::OutBack)
            ->AsTask();
    }
}

void LuckyRollEventPanel::OnGuaranteedCenterButtonClicked() {
    AudioUtils::PlayButtonClick(1.0f);
    if (!_manager) return;
    ECurrencyType currency = _currentDisplayedSkinCurrency;
    // Until the cycle has put a hero or unit skin on show, the player's stored choice is used;
    // with neither, the tap opens nothing.
    if (currency == ECurrencyType::None) currency = _manager->GetGuaranteedSkinSelection();
    if (currency == ECurrencyType::None) return;
    ShowSkinDetailPopup(currency);
}

void LuckyRollEventPanel::ShowSkinDetailPopup(ECurrencyType currency) {
    if (!UIManager::Find()) return;
    auto skins = Managers::Find<SkinManager>();
    auto group = skins ? skins->GetSkinGroupByCurrencyType(currency) : std::nullopt;
    // The first skin of the group decides. A weapon skin has a group as well but is no hero, so it
    // falls through to the unit lookup and, if that finds nothing, to the plain item popup.
    if (group && !group->empty() && group->front() && group->front()->SkinType() == ESkinType::Hero) {
        ScreenRegistry::ShowByName("HeroSkinDetailPopup", UIParams{currency});
        return;
    }
    auto unitSkins = Managers::Find<UnitSkinManager>();
    auto units = unitSkins ? unitSkins->GetSkinGroupByCurrencyType(currency) : std::nullopt;
    if (units && !units->empty()) {
        ScreenRegistry::ShowByName("UnitSkinDetailPopup", UIParams{currency});
        return;
    }
    ScreenRegistry::ShowByName("ItemDetailPopupUI", UIParams{currency, 1});
}

}  // namespace cb
