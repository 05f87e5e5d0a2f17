// The shared picker of a selection box: the box's skin tokens in a list, one of which the player
// marks; the marked token goes back to the caller, which stores and grants it.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/completion_source.h"
#include "player/currency/currency_type.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/ui_base.h"

namespace engine {
// Forward declarations are enough here because this header names these types only as arguments of
// Ref.
class Button;
class Node;
class ScrollView;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// A row holds one token and its own selected flag. It reports a toggle through a callback that
// takes a bool, so it needs no knowledge of the popup class.
class SkinSelectionSimpleItemUI : public engine::Component {
public:
    // Which kind of skin a token belongs to.
    struct SkinMatch {
        // The flags start false, so a token that matches no kind can be told by all three being
        // unset.
        bool Hero = false, Weapon = false, Unit = false;
    };

    engine::Ref<engine::UiText> _label;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiImage> _itemIcon;
    engine::Ref<engine::UiImage> _itemBg;
    engine::Ref<engine::Node> _selectedMark;
    engine::Ref<engine::Button> _iconButton;
    FIELDS(_label, _button, _itemIcon, _itemBg, _selectedMark, _iconButton)

    void Setup(ECurrencyType skinCurrency, EChipRarityType rarity, std::function<void(bool)> onToggle);
    void SetSelected(bool selected);
    ECurrencyType Currency() const { return _currencyType; }
    // Static, so a token's kind can be asked for without a row.
    static SkinMatch ResolveSkinMatch(ECurrencyType token);

private:
    void HandleClick();
    void HandleDetailClick();

    // Currency() returns None until a token is stored here.
    ECurrencyType _currencyType = ECurrencyType::None;
    bool _isSelected = false;
    // Calling an empty std::function throws std::bad_function_call, so this must be set or tested
    // before a click uses it.
    std::function<void(bool)> _onToggle;
    SkinMatch _skinMatch;
};

class SkinSelectionPopup : public UIBase {
public:
    static constexpr std::string_view kPresetKeyPrefix = "eventshop_";
    static constexpr float kNoDataToastSeconds = 0.1f;

    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _contentRoot;
    std::string _itemTemplate = "SkinSelectionSimpleItemUI";
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::Button> _cancelButton;
    engine::Ref<engine::Button> _backgroundCloseButton;
    FIELDS(_titleText, _contentRoot, _itemTemplate, _scrollRect, _confirmButton, _cancelButton,
           _backgroundCloseButton)

    // The marked token on confirm (none when nothing is marked); none on cancel or background.
    engine::Task<std::optional<ECurrencyType>> ShowAndGetSelectionAsync(
        int32_t rewardBoxId, std::optional<int32_t> selectionItemId);
    std::optional<ECurrencyType> Selected() const { return _selected; }
    // The optional gives three cases: mark, unmark, and no stated wish, which is not the same as
    // false.
    void OnClickSelect(ECurrencyType token, std::optional<bool> requested);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Closed(const UIParams& params) override;
    void TryLoadSelectionFromPrefs(std::optional<int32_t> selectionItemId);
    void BuildList();
    void RefreshSelectionVisuals();
    engine::Task<> ScrollToSelectedItemAsync();
    void Complete(std::optional<ECurrencyType> result);
    void OnConfirm();
    void OnCancel();

    // Two different keys: the box id finds the box row in ShopManager, and that row carries the
    // group id under which the entries are stored.
    int32_t _boxId = 0;
    int32_t _groupId = 0;
    // An empty optional means nothing is marked; it is distinct from the token
    // ECurrencyType::None, which IsEntryOfBox refuses.
    std::optional<ECurrencyType> _selected;
    // A map keeps one row per token, so two entries with the same currency would share a key.
    std::map<ECurrencyType, engine::Ref<SkinSelectionSimpleItemUI>> _itemLookup;
    // The outer optional says whether a source exists at all, the inner one is the answer, where
    // empty means no pick.
    engine::Fresh<std::optional<engine::CompletionSource<std::optional<ECurrencyType>>>> _tcs;
};

}  // namespace cb
