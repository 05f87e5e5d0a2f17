// One column of the boss slot machine: a strip of boss portraits that scrolls down and wraps
// around while it spins, and lands a chosen boss's portrait on its centre line. The portraits are
// made once per initialisation and only moved after that.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/tween/ease.h"

namespace engine {
class RectTransform;
class UiImage;
}  // namespace engine

namespace cb {

class SlotColumnController : public engine::Component {
public:
    static constexpr std::string_view kPortraitPath = "Sprites/Enemy/UI_luck_lobby_slut{0}";
    static constexpr std::string_view kPortraitName = "UI_luck_lobby_slut{0}";
    static constexpr std::string_view kImageName = "BossSlot_{0}_{1}";
    static constexpr int kShuffleSpacing = 2;
    static constexpr int kShuffleAttempts = 1000;
    static constexpr int kCenterWindow = 5;
    static constexpr int kCenterAttempts = 20;

    engine::Ref<engine::RectTransform> _contentContainer;
    engine::Ref<engine::UiImage> _imageTemplate;
    float _imageHeight = 144;
    float _imageSpacing = 10;
    float _spinSpeed = 4000;
    float _viewportHeight = 404;
    FIELDS(_contentContainer, _imageTemplate, _imageHeight, _imageSpacing, _spinSpeed, _viewportHeight)
    engine::Ease _stopEase = engine::Ease::OutBack;

    engine::Task<> InitializeSlotAsync(std::vector<int32_t> bossIDs);
    void StartSpin() { _isSpinning = true; }
    // Lands the nearest portrait of the boss on the centre line over `stopDuration` seconds; a column
    // that does not spin stays as it is, one without the boss stops where it is.
    engine::Task<> StopAtBossAsync(int32_t targetBossID, float stopDuration);
    // The landing as above whether the column spins or not: the immediate landing of the machine.
    engine::Task<> LandOnBossAsync(int32_t targetBossID, float stopDuration);
    void ForceStop();
    void ResetPosition();
    void ClearSlotImages();

    bool IsSpinning() const { return _isSpinning; }
    const std::vector<engine::Ref<engine::UiImage>>& SlotImages() const { return _slotImages; }
    float SlotHeight() const { return _slotHeight; }

    float GetViewportHeight() const;
    float GetViewportTop() const;
    float GetViewportBottom() const;
    int CountImagesInViewport(float bottom, float top) const;
    static void ShuffleWithSpacing(std::vector<int32_t>& list, int minSpacing);
    static bool IsValidPlacement(const std::vector<int32_t>& list, int position, int32_t value,
                                 int minSpacing);
    void EnsureBossesNearCenter(std::vector<int32_t>& list, int centerIndex) const;
    engine::UiImage* FindClosestTargetBossImage(int32_t targetBossID) const;
    void RecycleImages();
    void FillViewportGaps();

private:
    void Update() override;
    void OnDestroy() override;

    float ImageY(const engine::UiImage& image) const;
    void SetImageY(engine::UiImage& image, float y);
    float ImageHeightOf(const engine::UiImage& image) const;

    std::vector<engine::Ref<engine::UiImage>> _slotImages;
    std::vector<int32_t> _bossIDs;
    bool _isSpinning = false;
    float _slotHeight = 154;
};

}  // namespace cb
