#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/managers/managers.h"
#include "core/text/keyword_manager.h"
#include "core/text/localization_library.h"
#include "core/text/localization_manager.h"
#include "core_fixture.h"
#include "engine/device/key_value_store.h"

namespace cb {
namespace {

using LocalizationTest = testing::CoreTest;

// The first lookup of a run loads the texts and answers with its text: the first text on the
// screen is never its key.
TEST_F(LocalizationTest, TheFirstLookupLoadsTheTextsAndALookupNeverFallsBack) {
    LocalizationLibrary::Instance().SelectLocale("en");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("network_retry"), "Retry");
    LocalizationLibrary::Instance().GetTable("LocalizationTables", "ko")->Set("only_korean", "한국어");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("only_korean"), "only_korean");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("NoSuchTable", "network_retry"), "network_retry");
    LocalizationLibrary::Instance().GetTable("LocalizationTables", "en")->Set("blank", "");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("blank"), "");
}

// A key that no loaded text stands for would reach the screen as it is: the listener hears of it,
// but not of a caller's question whether a text exists.
TEST_F(LocalizationTest, AMissingTextIsReportedOnceTheTextsAreLoadedAndAQuestionIsNot) {
    std::vector<std::string> missing;
    LocalizationManager::SetMissingTextListener([&](std::string_view key) { missing.emplace_back(key); });
    LoadTexts();
    EXPECT_EQ(LocalizationManager::GetLocalizedText("network_retry"), "Retry");
    EXPECT_EQ(LocalizationManager::FindLocalizedText("no_such_text"), std::nullopt);
    EXPECT_EQ(LocalizationManager::FindLocalizedText("network_retry"), "Retry");
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(LocalizationManager::GetLocalizedText("no_such_text"), "no_such_text");
    EXPECT_EQ(LocalizationManager::GetLocalizedTextFormat("no_such_format", 1), "no_such_format");
    EXPECT_EQ(missing, (std::vector<std::string>{"no_such_text", "no_such_format"}));
    LocalizationManager::SetMissingTextListener({});
}

// The root restores the language chosen last, once the texts are loaded; a stored code that names
// no locale leaves the library's own choice.
TEST_F(LocalizationTest, TheRootRestoresTheStoredLanguage) {
    std::vector<ManagerDefinition> none;
    device_->Settings().SetString("SelectedLocale", "ja");
    Managers::UseDefinitionsForNextRoot(&none);
    engine::Node::Create("Managers")->AddComponent<Managers>();
    Frames(2);
    EXPECT_EQ(LocalizationLibrary::Instance().SelectedLocale(), "ja");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("network_retry"), "再試行");
}

TEST_F(LocalizationTest, AStoredCodeOfNoLocaleChangesNothing) {
    std::vector<ManagerDefinition> none;
    Frames(1);
    const std::string before = LocalizationLibrary::Instance().SelectedLocale();
    device_->Settings().SetString("SelectedLocale", "fr");
    Managers::UseDefinitionsForNextRoot(&none);
    engine::Node::Create("Managers")->AddComponent<Managers>();
    Frames(2);
    EXPECT_EQ(LocalizationLibrary::Instance().SelectedLocale(), before);
}

TEST_F(LocalizationTest, FormattingRewritesNamedPlaceholdersAndFailsToTheKey) {
    LoadTexts();
    auto* table = LocalizationLibrary::Instance().GetTable("LocalizationTables", "en");
    table->Set("ratio", "{arg2}/{arg1}");
    table->Set("eighth", "{arg8}");
    table->Set("braces", "{{{0:F1}}}");
    EXPECT_EQ(LocalizationManager::GetLocalizedTextFormat("ratio", 3, 10), "10/3");
    EXPECT_EQ(LocalizationManager::GetLocalizedTextFormat("eighth", 1), "eighth");
    EXPECT_EQ(LocalizationManager::GetLocalizedTextFormat("braces", 2.25f), "{2.3}");
    EXPECT_EQ(LocalizationManager::GetLocalizedTextFormat("time_ago_seconds"), "{0}s ago");
    EXPECT_EQ(LocalizationManager::GetLocalizedTextFormat("time_ago_hours_minutes", 1),
              "time_ago_hours_minutes");
}

// A Korean text leaves both forms of a particle after a placeholder; the filled text keeps the one
// its word takes, and a text in another language is left as it is.
TEST_F(LocalizationTest, AFilledKoreanTextTakesTheParticleOfItsWord) {
    LoadTexts("ko");
    EXPECT_EQ(LocalizationManager::GetLocalizedTextFormat("vanguard_unlock_confirm_desc", 300),
              "결투석 300으로 해금할까요?");
    EXPECT_EQ(LocalizationManager::GetLocalizedTextFormat("vanguard_unlock_confirm_desc", 1),
              "결투석 1로 해금할까요?");
    LocalizationLibrary::Instance().SelectLocale("en");
    EXPECT_EQ(LocalizationManager::GetLocalizedTextFormat("vanguard_unlock_confirm_desc", 300),
              "Unlock for 300 Duel Stones?");
}

TEST(LocaleCodeTest, CountryCodesNormalise) {
    EXPECT_EQ(LocalizationManager::NormalizeLocaleCode(" JP "), "ja");
    EXPECT_EQ(LocalizationManager::NormalizeLocaleCode("HK"), "zh-TW");
    EXPECT_EQ(LocalizationManager::NormalizeLocaleCode("kr"), "ko");
    EXPECT_EQ(LocalizationManager::NormalizeLocaleCode("gb"), "en");
    EXPECT_EQ(LocalizationManager::NormalizeLocaleCode("fr"), std::nullopt);
    EXPECT_EQ(LocalizationManager::NormalizeLocaleCode("  "), std::nullopt);
    EXPECT_EQ(LanguageCodeForSystemLanguage("zh_CN.UTF-8"), "en");
    EXPECT_EQ(LanguageCodeForSystemLanguage("zh_TW"), "zh-TW");
    EXPECT_EQ(LanguageCodeForSystemLanguage("ko_KR.UTF-8"), "ko");
}

TEST_F(LocalizationTest, TheFirstLoginPicksTheLocaleAndAStoredChoiceWins) {
    LoadTexts();
    LocalizationManager::SetLocaleFromServerCountryAsync("JP").Forget();
    Frames(1);
    EXPECT_EQ(LocalizationLibrary::Instance().SelectedLocale(), "ja");
    EXPECT_EQ(device_->Settings().GetString("SelectedLocale"), "ja");
    EXPECT_TRUE(LocalizationManager::IsLocaleFinalized());
    LocalizationManager::SetLocaleFromServerCountryAsync("KR").Forget();
    Frames(1);
    EXPECT_EQ(LocalizationLibrary::Instance().SelectedLocale(), "ja");
    EXPECT_EQ(device_->Settings().GetString("SelectedLocale"), "ja");
}

TEST_F(LocalizationTest, ServerTextsOverwriteTheSelectedTableWithEnglishStandingIn) {
    LoadTexts("ko");
    device_->Settings().SetString("SelectedLocale", "ko");
    LocalizationManager::LoadServerLocalizationData(
        "\xEF\xBB\xBF{\"en\":{\"network_retry\":\"Again\",\"fresh\":7}}");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("network_retry"), "Again");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("fresh"), "7");
    LocalizationManager::LoadServerLocalizationData("{\"ko\":{\"network_retry\":\"재시도\"}}");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("network_retry"), "재시도");
    LocalizationManager::LoadServerLocalizationData("{\"ja\":{\"network_retry\":\"x\"}}");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("network_retry"), "재시도");
}

TEST_F(LocalizationTest, EveryPackedKeyHasAllFourLanguages) {
    LoadTexts();
    for (std::string_view locale : kGameLanguages) {
        LocalizationLibrary::Instance().SelectLocale(locale);
        for (std::string_view key : {"network_error_message", "title_loading_ready", "maintenance_message",
                                     "unit_name_11", "grade_7", "stage_luck_rank8", "keyword_stun_desc"})
            EXPECT_NE(LocalizationManager::GetLocalizedText(key), key) << locale << " " << key;
    }
    LocalizationLibrary::Instance().SelectLocale("ko");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("maintenance_message"),
              "서버 점검 중입니다. 잠시 후 다시 시도해주세요.");
}

// Texts that speak of a unit call it by the name the units screen shows: a player told to take a
// unit, or shown a bonus to it, looks for that name. A name of two words may mark, with a zero-width
// space, where its line may break; the mark shows nothing, so it is read past.
TEST_F(LocalizationTest, TextsAboutAUnitUseTheUnitsOwnName) {
    auto shown = [](std::string_view key) {
        std::string text = LocalizationManager::GetLocalizedText(key);
        constexpr std::string_view kZeroWidthSpace = "\u200b";
        for (size_t at = text.find(kZeroWidthSpace); at != std::string::npos;
             at = text.find(kZeroWidthSpace, at))
            text.erase(at, kZeroWidthSpace.size());
        return text;
    };
    LoadTexts();
    std::vector<std::pair<std::string, std::string>> mentions = {
        {"unit_name_turret", "tutorial_first_card_turret_pick"}};
    for (std::string_view unit : {"marauder", "drfrost", "turret", "vessel", "dragoon", "carrier", "archon",
                                  "templer", "ninja", "thor", "airman"}) {
        const std::string name = "unit_name_" + std::string(unit);
        mentions.emplace_back(name, "equipment_stat_" + std::string(unit));  // an equipment bonus line
        mentions.emplace_back(name, "attack_" + std::string(unit));          // the attack overview
    }
    for (std::string_view locale : kGameLanguages) {
        LocalizationLibrary::Instance().SelectLocale(locale);
        for (const auto& [unit, text] : mentions)
            EXPECT_NE(shown(text).find(shown(unit)), std::string::npos) << locale << " " << text;
    }
}

TEST_F(LocalizationTest, KeywordsLoadAndALaterRowWins) {
    KeywordManager* keywords = engine::Node::Create("k")->AddComponent<KeywordManager>();
    keywords->LoadKeywordData();
    ASSERT_NE(keywords->TryGetKeyword("freeze"), nullptr);
    EXPECT_EQ(keywords->TryGetKeyword("freeze")->displayName, "keyword_freeze_name");
    keywords->LoadKeywordRows(
        R"({"datas":[{"keyword":"freeze","displayName":"a"},{"keyword":"freeze","displayName":"b"},{"keyword":""}]})");
    EXPECT_EQ(keywords->TryGetKeyword("freeze")->displayName, "b");
    EXPECT_EQ(keywords->TryGetKeyword("Freeze"), nullptr);
}

}  // namespace
}  // namespace cb
