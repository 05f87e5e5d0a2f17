/*
 * Instantiates the pages as separate roots, hidden at first, and connects each tab to Show by its
 * index. Show is the one place that changes which page is active and which sprite each tab has, so
 * page i and tab i must stay in step.
 */
#include "app/gallery/gallery_ui.h"

#include <sstream>

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"

namespace coilbreak {

REGISTER_COMPONENT(GalleryUI);

void GalleryUI::Awake() {
    std::istringstream names(pages);
    std::string name;
    while (names >> name) {
        engine::Node* page = engine::TemplateLibrary::Main().Instantiate(name);
        // A page that could not be built is kept as an empty entry, so the later pages still line
        // up with their tabs.
        pageRoots_.emplace_back(page);
        if (page) page->SetActive(false);
    }
    if (pageRoots_.size() != _tabs.size())
        engine::Log::Error("The gallery has {} pages and {} tabs", pageRoots_.size(), _tabs.size());
    for (size_t i = 0; i < _tabs.size(); ++i) _tabs[i]->OnClick(this, [this, i] { Show(i); });
    Show(0);
}

// The pages are not children of this node and would outlive it if they were not destroyed here.
void GalleryUI::OnDestroy() {
    for (engine::Ref<engine::Node>& page : pageRoots_)
        if (page) page->Destroy();
}

void GalleryUI::Show(size_t page) {
    // A tab without a page leaves the present page showing: with 4 pages, a tap on the fifth tab
    // calls Show(4), which returns here.
    if (page >= pageRoots_.size()) return;
    shown_ = page;
    for (size_t i = 0; i < pageRoots_.size(); ++i)
        if (pageRoots_[i]) pageRoots_[i]->SetActive(i == page);
    for (size_t i = 0; i < _tabs.size(); ++i)
        if (auto* image = _tabs[i]->GetNode()->GetComponent<engine::UiImage>())
            image->SetSprite(i == page ? selectedTabSprite : tabSprite);
    if (pageRoots_[page]) engine::Log::Info("Gallery: showing {}", pageRoots_[page]->Name());
}

}  // namespace coilbreak
