// The banner of a card selection screen: a title and a line that pop in, stay a second and pop out,
// on real time (the battle stands still underneath). The elite pick announces its bonus pick and
// its all-cards win with it; a new banner cuts the running one off.
#pragma once
#include <string>

#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"

namespace engine {
class Node;
class Tween;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

CB_ENUM(ToastMessageType, int32_t, BonusSelection = 0, AllCards = 1, General = 2)

class CardSelectionToastService : public engine::Object {
public:
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr int kCutOffPauseMs = 50;

    struct Parts {
        engine::Ref<engine::Node> panel;
        engine::Ref<engine::UiText> titleText;
        engine::Ref<engine::UiText> contentText;
        engine::Ref<engine::UiGroup> canvasGroup;
        engine::Ref<engine::UiImage> titleBackground;
        engine::Ref<engine::UiImage> contentBackground;
        std::string bonusSelectionTitleSprite;
        std::string bonusSelectionContentSprite;
        std::string allCardsTitleSprite;
        std::string allCardsContentSprite;
        // What the banner stands over (the screen's guide line): faded out while the banner shows,
        // where its words read through the banner's ("One more pick!" over "Tap a card").
        engine::Ref<engine::Node> beneath;
    };

    explicit CardSelectionToastService(Parts parts) : _parts(std::move(parts)) {}

    // Completes when this banner has ended or another one cut it off.
    engine::Task<> ShowToastMessage(std::string title, std::string content, ToastMessageType type);
    void HideToastMessage();

private:
    void SetBackgrounds(ToastMessageType type);
    void SetBackground(const engine::Ref<engine::UiImage>& image, const std::string& sprite);
    void ShowBeneath(bool shown);
    engine::Tween* PlayToast();
    void EndRunningToast();

    Parts _parts;
    engine::Ref<engine::Tween> _runningToast;
};

}  // namespace cb
