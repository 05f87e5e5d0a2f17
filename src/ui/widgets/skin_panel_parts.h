// Pieces that the skin panels and popups of the hero, the units and the bunker draw alike: rows
// of rank stars, the equip button of an owned skin, button badges, a cost line, the choice of
// which rank-up cost to pay, the grow-in and shrink-away of in-screen panels, the rebuilt row of
// skin cells and a skin skill's text. Each panel keeps its own rules; these only draw.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/assets/sprite.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class UiImage;
}  // namespace engine

namespace cb {

class CostUIComponent;
class CurrencyManager;
class SkinSkillDataSO;

namespace skin_panel {

inline constexpr int32_t kMaxStars = 5;
inline constexpr float kPanelShowSeconds = 0.3f;
inline constexpr float kPanelHideSeconds = 0.2f;
inline constexpr float kUnlockToastSeconds = 0.1f;

// A skin skill's text: its description with the unit's name and the skill's value.
std::string SkillText(const SkinSkillDataSO& skill);

// The first five children of a star row: the filled sprite below `shown`, the empty one from
// there, each tinted when a tint is given. With `visible`, the stars from `visible` on are hidden.
void DrawStarRow(engine::Node* container, int32_t shown, const std::string& filled, const std::string& empty,
                 const engine::Color* tint = nullptr, std::optional<int32_t> visible = std::nullopt);

// A rank-up popup's star images: with both sprites every image shows, filled below `count`;
// without them only the first `count` images show.
void DrawStarImages(const std::vector<engine::Ref<engine::UiImage>>& images, int32_t count,
                    const std::string& filled, const std::string& empty);

// The number of stars a skin's row shows: its group's highest rank when that lies in 1 to 5, else 5.
int32_t StarCount(int32_t maxRank);

// The equip button of an owned skin: "Unequip" on the worn one, "Equip" otherwise, with the matching
// picture when one is set.
void DrawEquipButton(engine::Button* button, bool worn, const std::string& equipSprite,
                     const std::string& unequipSprite);

// The badge on a button, added the first time.
void SetButtonBadge(engine::Button* button, bool lit);

// A skill row's place or remove state: the placed mark and the remove button while placed, the
// place button otherwise.
void DrawPlacedState(engine::Node* placedMark, engine::Button* equipButton, engine::Button* unequipButton,
                     bool placed);

// A skill slot's three pips: pip k (from 1) filled while the slot holds at least k skills.
void DrawSlotPips(const std::vector<engine::UiImage*>& pips, int32_t count, const std::string& filled,
                  const std::string& empty);

// A skill slot's press reaches `press` alone. A slot without a button reference is pressed through
// the button on its own node, which then becomes its reference.
void WireSlotButton(engine::Node* slot, engine::Ref<engine::Button>& button, const engine::Object* owner,
                    std::function<void()> press);

// Shows a sprite when there is one; `reveal` also shows the image's node.
void ShowSprite(engine::UiImage* image, const std::optional<Sprite>& sprite, bool reveal = false);

// A cost line: the currency, the amount asked and the balance.
void ShowCost(CostUIComponent* label, const CurrencyManager& wallet, ECurrencyType type, int32_t amount,
              bool onBackground);

// Which of a rank-up's two costs is paid: the first when it is set, positive and affordable, else
// the second likewise, else none. A pure check: no purchase prompt opens.
std::optional<ECurrencyType> ChooseRankUpPayment(CurrencyManager& wallet, ECurrencyType first,
                                                 int32_t firstCost, ECurrencyType second, int32_t secondCost);

// The device mark behind a skill-equip badge: 0 before the first skin unlock, 1 after it (the badge
// lit), 2 once the skill slots were opened. Moves the mark from `from` to `to` and answers whether it
// moved; a device that cannot store it leaves it (the badge is a convenience).
bool AdvanceFirstUnlockMark(const std::string& key, int32_t from, int32_t to);
inline constexpr int32_t kNoSkinYet = 0, kFirstSkinUnlocked = 1, kSkillSlotsSeen = 2;

// The toasts of a skin unlock: the skin's name on success, the lack of currency otherwise.
void ShowUnlockedToast(const std::string& skinName);
void ShowUnaffordableToast();

// An in-screen panel grows from nothing in 0.3 s with a slight overshoot, on real time.
void PlayPanelShow(engine::Node* panel);

// An in-screen panel shrinks away in 0.2 s on real time, then `onHidden` runs while `owner` lives.
engine::Tween* PlayPanelHide(engine::Node* panel);
template <typename Owner, typename Fn>
void PlayPanelHide(engine::Node* panel, Owner* owner, Fn&& onHidden) {
    if (engine::Tween* hide = PlayPanelHide(panel))
        hide->OnComplete(owner, std::forward<Fn>(onHidden));
    else
        onHidden();
}

// Destroys the cells of a skin list and makes one per row from the template under the container,
// named `nameOf(row)`; `init(cell, row, index)` sets each cell up. Rows without a cell component are
// skipped.
template <typename Cell, typename Row, typename NameOf, typename Init>
void RebuildCells(std::vector<engine::Ref<Cell>>& cells, engine::Node* container, engine::Node* cellTemplate,
                  const std::vector<const Row*>& rows, NameOf nameOf, Init init) {
    for (auto& cell : cells)
        if (cell) cell->GetNode()->DestroyImmediate();
    cells.clear();
    if (!container || !cellTemplate) return;
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Node* node = cellTemplate->Clone(container);
        node->SetName(nameOf(*rows[i]));
        node->SetActive(true);
        auto* cell = node->GetComponent<Cell>();
        if (!cell) continue;
        init(*cell, rows[i], static_cast<int32_t>(i));
        cells.emplace_back(cell);
    }
}

}  // namespace skin_panel
}  // namespace cb
