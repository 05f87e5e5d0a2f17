// The tags that C++ provides (Node, Image, Button, Column ...): each names the components a fresh
// node of that tag gets. Widgets and features register theirs from their own files with
// REGISTER_TEMPLATE_TAG; a template file's name is a tag too, for including and extending it.
// A tag for a kind of another widget (the game's own buttons beside <Button>) registers with
// REGISTER_TEMPLATE_TAG_STYLED_AS, and takes the theme's styles written for that widget's tag.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Node;

class TagRegistry {
public:
    // Adds the tag's components to a node that the builder has just made.
    using Setup = std::function<void(Node&)>;

    static TagRegistry& Get();
    // A second registration of a name is a programming error and aborts at start-up. `stylesOf`
    // names the tag whose styles this one takes too; empty, only its own.
    void Add(std::string name, Setup setup, std::string stylesOf = {});
    const Setup* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The tag whose styles `name` takes besides its own; empty when none.
    std::string_view StylesOf(std::string_view name) const;

private:
    struct Tag {
        Setup setup;
        std::string stylesOf;
    };
    std::map<std::string, Tag, std::less<>> tags_;
};

namespace detail {
struct TagRegistration {
    TagRegistration(const char* name, TagRegistry::Setup setup, const char* stylesOf = "") {
        TagRegistry::Get().Add(name, std::move(setup), stylesOf);
    }
};
}  // namespace detail

}  // namespace engine

#define CB_TAG_CONCAT_(a, b) a##b
#define CB_TAG_CONCAT(a, b) CB_TAG_CONCAT_(a, b)
// REGISTER_TEMPLATE_TAG("Image", [](engine::Node& n) { n.AddComponent<engine::Image>(); });
#define REGISTER_TEMPLATE_TAG(name, ...)                                                             \
    static const ::engine::detail::TagRegistration CB_TAG_CONCAT(cbTagRegistration_, __LINE__)(name, \
                                                                                               __VA_ARGS__)
// REGISTER_TEMPLATE_TAG_STYLED_AS("BaseButton", "Button", [](engine::Node& n) { ... });
#define REGISTER_TEMPLATE_TAG_STYLED_AS(name, stylesOf, ...)                                    \
    static const ::engine::detail::TagRegistration CB_TAG_CONCAT(cbTagRegistration_, __LINE__)( \
        name, __VA_ARGS__, stylesOf)
