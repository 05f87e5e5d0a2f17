// The guild's readers of wire values, its conversions and its tables: names and numbers of the
// enumerations, the two currency maps, dates with zones, the gift box of a chat line, the shop's
// display values, the catalog modules' order and lookups, and the rows the game ships.
#include <gtest/gtest.h>

#include "engine/records/json.h"
#include "engine/records/record_json.h"
#include "modes/guild/guild_discount_module.h"
#include "modes/guild/guild_models.h"
#include "modes/guild/guild_quest_module.h"
#include "modes/guild/guild_shop_catalog_module.h"
#include "modes/guild/guild_tables.h"

namespace cb {
namespace {

// Each enumeration has its own fallback: FREE for the join type, MEMBER for the rank and OPEN for
// the gift status. "OPEN" is no join type, so it lands on FREE like an empty text does.
TEST(GuildEnumParserTest, NamesIgnoreCaseAndBlanksNumbersStandAndTheRestFallsBack) {
    EXPECT_EQ(GuildEnumParser::ParseJoinType(" approval "), EGuildJoinType::APPROVAL);
    EXPECT_EQ(GuildEnumParser::ParseJoinType("1"), EGuildJoinType::APPROVAL);
    // The number is compared as an int because the parser passes it through as it stands instead
    // of replacing it with the fallback.
    EXPECT_EQ(static_cast<int>(GuildEnumParser::ParseJoinType("5")), 5);
    EXPECT_EQ(GuildEnumParser::ParseJoinType("OPEN"), EGuildJoinType::FREE);
    EXPECT_EQ(GuildEnumParser::ParseJoinType(""), EGuildJoinType::FREE);
    EXPECT_EQ(GuildEnumParser::ParseMemberRank(""), EGuildMemberRank::MEMBER);
    EXPECT_EQ(GuildEnumParser::ParseMemberRank("SUB_LEADER"), EGuildMemberRank::SUB_LEADER);
    EXPECT_EQ(GuildEnumParser::ParseChatType("gift"), EGuildChatMessageType::GIFT);
    EXPECT_EQ(GuildEnumParser::ParseGiftStatus("nothing"), EGuildGiftStatus::OPEN);
}

// The same code can mean different currencies in the two maps: 1 is Gem for a gift but Gold in the
// shop. Merging the maps would therefore misprice one side. Codes 1128 and 1306 agree in both, and
// 821 is known only to the gift map.
TEST(GuildEnumParserTest, GiftCodesAndShopCodesMapOneAndTheGuildCurrenciesApart) {
    struct Case {
        int32_t code;
        ECurrencyType gift;
        ECurrencyType shop;
    };
    for (const Case& c : {Case{1, ECurrencyType::Gem, ECurrencyType::Gold},
                          Case{821, ECurrencyType::ClanGiftLegendary, ECurrencyType::None},
                          Case{1128, ECurrencyType::ClanCurrency, ECurrencyType::ClanCurrency},
                          Case{1129, ECurrencyType::ClanContribution, static_cast<ECurrencyType>(1129)},
                          Case{1306, ECurrencyType::ClanCurrency, ECurrencyType::ClanCurrency},
                          Case{999999, ECurrencyType::None, ECurrencyType::None}}) {
        EXPECT_EQ(GuildEnumParser::ResolveCurrencyType(c.code), c.gift) << c.code;
        // For 1129 the shop map hands back the bare number as an enum value, while 999999 becomes
        // None. An unmapped code is thus not treated alike in every case.
        EXPECT_EQ(GuildShopCurrencyMapper::Resolve(c.code), c.shop) << c.code;
    }
}

// A date without a zone is read as UTC, and an offset is subtracted: 21:00 at +09:00 is 12:00Z.
// The seven decimals must survive in all three spellings for the values to be equal.
TEST(GuildEnumParserTest, DatesTakeTheirZoneAndActivityLastsFifteenDays) {
    const engine::DateTime z = GuildEnumParser::ParseUtc("2026-05-01T12:00:00.1234567Z");
    EXPECT_EQ(z, GuildEnumParser::ParseUtc("2026-05-01T12:00:00.1234567"));
    EXPECT_EQ(GuildEnumParser::ParseUtc("2026-05-01T21:00:00.1234567+09:00"), z);
    // An unreadable date becomes MinValue instead of an error, and the last check below shows that
    // MinValue counts as inactive.
    EXPECT_EQ(GuildEnumParser::ParseUtc("soon"), engine::DateTime::MinValue());
    // IsActiveSince takes no current time, so the test has to start from the system clock. The
    // margins of 0.1 and 0.01 days, the smaller about 14 minutes, keep the moments that pass
    // between the two clock readings from mattering.
    const engine::DateTime now = engine::DateTime::SystemUtcNow();
    EXPECT_TRUE(GuildEnumParser::IsActiveSince(now.AddDays(-14.9)));
    // A time ahead of the clock counts as active; only the distance into the past is limited.
    EXPECT_TRUE(GuildEnumParser::IsActiveSince(now.AddDays(1)));
    EXPECT_FALSE(GuildEnumParser::IsActiveSince(now.AddDays(-15.01)));
    EXPECT_FALSE(GuildEnumParser::IsActiveSince(engine::DateTime::MinValue()));
}

TEST(GuildConvertTest, ADocumentBecomesItsModelWithItsLeaderClaimsAndBuffs) {
    // The leader is the second member, so taking the first one would give "Ann". The combat power
    // of 5,000,000,000 does not fit in 32 bits and would come out wrong if any step narrowed it.
    const GuildDoc doc =
        engine::FromJson<GuildDoc>(engine::Json::Parse(R"({"guild_idx":1001,"join_type":"APPROVAL",
        "leader_gamer_id":"b","members":[{"gamerId":"a","nick_name":"Ann","rank":"MEMBER"},
        {"gamerId":"b","nick_name":"Bo","rank":"LEADER"}],"daily_combat_power_total":5000000000})"));
    const Guild guild = GuildConvert::ToModel(doc);
    EXPECT_EQ(guild.JoinType, EGuildJoinType::APPROVAL);
    ASSERT_EQ(guild.Members.size(), 2u);
    EXPECT_EQ(guild.Members[1].Rank, EGuildMemberRank::LEADER);
    const GuildListEntry entry = GuildConvert::ToListEntry(doc);
    EXPECT_EQ(entry.LeaderNick, "Bo");
    EXPECT_EQ(entry.MemberCount, 2);
    EXPECT_EQ(entry.CombatPowerTotal, 5'000'000'000LL);

    // Seven claims against five places would leave -2, and the conversion stops at 0. The two
    // claims by "me" are not added up either: the result is 4, not 7.
    const GuildGiftDoc gift = engine::FromJson<GuildGiftDoc>(engine::Json::Parse(R"({"gift_idx":12,
        "max_recipients":5,"claimed_count":7,"claims":[{"gamerId":"me","amount":3},{"gamerId":"me","amount":4}]})"));
    const GuildGiftBox box = GuildConvert::ToModel(gift, "me");
    EXPECT_EQ(box.Id, "12");
    EXPECT_EQ(box.RemainingClaimers, 0);
    EXPECT_TRUE(box.ClaimedByMe);
    EXPECT_EQ(box.MyClaimedAmount, 4) << "a later claim of the player wins";
    // An empty own id matches no claim, so a player whose id is not known yet is not shown as
    // having claimed.
    EXPECT_FALSE(GuildConvert::ToModel(gift, "").ClaimedByMe);

    // Four entries go in and three come out, because the bare 7 is not an object and is skipped.
    // The numeric id 3 becomes the text "3", and the entry without a value stays in the list with
    // 0.
    const GuildBuffDoc buff = engine::FromJson<GuildBuffDoc>(
        engine::Json::Parse(R"({"buffs":[{"id":3,"value":1.5},7,{"id":"ATK"},{"id":"HP","value":"2.5"}]})"));
    const GuildBuff model = GuildConvert::ToModel(buff);
    ASSERT_EQ(model.Effects.size(), 3u);
    EXPECT_EQ(model.Effects[0].Id, "3");
    EXPECT_FLOAT_EQ(model.Effects[0].Value, 1.5f);
    EXPECT_EQ(model.Effects[1].Value, 0);
    EXPECT_FLOAT_EQ(model.Effects[2].Value, 2.5f) << "a number sent as a text";
}

// The preliminary box is filled from the chat line alone: its id from gift_idx, its currency
// through the gift map (821), and its creation time from the line's sent_at.
TEST(GuildConvertTest, OnlyAGiftLineWithANumberGetsAPreliminaryBox) {
    const GuildChatMessage gift = GuildConvert::ToModel(engine::FromJson<
                                                        GuildChatMessageDoc>(engine::Json::Parse(
        R"({"_id":"c1","type":"GIFT","gift_idx":12,"currency_type":821,"sent_at":"2026-05-01T12:00:00Z"})")));
    ASSERT_TRUE(gift.GiftBox);
    EXPECT_EQ(gift.GiftBox->Id, "12");
    EXPECT_EQ(gift.GiftBox->CostCurrencyType, ECurrencyType::ClanGiftLegendary);
    EXPECT_EQ(gift.GiftBox->CreatedAt, gift.SentAt);
    // Both conditions are tried separately: here the type is right but the number is null, and
    // below there is a number but the type is MEMBER.
    EXPECT_FALSE(GuildConvert::ToModel(engine::FromJson<GuildChatMessageDoc>(
                                           engine::Json::Parse(R"({"type":"GIFT","gift_idx":null})")))
                     .GiftBox);
    EXPECT_FALSE(GuildConvert::ToModel(engine::FromJson<GuildChatMessageDoc>(
                                           engine::Json::Parse(R"({"type":"MEMBER","gift_idx":4})")))
                     .GiftBox);
}

TEST(GuildShopDisplayTest, TheServerItemDecidesAndTheTableRowStandsInWithoutIt) {
    GuildShopCatalogItem item;
    // A limit of 0 means no limit, not nothing for sale. The remaining count is then INT32_MAX, so
    // comparisons against it still work.
    item.purchaseLimit = 0;
    EXPECT_TRUE(GuildShopDisplayView::Build(nullptr, &item).Unlimited());
    EXPECT_EQ(GuildShopDisplayView::Build(nullptr, &item).RemainCount, INT32_MAX);
    item.purchaseLimit = 3;
    // A negative remainder counts as sold out, just as 0 would.
    item.purchaseRemaining = -1;
    item.groupId = 4;
    const GuildShopDisplayView sold = GuildShopDisplayView::Build(nullptr, &item);
    EXPECT_TRUE(sold.SoldOut());
    EXPECT_TRUE(sold.IsGroup);
    ClanShopDataData row;
    row.groupId = 4;
    row.purchaseLimit = 2;
    // The row has the same groupId as the item above, yet IsGroup stays false: grouping comes from
    // the server item only. With no purchases known, the row's whole limit of 2 remains.
    const GuildShopDisplayView fromRow = GuildShopDisplayView::Build(&row, nullptr);
    EXPECT_FALSE(fromRow.IsGroup);
    EXPECT_EQ(fromRow.RemainCount, 2);
    EXPECT_TRUE(GuildShopDisplayView::Build(nullptr, nullptr).Unlimited());
    EXPECT_TRUE(TextByteValidator::IsWithinBytes("", 0));
    // Ten Hangul syllables take three bytes each in UTF-8, 30 in all. A limit of 29 refuses them
    // and 30 accepts them, so the limit itself is still allowed.
    EXPECT_FALSE(TextByteValidator::IsWithinBytes("길드길드길드길드길드", 29));
    EXPECT_TRUE(TextByteValidator::IsWithinBytes("길드길드길드길드길드", 30));
}

TEST(GuildTablesTest, RewardTiersAreReachedInOrderOfDamageAndClaimedOnesSkipped) {
    GuildRaidPersonalRewardModule personal;
    personal.Initialize();
    // The shipped personal track: 100k, 1M, 5M, 10M, 20M.
    ASSERT_EQ(personal.GetTiers().size(), 5u);
    // The lists hold the tiers already claimed, and a null list stands for none. At 1,000,000
    // damage tiers 1 and 2 are reached: with only tier 1 claimed, tier 2 is still open, and with
    // both claimed nothing is, although three higher tiers remain.
    const std::vector<int32_t> first{1}, firstTwo{1, 2};
    EXPECT_FALSE(personal.HasClaimable(99'999, nullptr));
    EXPECT_TRUE(personal.HasClaimable(100'000, nullptr));
    EXPECT_TRUE(personal.HasClaimable(1'000'000, &first));
    EXPECT_FALSE(personal.HasClaimable(1'000'000, &firstTwo));
}

TEST(GuildTablesTest, TheShippedTablesGiveIroncladsLevelItsEffectsAndOneQuestPerCondition) {
    GuildLevelTableModule levels;
    levels.Initialize();
    // The table gives plain percentages, 5 and 10, not the ratios that the guild manager hands
    // out.
    EXPECT_FLOAT_EQ(levels.GetEffectValue(5, EGuildLevelEffect::FinalAtk), 5);
    EXPECT_FLOAT_EQ(levels.GetEffectValue(5, EGuildLevelEffect::Exp), 10);
    EXPECT_FLOAT_EQ(levels.GetEffectValue(5, EGuildLevelEffect::Member), 2);
    EXPECT_EQ(levels.GetEffectValue(5, EGuildLevelEffect::None), 0);
    EXPECT_EQ(levels.GetRequiredExp(10), 0) << "the last level has no next one";

    GuildShopCatalogModule shop;
    shop.Initialize();
    // Equal order values may stand next to each other; only a step backwards fails.
    for (size_t i = 1; i < shop.All().size(); ++i) EXPECT_LE(shop.All()[i - 1]->order, shop.All()[i]->order);
    GuildDiscountModule discount;
    discount.Initialize();
    ASSERT_TRUE(discount.GetByIndex(1));
    EXPECT_EQ(discount.GetByIndex(1)->rewardTypes.front(), ECurrencyType::Gold);

    GuildGiftCatalogModule gifts;
    gifts.Initialize();
    ASSERT_TRUE(gifts.GetByCostCurrency(ECurrencyType::ClanGiftMythic));
    EXPECT_EQ(gifts.GetByCostCurrency(ECurrencyType::ClanGiftMythic)->amountCount, 20);
    ASSERT_TRUE(gifts.IconConfig());
    EXPECT_EQ(gifts.IconConfig()->GetClosedSprite(1), "Sprites/Guild/Gift/Legendary/closed");
    EXPECT_FALSE(gifts.IconConfig()->GetEntry(5));

    GuildQuestModule quests;
    quests.InitializeAsync().Forget();
    std::set<int32_t> conditions;
    // A set's insert reports false for a value it already holds, which is how a second quest with
    // the same condition is caught.
    for (const ClanQuestDataData* quest : quests.ActiveQuests())
        EXPECT_TRUE(conditions.insert(quest->questCondition).second)
            << "a second quest of " << quest->questCondition;
    EXPECT_EQ(quests.GetRouteType(1), -1);
    quests.Cleanup();
    EXPECT_EQ(ClanConstDataParser::CreateGemCost(), 200);
    EXPECT_EQ(ClanConstDataParser::RaidRewards().size(), 2u);
}

// An unknown name becomes None in its own place instead of being dropped, so the currencies after
// it keep their index. Names are matched without regard to case, as "gold" shows.
TEST(GuildTablesTest, DiscountRowsTurnCurrencyNamesIntoCurrenciesKeepingTheirPlaces) {
    ClanDiscountDataJsonData raw;
    raw.rewardTypes = {"gold", "Gem", "Nothing"};
    raw.touchRewardType = 999999;
    const ClanDiscountDataData row = ClanDiscountDataParser::FromJson(raw);
    EXPECT_EQ(row.rewardTypes,
              (std::vector<ECurrencyType>{ECurrencyType::Gold, ECurrencyType::Gem, ECurrencyType::None}));
    EXPECT_EQ(row.touchRewardType, ECurrencyType::None);
    EXPECT_TRUE(row.rewardCounts.empty());
}

}  // namespace
}  // namespace cb
