// One podium place of a ranking board, shared by every board: the ranked player's name in their
// membership's colour, their hero and weapon skins, their likes, the like toggle with the red dot
// of the day's first-like reward, and the button to their profile. A like cannot be taken back;
// the server's reply decides each one.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"
#include "server/services/ranking_records.h"

namespace engine {
class Animator;
class Button;
class Node;
class Toggle;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BaseTopRankSlot : public engine::Component {
public:
    static constexpr int32_t HTTP_SUCCESS_CODE = 200;
    static constexpr ECurrencyType FIRST_LIKE_REWARD_TYPE = ECurrencyType::Gold;
    static constexpr int32_t FIRST_LIKE_REWARD_AMOUNT = 300;

    engine::Ref<engine::UiText> _userNameText;
    engine::Ref<engine::UiText> _likeCountText;
    engine::Ref<engine::Toggle> _likeToggle;
    engine::Ref<engine::Node> _likeRedDot;
    engine::Ref<engine::UiImage> _rankingImage;
    engine::Ref<engine::Button> _detailButton;
    engine::Ref<engine::Animator> _heroSkinAnim;
    engine::Ref<engine::UiImage> _heroSkinWeapon;
    engine::Ref<engine::Node> _marineDisplay;
    FIELDS(_userNameText, _likeCountText, _likeToggle, _likeRedDot, _rankingImage, _detailButton,
           _heroSkinAnim, _heroSkinWeapon, _marineDisplay)

    // The stage board's form: the toggle shows whether the row is among the day's liked ids.
    void Init(const RankingItem& item, const std::vector<std::string>& rankingUserIds);
    // Every other board's form: the toggle and the liked state stay as they were.
    void Init(const RankingItem& item);
    void SetMarineDisplayVisible(bool visible);
    void SetInitialLikeStateFromServer(const std::vector<std::string>& rankingUserIds);

    const std::optional<RankingItem>& Item() const { return _rankingItem; }
    int32_t CurrentLikeCount() const { return _currentLikeCount; }
    bool IsLiked() const { return _isLiked; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    bool ShowRow(const RankingItem& item);
    void OnLikeToggleChanged(bool isOn);
    void RevertToggleUI();
    void SetToggleSilently(bool on);
    engine::Task<> ToggleLikeAsync(bool wantLike);
    void HandleLikeError(std::optional<int32_t> code, const std::string& message);
    void ApplyLike(const RankingLikeResponse* data);
    void ClaimFirstLikeBonusReward();
    void UpdateHeroSkin();
    void UpdateLikeRedDot();
    void OnRankingLikeCompleted();
    void OpenUserDetailPopup();
    void ShowLikeCount();
    engine::Task<> ReplayHeroAfterFrameAsync();

    std::optional<RankingItem> _rankingItem;
    int32_t _currentLikeCount = 0;
    bool _isLiked = false;
    bool _isBusy = false;
};

}  // namespace cb
