// The desktop store's sheet names the product being bought in the shown language: its price list
// gives one title, in English, and a Korean sheet read "VIP membership, 30 days".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/localization_library.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/device/atomic_file.h"
#include "engine/device/store_client.h"
#include "engine/records/record_json.h"
#include "shop/purchase/screens/store_purchase_sheet_ui.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

struct PriceRow {
    std::string productId;
    FIELDS(productId)
};
struct PriceList {
    std::vector<PriceRow> datas;
    FIELDS(datas)
};

TEST(StoreSheetNames, EveryProductOfThePriceListHasANameInEachLanguage) {
    const std::filesystem::path root = *engine::Assets::FindRoot();
    const std::optional<std::string> text = engine::ReadWholeFile(root / "tables/shop/StorePriceData.json");
    ASSERT_TRUE(text);
    const PriceList prices = engine::ReadJsonText<PriceList>(*text);
    ASSERT_FALSE(prices.datas.empty());

    engine::Assets assets(root);
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    for (const PriceRow& row : prices.datas) {
        const std::string key = "store_product_" + row.productId;
        for (std::string_view language : engine::kTextLanguages)
            EXPECT_NE(texts.Find(key, language), nullptr) << key << " " << language;
    }
}

// With the texts loaded, the sheet names a product of the price list in the shown language, not by
// the store's one English title.
using StoreSheetNamesShown = UITest;

TEST_F(StoreSheetNamesShown, AProductIsNamedInTheShownLanguage) {
    engine::StoreProduct product;
    product.id = "cb_membership_vip_30";
    product.localizedTitle = "VIP membership, 30 days";
    struct Case {
        const char* language;
        const char* name;
    };
    for (const Case& c : {Case{"ko", "VIP 멤버십, 30일"}, Case{"ja", "VIPメンバーシップ・30日"},
                          Case{"zh-TW", "VIP 會員，30 天"}, Case{"en", "VIP membership, 30 days"}}) {
        LocalizationLibrary::Instance().SelectLocale(c.language);
        EXPECT_EQ(StorePurchaseSheetUI::ProductName(product), c.name) << c.language;
    }
}

// A product the game has no name for is named by the store's title, and one without a title by its id.
TEST(StoreSheetNames, AnUnnamedProductTakesTheStoresTitleOrItsId) {
    engine::StoreProduct product;
    product.id = "cb_never_named";
    product.localizedTitle = "A title of the store";
    EXPECT_EQ(StorePurchaseSheetUI::ProductName(product), "A title of the store");
    product.localizedTitle.clear();
    EXPECT_EQ(StorePurchaseSheetUI::ProductName(product), "cb_never_named");
}

}  // namespace
}  // namespace cb::testing
