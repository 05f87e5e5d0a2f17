// A small detail of one profile frame or icon: its picture, name, how it is unlocked and, for a
// frame, the stat it gives. Opened with a frame index, a frame row or an icon row.
#pragma once
#include <optional>
#include <string>

#include "core/assets/sprite.h"
#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class FrameDescriptionPopupUI : public UIBase {
public:
    static constexpr std::string_view LOC_TABLE = "LocalizationTables";

    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::Node> _popupPanel;
    engine::Ref<engine::UiImage> _frameImage;
    // The sample picture a frame is shown around; an icon shows alone.
    engine::Ref<engine::Node> _samplePicture;
    engine::Ref<engine::UiText> _frameNameText;
    engine::Ref<engine::UiText> _frameDescriptionText;
    float _openAnimationDuration = 0.3f;
    float _closeAnimationDuration = 0.2f;
    FIELDS(_backgroundButton, _popupPanel, _frameImage, _samplePicture, _frameNameText, _frameDescriptionText,
           _openAnimationDuration, _closeAnimationDuration)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void Fill(const std::optional<Sprite>& sprite, const std::string& path, const std::string& nameKey,
              const std::string& descriptionKey, const std::string& effect);
    engine::Task<> CloseAsync();
};

}  // namespace cb
