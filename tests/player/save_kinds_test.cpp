/*
 * Checks the rules that turn save kinds into server keys and back, and stored JSON into typed
 * records and back. Nothing here needs a server or a running frame loop: the tests call the
 * conversion functions directly. Keys and JSON texts are compared literally because stored
 * documents depend on them, so a renamed field or kind shows up as a failure here.
 */
#include <gtest/gtest.h>

#include "engine/records/json.h"
#include "engine/records/record_json.h"
#include "player/currency/currency_type.h"
#include "player/profile/player_save_data.h"
#include "player/save/progress_records.h"
#include "player/save/save_kinds.h"
#include "support/unregistered_save_kind.h"

namespace cb {
namespace {

using engine::Json;

// The 66 kinds are numbered so that 66 is the first value outside the enum; such values get their
// plain number as key. Adding a kind changes the count and must be followed here. RankingProfile
// is left out of the round trip because its key deliberately finds no kind, as the next test pins.
TEST(SaveKinds, KeysAreLowerCasedNamesAndReadBack) {
    EXPECT_EQ(engine::EnumCount<ESaveDataType>(), 66u);
    EXPECT_EQ(GetSaveKey(ESaveDataType::TimeLimitedShop), "timelimitedshop");
    EXPECT_EQ(GetSaveKey(ESaveDataType::LuckyRoll2), "luckyroll2");
    EXPECT_EQ(GetSaveKey(ESaveDataType::IAPHistory), "iaphistory");
    EXPECT_EQ(GetSaveKey(ESaveDataType(66)), "66");
    EXPECT_EQ(GetSaveKey(ESaveDataType(-1)), "-1");
    for (ESaveDataType kind : engine::EnumValues<ESaveDataType>()) {
        if (kind == ESaveDataType::RankingProfile) continue;
        EXPECT_EQ(GetDataTypeFromSaveKey(GetSaveKey(kind)), kind) << GetSaveKey(kind);
    }
}

TEST(SaveKinds, AKeyFindsItsKindWithItsTableMarksTakenOutAndInItsOwnCaseAlone) {
    // An empty optional means that the key names no kind. The mark _TABLE is taken out wherever it
    // stands and as often as it occurs, so pla_TABLEyer becomes player, but lower-case _table
    // stays and spoils the match.
    struct Case {
        const char* key;
        std::optional<ESaveDataType> kind;
    } cases[] = {
        {"player", ESaveDataType::Player},
        {"player_TABLE", ESaveDataType::Player},
        {"player_TABLE_TABLE", ESaveDataType::Player},
        {"pla_TABLEyer", ESaveDataType::Player},
        {"Player", std::nullopt},
        {"player_table", std::nullopt},
        {"rankingprofile", std::nullopt},
        // Restored, so their progress and purchase limits survive a restart.
        {"golddungeon", ESaveDataType::GoldDungeon},
        {"revivalpackage", ESaveDataType::RevivalPackage},
        {"relicgacha", ESaveDataType::RelicGacha},
        {"racetower", ESaveDataType::RaceTower},
        {"vanguard", ESaveDataType::Vanguard},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(GetDataTypeFromSaveKey(c.key), c.kind) << c.key;
}

TEST(SaveKinds, TypedLoadKinds) {
    // Vanguard and RaceTower are found by their keys in the test above and are still not typed
    // load kinds, so the two questions have separate answers. Values outside the enum, here 66 and
    // -3, are answered with false as well.
    for (ESaveDataType kind : {ESaveDataType::Ark, ESaveDataType::Vanguard, ESaveDataType::EnchantPackage,
                               ESaveDataType::ReturnEvent, ESaveDataType::RaceTower,
                               ESaveDataType::ContentsContinue, ESaveDataType(66), ESaveDataType(-3)})
        EXPECT_FALSE(IsTypedLoadKind(kind)) << GetSaveKey(kind);
    for (ESaveDataType kind :
         {ESaveDataType::Player, ESaveDataType::GoldDungeon, ESaveDataType::RevivalPackage})
        EXPECT_TRUE(IsTypedLoadKind(kind)) << GetSaveKey(kind);
}

TEST(SaveKinds, DecodingKeepsDefaultsAndRefusesWrongTypes) {
    // The document names only clearedStages, so both selections must keep the defaults of the
    // record, 2001 and 3001.
    auto progress =
        DeserializeDataByType(ESaveDataType::Progress, Json::Parse(R"({"clearedStages":["2001"]})"))
            .As<ProgressSaveDataType>();
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->lastSelectedNormalStageID, 2001);
    EXPECT_EQ(progress->lastSelectedEliteStageID, 3001);
    EXPECT_EQ(progress->clearedStages, std::vector<std::string>{"2001"});

    // A field of the wrong type, like a kind outside the enum, gives an empty record instead of an
    // exception, so a caller has to test the result before using it.
    EXPECT_FALSE(DeserializeDataByType(ESaveDataType::Player, Json::Parse(R"({"level":"high"})")));
    EXPECT_FALSE(DeserializeDataByType(ESaveDataType(70), Json::MakeObject()));

    // The record decodes to its own type but has no place for count, so the value 4 is gone when
    // it is written again.
    auto pity = DeserializeDataByType(ESaveDataType::LuckyCardPity, Json::Parse(R"({"count":4})"));
    ASSERT_TRUE(pity.As<LuckyCardPitySaveDataType>());
    EXPECT_EQ(pity.Dump(), "{}");
}

TEST(SaveKinds, UnregisteredKindKeepsItsDocumentAsItStands) {
    const std::vector<ESaveDataType> unregistered = testing::KindsNoFeatureRegisters();
    if (unregistered.empty()) GTEST_SKIP() << "every saved kind has its feature's record";
    // Without a registered record type the JSON itself is the record. The texts are compared
    // whole, so nested objects and the order of the fields must come through too.
    auto doc = DeserializeDataByType(unregistered.front(), Json::Parse(R"({"tickets":3,"best":{"6001":2}})"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc.Dump(), R"({"tickets":3,"best":{"6001":2}})");
}

// The play times travel inside a record with a records field rather than as a bare array. Both
// entries are checked crosswise, one by stage and one by time, so order and values are covered.
TEST(SaveKinds, PlayTimesSurviveAsAWrappedList) {
    StagePlayTimeRecordList list;
    list.records.push_back({2003, 41.5f});
    list.records.push_back({2004, 12.0f});
    auto back = DeserializeDataByType(ESaveDataType::StagePlayTimeRecord, engine::ToJson(list))
                    .As<StagePlayTimeRecordList>();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->records.size(), 2u);
    EXPECT_EQ(back->records[1].stageID, 2004);
    EXPECT_FLOAT_EQ(back->records[0].playTime, 41.5f);
}

TEST(SaveRecords, PackedDatesStayExactAndFramesExpireAtTheirTime) {
    engine::DateTime at = engine::DateTime::Make(2025, 9, 22, 10, 30);
    TimedProfileFrameSaveData frame;
    frame.expirationTime = PackDate(at);
    // Above 2 to the power of 53 a double can no longer hold every integer. A date of this size
    // that passed through a double on its way could lose its lowest bits, which the exact
    // comparison below would catch.
    EXPECT_GT(frame.expirationTime, int64_t{1} << 53);
    auto back = engine::ReadJsonText<TimedProfileFrameSaveData>(engine::WriteJsonText(frame));
    EXPECT_EQ(back.expirationTime, frame.expirationTime);
    // The expiry moment itself already counts as expired; one tick earlier does not.
    EXPECT_TRUE(frame.IsExpired(at));
    EXPECT_FALSE(frame.IsExpired(engine::DateTime(at.Ticks() - 1, at.Kind())));
}

TEST(SaveRecords, LevelUpAndFreeRewardForms) {
    LevelUpRecord record(3, 4, 500, 0);
    record.levelUpTime = engine::DateTime::Make(2025, 1, 2);
    LevelUpRecord back = LevelUpRecordSaveData(record).ToLevelUpRecord();
    EXPECT_EQ(back.toLevel, 4);
    EXPECT_EQ(back.levelUpTime, record.levelUpTime);
    // The record grants 500 gold and 0 gems. An amount of zero gets no entry, so only gold is
    // listed.
    auto rewards = back.GetRewardsAsDictionary();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards.begin()->first, ECurrencyType::Gold);

    // Not every reward id has a text form; one without it gives an empty string.
    EXPECT_EQ(FreeRewardItemState(EFreeRewardId::ShopTimeDailyFreeGem2).id, "");
    EXPECT_EQ(FreeRewardItemState(EFreeRewardId::FirstPurchaseBenefit).id, "first_purchase_benefit");
    EXPECT_EQ(engine::WriteJsonText(SystemSaveDataType{}),
              R"({"statistics":{},"isPushNotificationEnabled":true})");
}

}  // namespace
}  // namespace cb
