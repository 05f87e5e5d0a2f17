/*
 * Shows one profile frame or icon in a small popup that grows in when opened and shrinks before it
 * is hidden. Opening works out from the first parameter which row is meant, then passes its
 * picture and text keys to a shared fill step. A tap on the background starts the closing
 * animation, and only its end hides the screen. All animations act on the same panel, so each
 * stage stops the running one first.
 */
#include "player/profile/screens/frame_description_popup_ui.h"

#include "core/assets/resource_utility.h"
#include "core/data/profile_catalogue.h"
#include "core/features/content_gate.h"
#include "core/text/localization_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "player/profile/screens/profile_frame_effect.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(FrameDescriptionPopupUI, "_samplePicture");

using FrameData = ProfileFrameRuntimeDataSO::FrameData;
using IconData = ProfileIconRuntimeDataSO::IconData;

void FrameDescriptionPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _backgroundButton->OnClick(this, [this] { CloseAsync().Forget(); });
}

// A tween still running would go on working on a panel that is being destroyed.
void FrameDescriptionPopupUI::OnDestroy() { engine::Tweens::Kill(_popupPanel.Get()); }

void FrameDescriptionPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const FrameData* frame = nullptr;
    const IconData* icon = nullptr;
    // The type of the parameter decides what is shown. A bare number is looked up among the frames
    // only, so an icon has to be passed as its row.
    if (const int32_t* index = params.Get<int32_t>(0)) {
        auto gate = Managers::FindAs<ContentGate>();
        if (gate && gate->GetProfileFrameData()) frame = gate->GetProfileFrameData()->GetFrameByIndex(*index);
    } else if (const FrameData* const* row = params.Get<const FrameData*>(0)) {
        frame = *row;
    } else if (const IconData* const* row = params.Get<const IconData*>(0)) {
        icon = *row;
    }
    if (frame)
        Fill(frame->frameSprite, frame->framePath, frame->frameNameKey, frame->unlockDescriptionKey,
             FrameEffectText(frame->parameter, frame->value));
    else if (icon)
        Fill(icon->iconSprite, icon->iconPath, icon->iconNameKey, icon->unlockDescriptionKey, std::string());
    if (_samplePicture) _samplePicture->SetActive(frame != nullptr);
    engine::Tweens::Kill(_popupPanel.Get());
    UiTweens::GrowIn(_popupPanel.Get(), 0, _openAnimationDuration);
}

void FrameDescriptionPopupUI::Fill(const std::optional<Sprite>& sprite, const std::string& path,
                                   const std::string& nameKey, const std::string& descriptionKey,
                                   const std::string& effect) {
    // The row's own sprite wins and the path is only loaded without one. If neither gives a
    // picture, the image keeps its current one.
    if (sprite)
        _frameImage->SetSprite(sprite->path);
    else if (auto loaded = ResourceUtility::LoadSprite(path))
        _frameImage->SetSprite(loaded->path);
    _frameNameText->SetText(LocalizationManager::GetLocalizedText(nameKey));
    std::string description = LocalizationManager::GetLocalizedText(descriptionKey);
    // The stat goes on a line of its own below the unlock text. Icons pass an empty effect and get
    // no extra line.
    if (!effect.empty()) description += "\n" + effect;
    _frameDescriptionText->SetText(description);
}

engine::Task<> FrameDescriptionPopupUI::CloseAsync() {
    engine::Tweens::Kill(_popupPanel.Get());
    // Hiding waits for the shrink, which would otherwise not be seen. The tween is unscaled, so it
    // also runs while game time is paused.
    co_await engine::Tweens::ScaleTo(_popupPanel.Get(), {0, 0}, _closeAnimationDuration)
        ->SetEase(engine::Ease::InBack)
        ->SetUnscaled()
        ->AsTask();
    if (auto ui = UIManager::Find()) ui->Hide<FrameDescriptionPopupUI>();
}

void FrameDescriptionPopupUI::Closed(const UIParams& params) {
    // The screen can also be closed without CloseAsync, so a grow-in may still be running here.
    engine::Tweens::Kill(_popupPanel.Get());
    UIBase::Closed(params);
}

}  // namespace cb
