/*
 * Opens a notice through the UI manager from two text keys, writes their texts on the screen and
 * hides it again after holdSeconds. Show packs the keys as parameters 0 and 1, and Opened reads
 * them back in that order. ShowCrawlersOnce takes the same path behind a flag in the device
 * settings.
 */
#include "battle/units/screens/rules_notice_ui.h"

#include "battle/cardscreens/card_selection_ui.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(RulesNoticeUI, "_face", "_titleText", "_rulesText");

namespace {
// The device remembers that the crawlers were named, as it remembers the first drag.
constexpr const char* kCrawlersToldKey = "crawlers_rules_told";
}  // namespace

void RulesNoticeUI::Show(std::string_view titleKey, std::string_view textKey) {
    if (auto ui = UIManager::Find())
        ui->Show<RulesNoticeUI>(UIParams{std::string(titleKey), std::string(textKey)});
}

void RulesNoticeUI::ShowCrawlersOnce() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // Without a settings store nothing is shown, since the showing could not be recorded.
    if (!settings || settings->GetInt(kCrawlersToldKey, 0) == 1) return;
    settings->SetInt(kCrawlersToldKey, 1);
    settings->Flush();
    Show(kCrawlersTitle, kCrawlersText);
}

void RulesNoticeUI::Update() {
    auto ui = UIManager::Find();
    // Only the alpha changes, so the screen stays open and its wait in OpenedAsync stays in force.
    if (_face && ui) _face->alpha = ui->IsOpened<CardSelectionUI>() ? 0 : 1;
}

void RulesNoticeUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::UI;
    uiOptions.isDestroyOnHide = true;
}

void RulesNoticeUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const std::string* title = params.Get<std::string>(0);
    const std::string* text = params.Get<std::string>(1);
    // A missing parameter falls back to the centre rules' key.
    if (_titleText) _titleText->SetText(UIText::Get(title ? *title : std::string(kCenterTitle)));
    if (_rulesText) _rulesText->SetText(UIText::Get(text ? *text : std::string(kCenterText)));
}

// Game time: a card offer or the pause holds it with the battle.
engine::Task<> RulesNoticeUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    // Behind the battle's own screens of its layer.
    GetNode()->SetAsFirstSibling();
    co_await engine::Delay(holdSeconds, DestroyToken());
    if (!IsOpenAndActive()) co_return;
    // Another notice may have taken this one's place during the wait; the identity check keeps
    // this one from closing it.
    if (auto ui = UIManager::Find(); ui && ui->OpenScreen(typeid(*this)) == this) ui->Hide(this);
}

}  // namespace cb
