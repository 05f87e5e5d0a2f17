// The tags that C++ provides (Node, Image, Button, Column ...): each names the components a fresh
// node of that tag gets. Widgets and features register theirs from their own files with
// REGISTER_TEMPLATE_TAG; a template file's name is a tag too, for including and extending it.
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
    // A second registration of a name is a programming error and aborts at start-up.
    void Add(std::string name, Setup setup);
    const Setup* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

private:
    std::map<std::string, Setup, std::less<>> tags_;
};

namespace detail {
struct TagRegistration {
    TagRegistration(const char* name, TagRegistry::Setup setup) {
        TagRegistry::Get().Add(name, std::move(setup));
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
