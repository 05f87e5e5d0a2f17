/*
 * Plays the opening effect for one gift grade and lets a caller await its end. ShowAndWaitAsync
 * shows the popup, Opened or OnShowWhileOpen binds it to a grade with a fresh completion source,
 * and the caller awaits that source's task. The animator drives the rest: its two events pass
 * through the relay component, one lighting the grade's effects, the other completing the source
 * and hiding the popup. Binding has to come before the await, since AwaitFinishAsync completes at
 * once when no source exists.
 */
#include "modes/guild/ui/gifts/guild_gift_reward_effect_popup.h"

#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_tables.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/framework/ui_manager.h"

namespace cb {

// The strings repeat the names of the members in FIELDS, so a renamed member needs its string
// changed here too.
REGISTER_SCREEN(GuildGiftRewardEffectPopup, "_boxTopImage", "_boxBottomImage", "_lockImage", "_epicVfx",
                "_legendaryVfx", "_mythicVfx", "_effectAnimator");
REGISTER_COMPONENT(GuildGiftRewardEffectAnimRelay, "_popup");

namespace {
// An empty name also disables the image, so a part without a sprite of its own does not go on
// showing an earlier one.
void ShowSprite(const engine::Ref<engine::UiImage>& image, const std::string& sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    image->SetEnabled(!sprite.empty());
}
}  // namespace

engine::Task<> GuildGiftRewardEffectPopup::ShowAndWaitAsync(ERelicGrade grade) {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    engine::Ref<GuildGiftRewardEffectPopup> popup(ui->Show<GuildGiftRewardEffectPopup>(UIParams{grade}));
    if (!popup) co_return;
    co_await popup->AwaitFinishAsync();
}

// The grade may come typed or as an int, which ResolveRelicGrade maps; with neither in slot 0 it
// falls back to Epic.
ERelicGrade GuildGiftRewardEffectPopup::ParseGrade(const UIParams& params) {
    if (const auto* grade = params.Get<ERelicGrade>(0)) return *grade;
    if (const auto* value = params.Get<int32_t>(0)) return GuildUtils::ResolveRelicGrade(*value);
    return ERelicGrade::Epic;
}

void GuildGiftRewardEffectPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The table copies the three node Refs, so a node field changed after this point does not
    // reach ApplyVfx.
    _gradeVfx = {{ERelicGrade::Epic, _epicVfx},
                 {ERelicGrade::Legendary, _legendaryVfx},
                 {ERelicGrade::Mythic, _mythicVfx}};
}

void GuildGiftRewardEffectPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    Bind(ParseGrade(params));
}

void GuildGiftRewardEffectPopup::OnShowWhileOpen(const UIParams& params) {
    UIBase::OnShowWhileOpen(params);
    Bind(ParseGrade(params));
}

void GuildGiftRewardEffectPopup::Closed(const UIParams& params) {
    // A popup closed before the animation's finished event still releases whoever awaits it.
    FinishShowing();
    UIBase::Closed(params);
}

// A new showing lets the flow that waited for the one before it go on, so that none waits for ever.
void GuildGiftRewardEffectPopup::Bind(ERelicGrade grade) {
    FinishShowing();
    _finishedSource = std::make_shared<engine::CompletionSource<>>();
    _currentGrade = grade;
    auto guild = Managers::Find<GuildManager>();
    const GuildGiftCatalogModule* catalog = guild ? guild->GiftCatalog() : nullptr;
    // Any missing link, from the guild manager down to the grade's entry, leaves entry null: the
    // three box parts are switched off, and the animation is still triggered below.
    const ClanGiftIconConfigSO::GradeEntry* entry =
        catalog && catalog->IconConfig() ? catalog->IconConfig()->GetEntry(static_cast<int32_t>(grade))
                                         : nullptr;
    ShowSprite(_boxTopImage, entry ? entry->effectBoxTopSprite : std::string());
    ShowSprite(_boxBottomImage, entry ? entry->effectBoxBottomSprite : std::string());
    ShowSprite(_lockImage, entry ? entry->effectLockSprite : std::string());
    // Effects stay dark from here until the animation's event lights them, so those of an earlier
    // grade do not show during a new opening.
    for (const GradeVfxEntry& vfx : _gradeVfx)
        if (vfx.vfxRoot && vfx.vfxRoot->ActiveSelf()) vfx.vfxRoot->SetActive(false);
    if (_effectAnimator) {
        // Resetting first drops an Open still pending from an earlier bind, so one trigger is set
        // and not a leftover.
        _effectAnimator->ResetTrigger(OpenTrigger);
        _effectAnimator->SetTrigger(OpenTrigger);
    }
}

void GuildGiftRewardEffectPopup::ApplyVfx(ERelicGrade grade) {
    // For Legendary, the Legendary node goes on and the Epic and Mythic nodes go off; a node
    // already in the right state is not touched.
    for (const GradeVfxEntry& vfx : _gradeVfx)
        if (vfx.vfxRoot && vfx.vfxRoot->ActiveSelf() != (vfx.grade == grade))
            vfx.vfxRoot->SetActive(vfx.grade == grade);
}

void GuildGiftRewardEffectPopup::FinishShowing() {
    // Dropping the source after completing it makes a repeated call do nothing, as when
    // OnEffectFinished has run and Closed follows.
    if (_finishedSource) _finishedSource->TrySetResult();
    _finishedSource.reset();
}

void GuildGiftRewardEffectPopup::OnEffectFinished() {
    FinishShowing();
    if (auto ui = UIManager::Find()) ui->Hide<GuildGiftRewardEffectPopup>();
}

engine::Task<> GuildGiftRewardEffectPopup::AwaitFinishAsync() const {
    return _finishedSource ? _finishedSource->GetTask() : engine::Task<>::Completed();
}

// The relay stands inside the popup it reports to, unless one is set apart.
void GuildGiftRewardEffectAnimRelay::Awake() {
    if (!_popup)
        _popup = engine::Ref<GuildGiftRewardEffectPopup>(
            GetNode()->GetComponentInParent<GuildGiftRewardEffectPopup>(true));
    // The animator must sit on this same node; without one nothing is connected and the relay
    // passes on no events.
    if (auto* animator = GetNode()->GetComponent<engine::Animator>())
        animator->onEvent.Connect(this, &GuildGiftRewardEffectAnimRelay::OnAnimationEvent);
}

void GuildGiftRewardEffectAnimRelay::OnAnimationEvent(const engine::AnimationEvent& event) {
    // Events are matched by name, so those in the animation must be spelled exactly like the two
    // constants.
    if (event.name == kGradeVfxEvent) OnGradeVfxActivate();
    if (event.name == kFinishedEvent) OnEffectFinished();
}

void GuildGiftRewardEffectAnimRelay::OnGradeVfxActivate() {
    if (_popup) _popup->OnGradeVfxActivate();
}

void GuildGiftRewardEffectAnimRelay::OnEffectFinished() {
    if (_popup) _popup->OnEffectFinished();
}

}  // namespace cb
