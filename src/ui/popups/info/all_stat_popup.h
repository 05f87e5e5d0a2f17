// Every stat line of something at once: a title and one row of name and value per stat. Opened
// with [list of (name, value), title?]; the rows are pooled for the next opening. The panel is as
// tall as its rows, up to a height past which they scroll.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"
#include "ui/popups/info/panel_fit_to_rows.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiText;
}  // namespace engine

namespace cb {

class ChipEffectDescSlot;

class AllStatPopup : public UIBase {
public:
    using Stats = std::vector<std::pair<std::string, std::string>>;
    static constexpr std::string_view kDefaultTitleKey = "all_stat_title";

    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::Button> _closeButton;
    std::string _statItemPrefab = "ChipEffectDescSlot";
    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::ScrollView> _statsView;  // stands in the panel, as tall as it less the title
    FIELDS(uiPosition, _titleText, _backgroundButton, _closeButton, _statItemPrefab, _contentRoot, _statsView)

    void Initialize(const Stats& stats, const std::string& title);
    // The panel's height past which the rows scroll: the height its template gives it.
    float TallestPanel() const { return _panelFit.TallestPanel(); }
    size_t PooledRows() const { return _statItemPool.size(); }
    size_t ShownRows() const;

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    ChipEffectDescSlot* NextRow();
    void ClosePopup();

    std::vector<engine::Ref<ChipEffectDescSlot>> _statItemPool;
    PanelFitToRows _panelFit;
};

}  // namespace cb
