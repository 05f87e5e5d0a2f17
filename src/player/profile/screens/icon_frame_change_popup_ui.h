// The stand-alone icon and frame change: one tab bar over one list in the table's order, the
// status of the selected entry and an equip button. Closing it reopens an open profile afresh.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ContentGate;
class PlayerDataManager;
class ProfileIconFrameItemUI;

class IconFrameChangePopupUI : public UIBase {
public:
    engine::Ref<engine::Button> iconTabButton;
    engine::Ref<engine::Button> frameTabButton;
    engine::Ref<engine::Node> tabIndicatorImage;
    engine::Ref<engine::Node> contentParent;
    std::string entryTemplate = "ProfileIconFrameItem";
    engine::Ref<engine::Button> equipButton;
    engine::Ref<engine::UiText> statusText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> backgroundButton;
    engine::Ref<engine::Node> contentRoot;
    FIELDS(iconTabButton, frameTabButton, tabIndicatorImage, contentParent, entryTemplate, equipButton,
           statusText, closeButton, backgroundButton, contentRoot)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

protected:
    void OnCreate() override;

private:
    void TabVisuals();
    void ChangeTab(bool iconMode);
    engine::Task<> ListRefreshAsync();
    void OnEntryTapped(ProfileIconFrameItemUI* item);
    void OnEquip();
    void Close();
    void DestroyEntries();

    engine::Ref<PlayerDataManager> _playerDataManager;
    // The content gate, asked anew on each use (a pointer is for one call).
    static ContentGate* Gate();
    bool _isIconMode = true;
    engine::Ref<ProfileIconFrameItemUI> _selectedItem;
    std::vector<engine::Ref<ProfileIconFrameItemUI>> _itemList;
    int _refresh = 0;  // a newer refresh makes an older one stop creating
};

}  // namespace cb
