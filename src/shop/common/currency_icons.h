// The icons of currencies, by the icon path of each currency's row; a currency without a row or a
// path is left out, and a failure ends the list where it is.
#pragma once
#include <initializer_list>
#include <map>
#include <string>

#include "player/currency/currency_type.h"

namespace cb {

class CurrencyManager;

using CurrencyIconPaths = std::map<ECurrencyType, std::string>;

CurrencyIconPaths LoadCurrencyIconPaths(const CurrencyManager* wallet,
                                        std::initializer_list<ECurrencyType> types);
// Every currency of the table.
CurrencyIconPaths LoadAllCurrencyIconPaths(const CurrencyManager* wallet);

}  // namespace cb
