// The stage popup's clear list: up to ten players who cleared the stage, loaded from the game server
// each time the tab is entered. Rows belong to the popup from the moment they are made; a reply that
// comes after a close, or for a stage no longer shown, is dropped.
#include "battle/screens/clear_list_item_component.h"
#include "battle/screens/screen_text.h"
#include "battle/screens/stage_info_popup_ui.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_text.h"
#include "server/server_manager.h"
#include "server/services/stage_records.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

void StageInfoPopupUI::SetClearListStatus(const char* key) {
    if (_clearListStatusText)
        _clearListStatusText->SetText(key ? ScreenText::TableTextOrKey(key) : std::string());
}

engine::Task<> StageInfoPopupUI::LoadClearListAsync(int32_t stageId, uint32_t loadVersion) {
    auto stale = [this, stageId, loadVersion] {
        return IsDestroyPending() || loadVersion != _loadVersion || stageId != _currentStageID;
    };
    try {
        SetClearListStatus("loading_clear_list");
        auto server = Managers::Find<ServerManager>();
        if (!server) {
            SetClearListStatus("server_connection_error");
            co_return;
        }
        auto reply = co_await server->GetStageClearListAsync(stageId);
        if (stale()) co_return;
        if (!reply || reply->hasError || !reply->data) {
            SetClearListStatus("clear_list_load_failed");
            co_return;
        }
        if (reply->data->empty()) {
            ClearClearListRows();
            SetClearListStatus("no_clear_records");
            co_return;
        }
        RebuildClearRows(*reply->data);
        SetClearListStatus(nullptr);
    } catch (const engine::MissingObject&) {
        throw;
    } catch (const std::exception&) {
        if (!stale()) SetClearListStatus("loading_error_occurred");
    }
}

void StageInfoPopupUI::RebuildClearRows(const std::vector<ClearListItem>& items) {
    ClearClearListRows();
    if (_clearListItemPrefab.Empty() || !_clearListScrollContent) return;
    const size_t count = std::min(items.size(), static_cast<size_t>(kMaxClearRows));
    for (size_t i = 0; i < count; ++i) {
        engine::Node* node = _clearListItemPrefab.Instantiate(_clearListScrollContent.Get());
        auto* row = node ? node->GetComponent<ClearListItemComponent>() : nullptr;
        if (!row) continue;
        _clearListItems.emplace_back(row);
        row->SetupAsync(items[i], static_cast<int>(i) + 1).Forget();
    }
}

void StageInfoPopupUI::ClearClearListRows() { DestroyAll(_clearListItems); }

}  // namespace cb
