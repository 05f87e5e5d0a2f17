/*
 * Draws the parts that skin panels have in common, from values the caller passes in. The functions
 * keep no state between calls; what lasts is in the nodes, in the tweens running on them and in
 * one mark in the device's settings. Most accept missing nodes or images and skip them, so a panel
 * may lack some of the parts.
 */
#include "ui/widgets/skin_panel_parts.h"

#include "core/data/skin_rows.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/cost_ui_component.h"

namespace cb::skin_panel {

std::string SkillText(const SkinSkillDataSO& skill) {
    return LocalizationManager::GetLocalizedTextFormat(
        skill.SkillDescription(), TextUtility::GetUnitName(skill.TargetUnitType()), skill.GetEffectValue());
}

// With 3 shown and 4 visible, stars 0 to 2 are filled, star 3 is empty and star 4 is hidden.
// Without a visible count no star's active state is touched, so stars hidden earlier stay hidden.
void DrawStarRow(engine::Node* container, int32_t shown, const std::string& filled, const std::string& empty,
                 const engine::Color* tint, std::optional<int32_t> visible) {
    if (!container) return;
    const auto& stars = container->Children();
    for (size_t i = 0; i < stars.size(); ++i) {
        const int32_t k = static_cast<int32_t>(i);
        // Runs before the limit check below, so that children past the fifth are hidden as well.
        if (visible) stars[i]->SetActive(k < *visible && k < kMaxStars);
        if (k >= kMaxStars) continue;
        auto* image = stars[i]->GetComponent<engine::UiImage>();
        if (!image) continue;
        image->SetSprite(k < shown ? filled : empty);
        if (tint) image->color = *tint;
    }
}

void DrawStarImages(const std::vector<engine::Ref<engine::UiImage>>& images, int32_t count,
                    const std::string& filled, const std::string& empty) {
    // One missing sprite is enough to switch to showing and hiding, since lit and unlit could not
    // then be told apart by picture.
    const bool sprites = !filled.empty() && !empty.empty();
    for (size_t i = 0; i < images.size(); ++i) {
        if (!images[i]) continue;
        const bool lit = static_cast<int32_t>(i) < count;
        if (sprites) {
            // An earlier draw without sprites may have hidden this image.
            images[i]->GetNode()->SetActive(true);
            images[i]->SetSprite(lit ? filled : empty);
        } else {
            images[i]->GetNode()->SetActive(lit);
        }
    }
}

// A rank of 3 gives 3 stars, while 0 and 7 both give 5.
int32_t StarCount(int32_t maxRank) { return maxRank >= 1 && maxRank <= kMaxStars ? maxRank : kMaxStars; }

void DrawEquipButton(engine::Button* button, bool worn, const std::string& equipSprite,
                     const std::string& unequipSprite) {
    if (!button) return;
    if (auto* label = button->GetNode()->GetComponentInChildren<engine::UiText>(true))
        label->SetText(UIText::Get(worn ? "ui_unequip" : "ui_equip"));
    const std::string& sprite = worn ? unequipSprite : equipSprite;
    // With no sprite set for this state, the image keeps its picture and its enabled state.
    if (auto* image = button->GetNode()->GetComponent<engine::UiImage>(); image && !sprite.empty()) {
        image->SetSprite(sprite);
        image->SetEnabled(true);
    }
}

void SetButtonBadge(engine::Button* button, bool lit) {
    if (button) RedDotComponent::GetOrAdd(button->GetNode())->SetRedDotActive(lit);
}

void DrawPlacedState(engine::Node* placedMark, engine::Button* equipButton, engine::Button* unequipButton,
                     bool placed) {
    if (placedMark) placedMark->SetActive(placed);
    if (unequipButton) unequipButton->GetNode()->SetActive(placed);
    if (equipButton) equipButton->GetNode()->SetActive(!placed);
}

void DrawSlotPips(const std::vector<engine::UiImage*>& pips, int32_t count, const std::string& filled,
                  const std::string& empty) {
    for (size_t i = 0; i < pips.size(); ++i)
        if (pips[i]) pips[i]->SetSprite(static_cast<int32_t>(i) < count ? filled : empty);
}

// Safe to call again for the same slot: the button found is kept in the caller's reference, and
// the old listeners go first, so one tap never runs several presses.
void WireSlotButton(engine::Node* slot, engine::Ref<engine::Button>& button, const engine::Object* owner,
                    std::function<void()> press) {
    if (!button && slot) button = engine::Ref<engine::Button>(slot->GetComponent<engine::Button>());
    if (!button) return;
    button->onClick.Clear();
    button->onClick.Connect(owner, std::move(press));
}

void ShowSprite(engine::UiImage* image, const std::optional<Sprite>& sprite, bool reveal) {
    if (!image || !sprite) return;
    image->SetSprite(sprite->path);
    if (reveal) image->GetNode()->SetActive(true);
}

void ShowCost(CostUIComponent* label, const CurrencyManager& wallet, ECurrencyType type, int32_t amount,
              bool onBackground) {
    const CurrencyDataSO* currency = wallet.GetCurrencyData(type);
    // A currency the wallet has no data for leaves the label as it was.
    if (label && currency) label->InitializeCost(currency, amount, wallet.GetCurrency(type), onBackground);
}

// A cost of zero counts as not offered, not as free. If the first costs 0 and the second costs 50
// and is affordable, the second is chosen.
std::optional<ECurrencyType> ChooseRankUpPayment(CurrencyManager& wallet, ECurrencyType first,
                                                 int32_t firstCost, ECurrencyType second,
                                                 int32_t secondCost) {
    auto payable = [&wallet](ECurrencyType type, int32_t cost) {
        return type != ECurrencyType::None && cost > 0 && wallet.CanAfford(type, cost, false);
    };
    if (payable(first, firstCost)) return first;
    if (payable(second, secondCost)) return second;
    return std::nullopt;
}

// Works as a compare and set, so each step happens once: moving 0 to 1 succeeds on a device with
// no mark, and the same call afterwards finds 1 and answers false. A false answer can mean a
// different mark, no store or an exception while reading or writing.
bool AdvanceFirstUnlockMark(const std::string& key, int32_t from, int32_t to) {
    try {
        engine::KeyValueStore* store = engine::Device::CurrentSettings();
        if (!store) return false;
        engine::KeyValueStore& settings = *store;
        if (settings.GetInt(key, kNoSkinYet) != from) return false;
        settings.SetInt(key, to);
        settings.Flush();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ShowUnlockedToast(const std::string& skinName) {
    ToastManager::ShowToast(UIText::Format("skin_unlock_success", {skinName}), kUnlockToastSeconds,
                            ToastType::Default);
}

void ShowUnaffordableToast() {
    ToastManager::ShowToast(UIText::Get("error_insufficient_currency"), kUnlockToastSeconds,
                            ToastType::Default);
}

void PlayPanelShow(engine::Node* panel) {
    if (!panel) return;
    // Stops a hide still in progress, which would otherwise keep shrinking the panel against the
    // new tween.
    engine::Tweens::Kill(panel);
    panel->SetActive(true);
    // Growth starts from zero even when the panel was already at full size.
    panel->SetLocalScale({0, 0});
    engine::Tweens::ScaleTo(panel, {1, 1}, kPanelShowSeconds)->SetEase(engine::Ease::OutBack)->SetUnscaled();
}

// The panel stays active at zero scale when the tween ends, so switching it off is left to the
// completion callback. A null panel gives no tween, and the overload with a callback then runs it
// at once.
engine::Tween* PlayPanelHide(engine::Node* panel) {
    if (!panel) return nullptr;
    engine::Tweens::Kill(panel);
    return engine::Tweens::ScaleTo(panel, {0, 0}, kPanelHideSeconds)
        ->SetEase(engine::Ease::InBack)
        ->SetUnscaled();
}

}  // namespace cb::skin_panel
