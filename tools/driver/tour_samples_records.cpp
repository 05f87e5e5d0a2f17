// Tour samples of the screens that show one record: a mail, a notice, the current guide quest, a
// profile frame, a unit's cards, the minions' totals; each opened as its caller in the game opens
// it, with the game's own texts and the running player's state.
#include "battle/flow/battle_types.h"
#include "boot/screens/language_selection_popup_ui.h"
#include "boot/screens/mail_detail_popup_ui.h"
#include "core/data/shared_enums.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "driver/tour_samples.h"
#include "engine/records/record_json.h"
#include "engine/values/composite_format.h"
#include "engine/values/date_time.h"
#include "lobby/screens/level_up_and_unlock_popup_ui.h"
#include "localserver/families/crew_texts.h"
#include "localserver/local_endpoints.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/screens/minion_result_payload.h"
#include "meta/quests/guide_quest_manager.h"
#include "meta/skins/ui/skin_effect_overview_popup.h"
#include "server/services/mail_records.h"
#include "ui/popups/info/all_stat_popup.h"

namespace driver {

namespace {

using cb::LocalizationManager;

constexpr int kMailDays = 30;
constexpr int32_t kFirstFrame = 0;

// A text of the local server's crew in the language the game signs in with.
const cb::local::CrewText& InGameLanguage(std::span<const cb::local::CrewText> texts) {
    return cb::local::CrewTextIn(texts, LocalizationManager::GetCurrentLanguageCultureCode());
}

// The local server's welcome mail, as the settings' mail tab opens it.
cb::UIParams Mail() {
    auto mail = std::make_shared<cb::MailData>();
    const cb::local::CrewText& text = InGameLanguage(cb::local::WelcomeMailTexts());
    mail->post_title = text.title;
    mail->post_content = text.content;
    mail->reward_items = engine::ReadJsonText<std::vector<cb::RewardItem>>(cb::local::kWelcomeMailItems);
    const engine::DateTime now = engine::DateTime::SystemUtcNow();
    mail->start_time = cb::local::IsoText(now);
    mail->expired_time = cb::local::IsoText(now + engine::TimeSpan::FromDays(kMailDays));
    return cb::UIParams{mail, cb::MailDetailPopupUI::MailListUpdate{}};
}

// The local server's standing notice, as the settings' notice tab opens it.
cb::UIParams Notice() {
    auto notice = std::make_shared<cb::NoticeData>();
    notice->notice_type = "notice";
    const cb::local::CrewText& text = InGameLanguage(cb::local::StandingNoticeTexts());
    notice->title = text.title;
    notice->content = text.content;
    notice->start_date = notice->createdAt = notice->updatedAt = notice->register_kr_time =
        std::string(cb::local::kStandingNoticeStart);
    notice->end_date = std::string(cb::local::kStandingNoticeEnd);
    return cb::UIParams{notice};
}

// The guide quest's detail, as its claim opens it while the quest is not done yet.
cb::UIParams GuideQuest() {
    auto quests = cb::Managers::Find<cb::GuideQuestManager>();
    const cb::GuideQuestDataSO* quest = quests ? quests->CurrentActiveQuest() : nullptr;
    if (!quest) return {};
    return cb::UIParams{quest, quests.Get()};
}

// The minion screen's totals, as its detail button opens them.
cb::UIParams MinionTotals() {
    cb::AllStatPopup::Stats rows;
    if (auto minions = cb::Managers::Find<cb::MinionManager>()) {
        rows.emplace_back(LocalizationManager::GetLocalizedText("elite_boss_damage_bonus"),
                          engine::Compose("+{0:F0}%", minions->GetTotalUnitDamageBonusPercent()));
        rows.emplace_back(LocalizationManager::GetLocalizedText("minion_passive_atk"),
                          engine::Compose("+{0}", minions->GetTotalPassiveAtk()));
    }
    return cb::UIParams{rows, LocalizationManager::GetLocalizedText("minion_profile_attack_power")};
}

// A first minion's level-up from 1 to 2, as the upgrade screen reports it after the purchase.
cb::UIParams MinionLevelUp() {
    auto minions = cb::Managers::Find<cb::MinionManager>();
    if (!minions) return {};
    const cb::MinionUpgradeDataSO* before = minions->GetUpgradeData(1);
    const cb::MinionUpgradeDataSO* after = minions->GetUpgradeData(2);
    for (const cb::MinionDataSO* row : minions->GetAllMinionData()) {
        if (!row || !before || !after) continue;
        cb::MinionResultPayload payload;
        payload.IsLevelUp = true;
        payload.MinionId = row->id;
        payload.LevelBefore = 1;
        payload.LevelAfter = 2;
        cb::MinionStatRows attack;
        attack[LocalizationManager::GetLocalizedText("ui_attack")] = {engine::Compose("+{0}", before->atkInc),
                                                                      engine::Compose("+{0}", after->atkInc)};
        payload.StatGroups.push_back({"minion_passive_atk", attack});
        return cb::UIParams{payload};
    }
    return {};
}

// The lobby's greeting of a unit the player's level has just unlocked.
void GreetUnit(cb::UIBase& screen) {
    if (auto* popup = dynamic_cast<cb::LevelUpAndUnlockPopupUI*>(&screen))
        popup->ShowUnitUnlock({cb::EUnitType::Turret}, {});
}

// The language list's question, for English (its confirm action is never tapped here).
cb::UIParams LanguageChange() {
    return cb::UIParams{cb::LanguageSelectionPopupUI::GetLanguageName("en"), cb::UIAction{}};
}

const TourSampleRegistration kMail("MailDetailPopupUI", &Mail);
const TourSampleRegistration kNotice("NoticeDetailPopupUI", &Notice);
const TourSampleRegistration kGuideQuest("GuideQuestDetailPopupUI", &GuideQuest);
const TourSampleRegistration kMinionTotals("AllStatPopup", &MinionTotals);
const TourSampleRegistration kLanguageChange("LanguageChangeConfirmPopupUI", &LanguageChange);
const TourSampleRegistration kMinionLevelUp("MinionResultPopup", &MinionLevelUp);
const TourSampleRegistration kUnitGreeting(
    "LevelUpAndUnlockPopupUI", [] { return cb::UIParams{}; }, &GreetUnit);
const TourSampleRegistration kFrame("FrameDescriptionPopupUI", [] { return cb::UIParams{kFirstFrame}; });
const TourSampleRegistration kUnitCards("UnitCardInfoUI", [] { return cb::UIParams{cb::EUnitType::Marine}; });
const TourSampleRegistration kSkinEffects("SkinEffectOverviewPopup",
                                          [] { return cb::UIParams{cb::ESkinEffectSource::Unit}; });
const TourSampleRegistration kTreasureBoxes("TreasureBoxListUI",
                                            [] { return cb::UIParams{cb::EStageType::Normal}; });

}  // namespace

}  // namespace driver
