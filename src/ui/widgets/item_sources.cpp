/*
 * Holds one replaceable reader per question in file-wide variables, so all callers share whichever
 * was installed last.
 */
#include "ui/widgets/item_sources.h"

namespace cb {
namespace {
std::function<const CurrencyDataSO*(ECurrencyType)> s_currencyRow;
std::function<bool(ECurrencyType)> s_luckySpecialBox;
}  // namespace

const CurrencyDataSO* ItemSources::CurrencyRow(ECurrencyType type) {
    // An empty std::function throws when called, so it is tested first; installing an empty reader
    // brings back the default answer.
    return s_currencyRow ? s_currencyRow(type) : nullptr;
}

bool ItemSources::IsLuckySpecialBoxType(ECurrencyType type) {
    return s_luckySpecialBox && s_luckySpecialBox(type);
}

void ItemSources::SetCurrencyRowReader(std::function<const CurrencyDataSO*(ECurrencyType)> reader) {
    s_currencyRow = std::move(reader);
}

void ItemSources::SetLuckySpecialBoxReader(std::function<bool(ECurrencyType)> reader) {
    s_luckySpecialBox = std::move(reader);
}

}  // namespace cb
