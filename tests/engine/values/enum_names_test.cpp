#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"

namespace game {
CB_ENUM(EUnitType, int, Marine, Turret, Archon, Bunker = 9, Ninja, AirMan = Ninja + 2)
CB_ENUM(EFlags, uint32_t, None = 0, Fire = 1 << 0, Ice = 1 << 1, Both = Fire | Ice, Big = 0x40000000)

struct Holder {
    CB_MEMBER_ENUM(EState, int8_t, Idle = -1, Run, Jump, )
};

// A list shared by features, two of which add their members from elsewhere, the later value first.
CB_ENUM(EKind, int32_t, Walk = 0, Swim = 1)
const engine::EnumMemberRegistration<EKind> kDive("Dive", EKind{9});
const engine::EnumMemberRegistration<EKind> kFly("Fly", EKind{4});
}  // namespace game

using namespace engine;
using game::EUnitType;

TEST(EnumNames, NamesValuesAndUndeclaredValues) {
    EXPECT_EQ(EnumName(EUnitType::Bunker), "Bunker");
    EXPECT_EQ(EnumName(EUnitType::Ninja), "Ninja");
    EXPECT_EQ(ToUnderlying(EUnitType::AirMan), 12);
    EXPECT_EQ(EnumName(EUnitType::AirMan), "AirMan");
    EXPECT_EQ(EnumName(static_cast<EUnitType>(42)), "42");
    EXPECT_EQ(EnumName(static_cast<EUnitType>(INT32_MIN)), "-2147483648");
    EXPECT_FALSE(IsDefined(static_cast<EUnitType>(5)));
    EXPECT_EQ(EnumIndex(EUnitType::Bunker), 3u);
    EXPECT_EQ(EnumIndex(static_cast<EUnitType>(5)), std::nullopt);
    EXPECT_EQ(EnumCount<EUnitType>(), 6u);
    EXPECT_EQ(EnumValues<EUnitType>().back(), EUnitType::AirMan);
    EXPECT_EQ(EnumName(game::EFlags::Both), "Both");
    EXPECT_EQ(ToUnderlying(game::EFlags::Big), 0x40000000u);
    EXPECT_EQ(EnumName(game::Holder::EState::Idle), "Idle");
    EXPECT_EQ(ToUnderlying(game::Holder::EState::Jump), 1);
    EXPECT_EQ(EnumCount<game::Holder::EState>(), 3u);
}

TEST(EnumNames, ParsesNamesAndNumbers) {
    EXPECT_EQ(ParseEnum<EUnitType>("Ninja"), EUnitType::Ninja);
    EXPECT_EQ(ParseEnum<EUnitType>("ninja"), std::nullopt);
    EXPECT_EQ(ParseEnum<EUnitType>("ninja", true), EUnitType::Ninja);
    EXPECT_EQ(ParseEnum<EUnitType>("77"), static_cast<EUnitType>(77));  // undeclared, but it fits
    EXPECT_EQ(ParseEnum<game::Holder::EState>("300"), std::nullopt);    // beyond int8_t
    EXPECT_EQ(ParseEnum<EUnitType>("Tank"), std::nullopt);
}

TEST(EnumNames, CheckedIndexingAndFormatting) {
    int perUnit[3] = {10, 20, 30};
    EXPECT_EQ(*AtEnum(perUnit, EUnitType::Archon), 30);
    EXPECT_EQ(AtEnum(perUnit, EUnitType::Bunker), nullptr);
    EXPECT_EQ(AtEnum(perUnit, static_cast<EUnitType>(-1)), nullptr);
    EXPECT_EQ(Compose("{0}/{1}", EUnitType::Marine, static_cast<EUnitType>(99)), "Marine/99");
}

TEST(EnumNames, ABigEnumerationBuildsItsTable) {
    std::string declaration;
    for (int i = 0; i < 608; ++i) declaration += fmt::format("Currency{} = {}, ", i, i * 3);
    EnumNames names("ECurrencyType", declaration);
    EXPECT_EQ(names.Count(), 608u);
    EXPECT_EQ(names.NameOf(3 * 607), "Currency607");
    EXPECT_EQ(names.NameOf(4), "4");
    EXPECT_EQ(names.Parse("Currency100"), 300);
    EXPECT_THROW(EnumNames("EBad", "A = sizeof(int)"), std::logic_error);
}

TEST(EnumNames, MembersAddedFromElsewhereAreNamedParsedAndListedByValue) {
    using game::EKind;
    EXPECT_EQ(EnumName(EKind{4}), "Fly");
    EXPECT_EQ(ParseEnum<EKind>("dive", true), EKind{9});
    EXPECT_TRUE(IsDefined(EKind{9}));
    EXPECT_EQ(EnumValues<EKind>(), (std::vector<EKind>{EKind::Walk, EKind::Swim, EKind{4}, EKind{9}}));
    EXPECT_EQ(EnumName(EKind{5}), "5");
    // A name or a value that the list has already is refused, and the list stays as it was.
    for (auto [name, value] : {std::pair{"Swim", 7}, std::pair{"Run", 1}, std::pair{"Soar", 4}})
        EXPECT_THROW(NamesOf<EKind>().AddMember(name, value), std::logic_error) << name;
    EXPECT_EQ(EnumCount<EKind>(), 4u);
}
