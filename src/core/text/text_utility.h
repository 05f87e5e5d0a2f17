// Game values as the texts screens show: compact amounts (1.2K, 3.4M), floating damage numbers,
// shop countdowns, unit, attack, race and tier names, effect descriptions with their values, bonus
// lines split into a name and a value, colour tags.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/data/shared_enums.h"
#include "engine/math/color.h"
#include "engine/signals/signal.h"
#include "engine/values/composite_format.h"
#include "engine/values/time_span.h"

namespace engine {
class UiText;
}

namespace cb {

enum class ECurrencyType : int32_t;
struct VertexGradient;

class TextUtility {
public:
    // The whole percent of the snakes destroyed, given the percent of them left, as the battle, the
    // defeat and the lobby's best record all show it: cut toward zero, so that one run reads the
    // same everywhere and 100 % shows only once nothing is left (37.6 % left reads 62).
    static int32_t SnakeDestroyedPercent(float leftPercent);
    // "{0:F1}M" from 1,000,000, "{0:F1}K" from 1,000 (in single precision), else the integer.
    static std::string FormatCurrency(int32_t amount);
    // B, M and K with one decimal, else no decimals; heals get a leading "+".
    static std::string FormatDamageText(float damage, bool isHeal);
    // Every character that FormatDamageText writes for a hit (a heal's "+" aside).
    static constexpr std::string_view kDamageTextCharacters = "0123456789.KMB";
    // The most characters it writes for a hit below ten trillion: "1000.0K" (999,999.95 and up to
    // a million), "9999.9B".
    static constexpr size_t kLongestDamageText = 7;
    template <typename E>
        requires std::is_enum_v<E>
    static std::string FormatDamageText(float damage, E damageType) {
        return FormatDamageText(damage,
                                static_cast<int64_t>(engine::ToUnderlying(damageType)) == kHealDamageText);
    }
    static std::string FormatCountdown(engine::TimeSpan span);
    // "hh:mm:ss" under a day, else the days before it in the player's language ("3d 14:54:57",
    // "3일 14:54:57").
    static std::string FormatClockCountdown(engine::TimeSpan span);

    // "{value}" and "{subvalue}" of an effect text filled in: percentages without decimals, other
    // values with at most two.
    static std::string GetFormattedEffectText(std::string_view descriptionKey, bool isPercentage,
                                              float effectValue, float subEffectValue);
    // True when the effect's member name holds "Percent"; false for an undeclared value.
    template <engine::NamedEnum E>
    static bool IsPercentageEffect(E effectType) {
        return engine::IsDefined(effectType) &&
               engine::EnumName(effectType).find("Percent") != std::string::npos;
    }
    template <engine::NamedEnum E>
    static std::string GetFormattedEffectText(std::string_view descriptionKey, E effectType,
                                              float effectValue, float subEffectValue) {
        return GetFormattedEffectText(descriptionKey, IsPercentageEffect(effectType), effectValue,
                                      subEffectValue);
    }

    // The text that names a unit ("unit_name_3" for DrFrost); nothing for the bunker and undeclared values.
    static std::optional<std::string> UnitNameKey(EUnitType unit);
    static std::string GetUnitName(EUnitType unit);
    static std::string GetSpecificATKTypeName(EUnitType unit);
    static std::string GetSpecificATKTypeName(EUnitRaceType race);
    static std::string GetRaceTypeName(EUnitRaceType race);
    static std::string GetRaceTypeName(ERaceDamageType race);
    static std::string GetTierLocalizedTierName(ETierType tier);

    // Split at the first white space + plus sign: ("Attack", " +{0}%"); the whole text twice when
    // there is none.
    static std::pair<std::string, std::string> SplitLocalizedFormat(std::string_view formatText);
    static std::pair<std::string, std::string> BuildNameValueTexts(std::string_view format, float value,
                                                                   std::span<const engine::FormatArg> args);
    static std::pair<std::string, std::string> BuildNameValueTextsFromKey(
        std::string_view formatKey, float value, std::span<const engine::FormatArg> args);
    // Writes the name into one label and the value into the other.
    static void SplitAndAssignFormattedText(std::string_view format, float value, engine::UiText* labelText,
                                            engine::UiText* valueText,
                                            std::span<const engine::FormatArg> args);
    static std::string ColorText(std::string_view text, std::string_view hexColor);

    // Nicknames by membership (text_utility_colors.cpp): silver over white, gold over white, and
    // the rainbow of the permanent membership.
    static constexpr engine::Color SilverTopColor{0.75f, 0.75f, 0.8f, 1};
    static constexpr engine::Color kGold{1, 0.84f, 0, 1};
    static constexpr engine::Color kWhite{1, 1, 1, 1};
    static constexpr int kPassVip = 1, kPassVvip = 2, kPassPermanentVvip = 4;
    // The text component's gradient folder and the rainbow's name in it.
    static constexpr std::string_view kGradientFolder = "Fonts/Gradients/";
    static constexpr std::string_view kRainbowGradientName = "rainbow_gradient";

    static void ApplyNicknameColor(engine::UiText* text, int passType);
    // Gold over white, or the means of the label's preset (or its own gradient) when it has one.
    static void ApplyMembershipColor(engine::UiText* text);
    static void ApplyMembershipColor(engine::UiText* text, engine::Color top, engine::Color bottom);
    // Every character's lower corners bottom and upper corners top, until the label is recoloured.
    static void ApplyTwoToneVertexColors(engine::UiText* text, engine::Color top, engine::Color bottom);
    static engine::Color AverageColor(engine::Color a, engine::Color b);
    // Loads the rainbow once (it is there when this returns) and raises OnRainbowGradientLoaded.
    static void LoadRainbowGradientAsync();
    static const VertexGradient* RainbowGradient();
    static engine::Signal<>& OnRainbowGradientLoaded();

    // Every occurrence of a placeholder such as "{value}".
    static void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

private:
    static constexpr int64_t kHealDamageText = 7;  // EDamageTextType::Heal
};

// Small currency operations.
struct CurrencyUtils {
    // The enhancement kit of an equipment slot; throws std::out_of_range for any other value.
    static ECurrencyType MapEquipmentToCurrency(EquipmentType slot);
    static bool IsRandomChip(ECurrencyType currency);
    static bool IsRandomEquipment(ECurrencyType currency);
    // tally[currency] += amount, wrapping at 32 bits as the tallies always have.
    template <class Map>
    static void Accumulate(Map* tally, ECurrencyType currency, int32_t amount) {
        if (!tally || amount == 0) return;
        auto& entry = (*tally)[currency];
        entry = static_cast<int32_t>(static_cast<uint32_t>(entry) + static_cast<uint32_t>(amount));
    }
};

struct StringExtension2 {
    static bool IsNullOrEmpty(const std::string* text) { return !text || text->empty(); }
    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
};

}  // namespace cb
