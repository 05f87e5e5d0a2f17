/*
 * Collects the data for a new guild, checks it on the device and sends the request. Opened resets
 * the form on each opening and binds its handlers, which Closed removes. Typing refreshes the
 * message about the name through NameProblem, and the press runs the same check on the trimmed
 * name before it looks at the text sizes and the gems. The chosen flag is kept in
 * _selectedIconIndex, which the choice popup's callback writes and CreateAsync sends.
 */
#include "modes/guild/ui/guild_create_popup.h"

#include <regex>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_text.h"
#include "engine/values/utf16.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/ui/guild_icon.h"
#include "modes/guild/ui/guild_icon_choice_popup.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(GuildCreatePopup);

namespace {

// The pattern is built once, on first use, since the name is checked again on each edit. It admits
// ASCII letters and digits, so spaces, punctuation and accented letters fail.
const std::regex& NameRegex() {
    static const std::regex pattern("^[A-Za-z0-9]+$", std::regex::optimize);
    return pattern;
}

std::string TrimmedText(const engine::Ref<engine::TextInput>& input) {
    return input ? GuildUtils::TrimWhitespace(input->text) : std::string();
}

std::string TextOf(const engine::Ref<engine::TextInput>& input) {
    return input ? input->text : std::string();
}

}  // namespace

void GuildCreatePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

std::string GuildCreatePopup::NameProblem(const std::string& name) {
    if (name.empty()) return "guild_name_empty";
    // The length is counted in UTF-16 units, not in the bytes of the string: an accented letter
    // such as é counts as 1, an emoji outside the basic plane as 2. Length is judged before
    // format, so a name that breaks both rules reports its length.
    const auto length = static_cast<int64_t>(engine::Utf16Length(name));
    if (length < ClanConstDataParser::GuildNameMinLen() || length > ClanConstDataParser::GuildNameMaxLen())
        return "guild_name_length";
    if (!std::regex_match(name, NameRegex())) return "guild_name_format";
    return "";
}

bool GuildCreatePopup::IsNameValid(const std::string& name, std::string& reasonKey) {
    // The key is written in both cases, so a valid name also clears what the caller had there.
    reasonKey = NameProblem(name);
    return reasonKey.empty();
}

// Gives the index stored in the catalog's first row, not its position. A missing manager, an empty
// catalog or a null row gives 0.
int32_t GuildCreatePopup::DefaultIconIndex() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild || !guild->FlagCatalog() || guild->FlagCatalog()->All().empty()) return 0;
    const auto* first = guild->FlagCatalog()->All().front();
    return first ? first->index : 0;
}

void GuildCreatePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The flag is set before the preview is drawn from it, and a choice left from an earlier
    // opening is dropped.
    _selectedIconIndex = DefaultIconIndex();
    RefreshIconPreview();
    // The old listeners are removed before the text is emptied and the new one is connected, so
    // reopening does not stack handlers.
    for (const auto* input : {&_nameInput, &_introInput, &_noticeInput}) {
        if (!*input) continue;
        (*input)->onValueChanged.Clear();
        (*input)->SetText("", false);
        (*input)->onValueChanged.Connect(this, [this](const std::string&) { RefreshValidation(); });
    }
    if (_nameInput) _nameInput->characterLimit = ClanConstDataParser::GuildNameMaxLen();
    if (_joinTypeToggle) {
        _joinTypeToggle->SetIsOn(true, false);
        _joinTypeToggle->onValueChanged.Clear();
    }
    GuildUtils::BindButton(_createButton, [this] { OnCreateClicked(); });
    GuildUtils::BindButton(_closeButton, [this] { Close(); });
    GuildUtils::BindButton(_backGroundCloseButton, [this] { Close(); });
    if (_costText) _costText->SetText(std::to_string(ClanConstDataParser::CreateGemCost()));
    // The name is empty at this point, so its message shows from the start.
    RefreshValidation();
}

void GuildCreatePopup::Closed(const UIParams& params) {
    // The handlers hold a pointer to this popup, so they are taken off the widgets when it closes.
    for (const auto* input : {&_nameInput, &_introInput, &_noticeInput})
        if (*input) (*input)->onValueChanged.Clear();
    for (const auto* button : {&_createButton, &_closeButton, &_backGroundCloseButton})
        GuildUtils::BindButton(*button, nullptr);
    if (_joinTypeToggle) _joinTypeToggle->onValueChanged.Clear();
    UIBase::Closed(params);
}

void GuildCreatePopup::RefreshIconPreview() {
    // The click handler is handed over with each redraw, so the slot still opens the choice after
    // a new flag is bound.
    if (_guildIcon) _guildIcon->Bind(_selectedIconIndex, false, [this](int32_t) { OnIconSlotClicked(); });
}

// The name as typed, untrimmed: a trailing space shows as a fault here, though the press trims it.
void GuildCreatePopup::RefreshValidation() {
    if (!_nameValidationText) return;
    const std::string reason = NameProblem(TextOf(_nameInput));
    _nameValidationText->SetText(reason.empty() ? std::string() : UIText::Get(reason));
}

void GuildCreatePopup::OnIconSlotClicked() {
    auto ui = UIManager::Find();
    if (!ui) return;
    GuildIconChoicePopup::ConfirmCallback chosen = [this](int32_t index) {
        _selectedIconIndex = index;
        RefreshIconPreview();
    };
    ui->Show<GuildIconChoicePopup>({chosen, _selectedIconIndex, EGuildIconChoiceMode::Create});
}

EGuildJoinType GuildCreatePopup::GetSelectedJoinType() const {
    // A missing toggle counts as on, which gives FREE.
    return _joinTypeToggle && !_joinTypeToggle->isOn ? EGuildJoinType::APPROVAL : EGuildJoinType::FREE;
}

void GuildCreatePopup::OnCreateClicked() { CreateAsync().Forget(); }

engine::Task<> GuildCreatePopup::CreateAsync() {
    // The name is trimmed, while the introduction and the notice are sent as typed.
    const std::string name = TrimmedText(_nameInput);
    const std::string intro = TextOf(_introInput);
    const std::string notice = TextOf(_noticeInput);
    if (std::string reason = NameProblem(name); !reason.empty()) {
        GuildUtils::Toast(reason);
        co_return;
    }
    // These two texts are limited in bytes, unlike the name, so the same number of characters may
    // or may not fit depending on the script.
    if (!TextByteValidator::IsWithinBytes(intro, ClanConstDataParser::IntroMaxByte())) {
        GuildUtils::Toast("GUILD_INVALID_INTRO");
        co_return;
    }
    if (!TextByteValidator::IsWithinBytes(notice, ClanConstDataParser::NoticeMaxByte())) {
        GuildUtils::Toast("GUILD_INVALID_NOTICE");
        co_return;
    }
    const int32_t cost = ClanConstDataParser::CreateGemCost();
    auto wallet = Managers::Find<CurrencyManager>();
    // This is an early check on the device: without a wallet the request still goes out and the
    // server decides. When the gems fall short, the method ends with no toast of its own.
    if (wallet && !wallet->CanAfford(ECurrencyType::Gem, cost, true)) co_return;
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    auto reply =
        co_await guild->CreateGuildAsync(name, intro, notice, _selectedIconIndex, GetSelectedJoinType());
    // A refusal leaves the popup open with its text, so the player can correct it and press again.
    if (!reply || reply->hasError) {
        GuildUtils::ShowErrorToast(reply);
        co_return;
    }
    // The server took the price from its copy of the wallet; the guild service shows what it answered.
    Close();
}

void GuildCreatePopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildCreatePopup>();
}

}  // namespace cb
