/*
 * Both public functions run one template loop, over either a short list of currencies or all
 * values of the enum.
 */
#include "shop/common/currency_icons.h"

#include <vector>

#include "engine/values/enum_names.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

template <class Types>
CurrencyIconPaths Load(const CurrencyManager* wallet, const Types& types) {
    CurrencyIconPaths icons;
    if (!wallet) return icons;
    // The try encloses the whole loop, so icons found before an exception are still returned: if
    // the second of three types throws, the map can hold only the first.
    try {
        for (ECurrencyType type : types)
            if (const CurrencyDataSO* row = wallet->GetCurrencyData(type))
                if (!row->iconPath.empty()) icons[type] = row->iconPath;
    } catch (const std::exception&) {
    }
    return icons;
}

}  // namespace

CurrencyIconPaths LoadCurrencyIconPaths(const CurrencyManager* wallet,
                                        std::initializer_list<ECurrencyType> types) {
    return Load(wallet, types);
}

CurrencyIconPaths LoadAllCurrencyIconPaths(const CurrencyManager* wallet) {
    return Load(wallet, engine::EnumValues<ECurrencyType>());
}

}  // namespace cb
