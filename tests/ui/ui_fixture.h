// Real frames with the screen manager, the toast manager, the wallet and the drop tables under a composition
// root of their own, over the game's theme and screen templates. Test screens add their markup with
// AddScreen.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/frame_fixture.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/event_system.h"
#include "meta/equipment/drop_data_manager.h"
#include "player/currency/currency_manager.h"
#include "support/game_templates.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb::testing {

template <class T>
const ManagerBinding* BindManager() {
    static const ManagerBinding binding{std::type_index(typeid(T)), [](engine::Node* node) -> IBaseManager* {
                                            return node->AddComponent<T>();
                                        }};
    return &binding;
}

class UITest : public engine::testing::FrameTest {
protected:
    UITest() : UITest(std::vector<ManagerDefinition>{}) {}
    // With the managers of the screen under test beside the shared ones.
    explicit UITest(std::vector<ManagerDefinition> moreRows) {
        LoadTemplateFoldersOnce({"ui"}, /*withTheme=*/true);
        engine::EventSystem::Get().Reset();
        rows_ = {
            {"ResourceManager", 100, "System", true, true, BindManager<ResourceManager>()},
            {"UIManager", 160, "System", true, true, BindManager<UIManager>()},
            {"ToastManager", 179, "System", true, true, BindManager<ToastManager>()},
            {"CurrencyManager", 200, "System", true, true, BindManager<CurrencyManager>()},
            {"DropDataManager", 292, "Lobby", true, true, BindManager<DropDataManager>()},
        };
        rows_.insert(rows_.end(), moreRows.begin(), moreRows.end());
        Managers::UseDefinitionsForNextRoot(&rows_);
        engine::Node::Create("Managers")->AddComponent<Managers>();
        engine::Task<> texts = LocalizationManager::EnsureLocalizationInitializedAsync();
        Frames(5);
        EXPECT_GE(FramesUntil([&] { return texts.IsDone(); }), 0);
        ui_ = UIManager::Find();
    }
    ~UITest() override { engine::EventSystem::Get().Reset(); }

    // Adds a test screen's template once per run.
    static void AddScreen(const std::string& name, const std::string& markup) {
        if (engine::TemplateLibrary::Main().Has(name)) return;
        engine::TemplateErrors errors;
        engine::TemplateLibrary::Main().AddMarkup(name, markup, name + ".xml", errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    }

    // A template made on the screens' layer, as a screen's own widgets are; its faults fail the test.
    engine::Node* InstantiateOnUi(const std::string& name) {
        engine::TemplateErrors errors;
        engine::Node* root =
            engine::TemplateLibrary::Main().Instantiate(name, ui_->LayerCanvas(eUIPosition::UI), errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        return root;
    }

    engine::Ref<UIManager> ui_;

private:
    std::vector<ManagerDefinition> rows_;
};

}  // namespace cb::testing
