/*
 * Turns game values into the texts that screens show, and sorts currencies and equipment slots
 * into groups. Numbers go through engine::Compose patterns, names through text keys that
 * LocalizationManager looks up; enum values without a text of their own fall back to their member
 * name or to a general text. Bonus lines take a longer path: the format is looked up, split at its
 * plus sign, filled with arguments half by half, and can go straight into two labels. Nothing is
 * kept between calls here apart from one compiled regular expression.
 */
#include "core/text/text_utility.h"

#include <algorithm>

#include <regex>
#include <stdexcept>

#include "core/text/localization_manager.h"
#include "engine/ui/ui_text.h"
#include "engine/values/invariant_text.h"
#include "player/currency/currency_type.h"

namespace cb {
namespace {

constexpr int32_t kThousand = 1000;
constexpr int32_t kMillion = 1000000;
constexpr float kDamageBillion = 1e9f;
constexpr float kDamageMillion = 1e6f;
constexpr float kDamageThousand = 1e3f;

// "attack_" and the member name in lower case: attack_drfrost, attack_human.
template <typename E>
std::string AttackKindName(E value) {
    const std::string name = engine::AsciiLower(engine::EnumName(value));
    return LocalizationManager::GetLocalizedText("attack_" + name);
}

// The name/value split: a shortest first part, then white space and a plus sign (ASCII or full
// width) to the end, on one line.
const std::regex& SplitFormatRegex() {
    // Compiled once, on the first call. The first group is lazy, so the split falls before the
    // first plus and its white space: "A +1 +2" gives "A" and " +1 +2", where a greedy group would
    // give "A +1 " and "+2". The white space is optional, so "A+1" splits too. The three \x bytes
    // are the full-width plus in UTF-8.
    static const std::regex kSplit(R"(^([^\n]*?)(\s*(?:\+|\xEF\xBC\x8B)[^\n]*)$)");
    return kSplit;
}

}  // namespace

// The clamp comes before the cast, so more than 100 left reads 0 and a negative share left reads
// 100.
int32_t TextUtility::SnakeDestroyedPercent(float leftPercent) {
    constexpr float kWhole = 100;
    return static_cast<int32_t>(std::clamp(kWhole - leftPercent, 0.0f, kWhole));
}

// Amounts below 1,000, negative ones included, are written in full: -5000 reads "-5000". There is
// no step above M, so the largest int32_t reads "2147.5M".
std::string TextUtility::FormatCurrency(int32_t amount) {
    // Divided in single precision, as the shop labels always have been.
    if (amount >= kMillion)
        return engine::Compose("{0:F1}M", static_cast<float>(amount) / static_cast<float>(kMillion));
    if (amount >= kThousand)
        return engine::Compose("{0:F1}K", static_cast<float>(amount) / static_cast<float>(kThousand));
    return std::to_string(amount);
}

std::string TextUtility::FormatDamageText(float damage, bool isHeal) {
    std::string text;
    // The steps are tested from the largest down and on the unrounded value: 1,500 reads "1.5K",
    // while 999.6 stays below the K step and reads "1000".
    if (damage >= kDamageBillion)
        text = engine::Compose("{0:F1}B", damage / kDamageBillion);
    else if (damage >= kDamageMillion)
        text = engine::Compose("{0:F1}M", damage / kDamageMillion);
    else if (damage >= kDamageThousand)
        text = engine::Compose("{0:F1}K", damage / kDamageThousand);
    else
        text = engine::Compose("{0:F0}", damage);
    return isHeal ? "+" + text : text;
}

// Drops the small units as the span grows: 1 day 2 h 3 min 4 s passes 1, 2 and 3 without the
// seconds, 2 h 3 min 4 s passes all three, and under an hour only minutes and seconds are left.
// The order of the arguments must match the placeholders of each text.
std::string TextUtility::FormatCountdown(engine::TimeSpan span) {
    const int days = static_cast<int>(span.TotalDays());
    if (days >= 1)
        return LocalizationManager::GetLocalizedTextFormat("shop_countdown_days_hours_minutes", days,
                                                           span.Hours(), span.Minutes());
    if (span.Hours() >= 1)
        return LocalizationManager::GetLocalizedTextFormat("shop_countdown_hours_minutes_seconds",
                                                           span.Hours(), span.Minutes(), span.Seconds());
    return LocalizationManager::GetLocalizedTextFormat("shop_countdown_minutes_seconds", span.Minutes(),
                                                       span.Seconds());
}

std::string TextUtility::FormatClockCountdown(engine::TimeSpan span) {
    // D2 pads each part to two digits, so 1 h 2 min 3 s reads "01:02:03". From one day on the
    // seconds are still passed, unlike in FormatCountdown.
    if (span.Days() < 1)
        return engine::Compose("{0:D2}:{1:D2}:{2:D2}", span.Hours(), span.Minutes(), span.Seconds());
    return LocalizationManager::GetLocalizedTextFormat("countdown_days_clock", span.Days(), span.Hours(),
                                                       span.Minutes(), span.Seconds());
}

std::string TextUtility::GetFormattedEffectText(std::string_view descriptionKey, bool isPercentage,
                                                float effectValue, float subEffectValue) {
    if (descriptionKey.empty()) return {};
    std::string text = LocalizationManager::GetLocalizedText(descriptionKey);
    // The text files write a literal brace twice.
    ReplaceAll(text, "{{value}}", "{value}");
    // Both doubled forms are reduced before a number goes in; otherwise the inner "{value}" of
    // "{{value}}" would match and leave a pair of braces around the number.
    ReplaceAll(text, "{{subvalue}}", "{subvalue}");
    // A zero value is not filled in, so its placeholder stays in the returned text. As a plain
    // value 2.50 reads "2.5".
    if (effectValue != 0)
        ReplaceAll(text, "{value}", engine::FormatValue(effectValue, isPercentage ? "F0" : "0.##"));
    // Written with up to two decimals even when isPercentage is set, which governs the main value
    // only.
    if (subEffectValue != 0 && text.find("{subvalue}") != std::string::npos)
        ReplaceAll(text, "{subvalue}", engine::FormatValue(subEffectValue, "0.##"));
    return text;
}

std::optional<std::string> TextUtility::UnitNameKey(EUnitType unit) {
    // The name texts follow the units' order, the bunker left out: unit_name_0 for Marine to
    // unit_name_8 for Carrier, then unit_name_9 to unit_name_11 for Ninja, Thor and AirMan.
    const auto value = static_cast<int32_t>(unit);
    // A declared member with a negative value gets no key either. Past the bunker the number drops
    // by one, so the unit right after it takes the bunker's own number and the keys run on without
    // a gap.
    if (unit == EUnitType::Bunker || !engine::IsDefined(unit) || value < 0) return std::nullopt;
    const int32_t bunker = static_cast<int32_t>(EUnitType::Bunker);
    return "unit_name_" + std::to_string(value < bunker ? value : value - 1);
}

std::string TextUtility::GetUnitName(EUnitType unit) {
    std::optional<std::string> key = UnitNameKey(unit);
    if (!key) return engine::EnumName(unit);  // Bunker and undeclared values: the member name
    return LocalizationManager::GetLocalizedText(*key);
}

std::string TextUtility::GetSpecificATKTypeName(EUnitType unit) {
    // An undeclared value comes back as EnumName writes it, without a text lookup.
    if (!engine::IsDefined(unit)) return engine::EnumName(unit);
    return AttackKindName(unit);
}

std::string TextUtility::GetSpecificATKTypeName(EUnitRaceType race) {
    // None is a declared member, so it needs a test of its own to stay out of the attack_ lookup.
    if (race == EUnitRaceType::None || !engine::IsDefined(race)) return engine::EnumName(race);
    return AttackKindName(race);
}

std::string TextUtility::GetRaceTypeName(EUnitRaceType race) {
    // Each race is tied to its ui_type_ number by hand, so the texts do not depend on the enum's
    // values. None and undeclared values take the default.
    switch (race) {
        case EUnitRaceType::Human:
            return LocalizationManager::GetLocalizedText("ui_type_5");
        case EUnitRaceType::Machine:
            return LocalizationManager::GetLocalizedText("ui_type_1");
        case EUnitRaceType::Nature:
            return LocalizationManager::GetLocalizedText("ui_type_4");
        case EUnitRaceType::Alien:
            return LocalizationManager::GetLocalizedText("ui_type_2");
        case EUnitRaceType::Ancient:
            return LocalizationManager::GetLocalizedText("ui_type_3");
        default:
            return LocalizationManager::GetLocalizedText("common_unknown");
    }
}

std::string TextUtility::GetRaceTypeName(ERaceDamageType race) {
    if (!engine::IsDefined(race)) return LocalizationManager::GetLocalizedText("common_unknown");
    // ERaceDamageType counts its races one lower than EUnitRaceType: value 0 here is value 1
    // there. The shift holds only while both enums keep the same order.
    return GetRaceTypeName(static_cast<EUnitRaceType>(engine::ToUnderlying(race) + 1));
}

std::string TextUtility::GetTierLocalizedTierName(ETierType tier) {
    const int32_t value = engine::ToUnderlying(tier);
    // The key numbers run one ahead of the enum: a tier of value 2 in the range reads
    // "stage_luck_rank3". None and values outside Silver to Challenger share rank1.
    if (tier == ETierType::None || value < engine::ToUnderlying(ETierType::Silver) ||
        value > engine::ToUnderlying(ETierType::Challenger))
        return LocalizationManager::GetLocalizedText("stage_luck_rank1");
    return LocalizationManager::GetLocalizedText("stage_luck_rank" + std::to_string(value + 1));
}

std::pair<std::string, std::string> TextUtility::SplitLocalizedFormat(std::string_view formatText) {
    if (formatText.empty()) return {};
    // A shortest first part, then white space and a plus sign (ASCII or full width) to the end;
    // on one line only.
    std::string text(formatText);
    // match holds iterators into text, so text has to be a named string that outlives it; str()
    // copies the groups out before both go.
    std::smatch match;
    if (std::regex_match(text, match, SplitFormatRegex())) return {match[1].str(), match[2].str()};
    return {text, text};
}

std::pair<std::string, std::string> TextUtility::BuildNameValueTexts(
    std::string_view format, float value, std::span<const engine::FormatArg> args) {
    auto [name, valueFormat] = SplitLocalizedFormat(format);
    // Without arguments the name is left as it is, braces included.
    if (!args.empty() && name.find('{') != std::string::npos) name = engine::CompositeFormat(name, args);
    std::vector<engine::FormatArg> valueArgs(args.begin(), args.end());
    // The value goes in last, so its index equals the number of args: {0} when there are none, {1}
    // after one argument.
    valueArgs.emplace_back(value);
    return {name, engine::CompositeFormat(valueFormat, valueArgs)};
}

std::pair<std::string, std::string> TextUtility::BuildNameValueTextsFromKey(
    std::string_view formatKey, float value, std::span<const engine::FormatArg> args) {
    return BuildNameValueTexts(LocalizationManager::GetLocalizedText(formatKey), value, args);
}

void TextUtility::SplitAndAssignFormattedText(std::string_view format, float value, engine::UiText* labelText,
                                              engine::UiText* valueText,
                                              std::span<const engine::FormatArg> args) {
    auto [name, valueTextString] = BuildNameValueTexts(format, value, args);
    // Either label may be null; the other is still written.
    if (labelText) labelText->SetText(name);
    if (valueText) valueText->SetText(valueTextString);
}

void TextUtility::ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that itself contains from is
    // not replaced again. from must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string TextUtility::ColorText(std::string_view text, std::string_view hexColor) {
    // The # is added here, so hexColor comes without it, as in "FF0000". The text goes in
    // unescaped.
    return "<color=#" + std::string(hexColor) + ">" + std::string(text) + "</color>";
}

ECurrencyType CurrencyUtils::MapEquipmentToCurrency(EquipmentType slot) {
    // Without a default label, a value outside the six slots leaves the switch and reaches the
    // throw, and a compiler that checks enum switches can point out a slot added later.
    switch (slot) {
        case EquipmentType::Shield:
            return ECurrencyType::ShieldKit;
        case EquipmentType::Helmet:
            return ECurrencyType::HelmetKit;
        case EquipmentType::Armor:
            return ECurrencyType::ArmorKit;
        case EquipmentType::Weapon:
            return ECurrencyType::WeaponKit;
        case EquipmentType::EnergyCore:
            return ECurrencyType::CoreKit;
        case EquipmentType::Boots:
            return ECurrencyType::ShoesKit;
    }
    throw std::out_of_range("equipmentType");
}

bool CurrencyUtils::IsRandomChip(ECurrencyType currency) {
    // Decided by the member's name, so renaming a currency can change the answer. An undeclared
    // value is false before its name is asked for.
    return engine::IsDefined(currency) && engine::EnumName(currency).starts_with("RandomChip");
}

bool CurrencyUtils::IsRandomEquipment(ECurrencyType currency) {
    // RandomEquipmentKit shares the prefix but does not count, hence its own test.
    return engine::IsDefined(currency) && currency != ECurrencyType::RandomEquipmentKit &&
           engine::EnumName(currency).starts_with("RandomEquipment");
}

}  // namespace cb
