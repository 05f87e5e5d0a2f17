// Turns an expanded template into live nodes: one node per element with its tag's components and
// those named by `component=`, attribute values set into fields, and `ref="_field"` bound into the
// nearest component above that has such a field. Afterwards every reference field must be bound,
// or declared optional (`optional="_a _b"` beside the component, or at its registration).
#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/templates/component_registry.h"
#include "engine/templates/template_element.h"
#include "engine/templates/template_fields.h"

namespace engine {

class Component;
class Node;
class RectTransform;
class TemplateLibrary;

class TemplateBuilder {
public:
    TemplateBuilder(const TemplateLibrary& library, TemplateErrors& errors)
        : library_(library), errors_(errors) {}
    // The root of the new tree under `parent` (a scene root when null), or null when anything was
    // wrong; the errors say where. The tree is built inactive and woken once it is complete, so
    // components wake with their fields set.
    Node* Build(const TemplateElement& root, Node* parent);

private:
    static constexpr size_t kNoParent = static_cast<size_t>(-1);
    struct BuiltComponent {
        Component* component = nullptr;
        const ComponentRegistry::Entry* entry = nullptr;  // null for a type that never registered
        bool rectangle = false;
        size_t node = 0;  // in nodes_
        size_t firstField = 0, fieldCount = 0;
    };
    struct Built {
        Node* node = nullptr;
        const TemplateElement* element = nullptr;
        size_t parent = kNoParent;  // in nodes_
        size_t firstComponent = 0, componentCount = 0;
        std::vector<std::string> optional;  // the element's optional="..." words
    };

    Node* Create(const TemplateElement& element, Node* parent, size_t parentIndex);
    void AddComponents(const TemplateElement& element, size_t builtIndex);
    void AddNamedComponents(Node& node, const TemplateAttribute& names);
    void ListComponents(Node& node, size_t builtIndex);
    void CheckOptional(Built& built, const TemplateAttribute& optional);
    void SetAttributes(Built& built);
    // anchors=, pos=, scale= and rotation=; false when the element cannot have them.
    bool SetRectShorthands(Built& built);
    bool SetWorldPosition(Built& built);
    void SetAnchorsShorthand(RectTransform& rect, const TemplateAttribute& anchors);
    void SetScaleAndRotation(Built& built);
    // Whether `size` goes to the rectangle (no other component here has a field of that name).
    bool SizeIsRectangles(const Built& built) const;
    void BindRef(const Built& built, const TemplateAttribute& ref);
    // A negative size on an axis whose anchors meet: the widget has no room there.
    void CheckSize(const Built& built);
    void CheckBound();
    FieldHandle* FindField(const Built& built, std::string_view attribute, const TemplateAttribute& where);
    std::span<BuiltComponent> ComponentsOf(const Built& built) {
        return {components_.data() + built.firstComponent, built.componentCount};
    }
    std::span<FieldHandle> FieldsOf(const BuiltComponent& c) {
        return {fields_.data() + c.firstField, c.fieldCount};
    }

    const TemplateLibrary& library_;
    TemplateErrors& errors_;
    // Every node, component and field of the tree, in the order made; a component's fields and a
    // node's components lie together.
    std::vector<Built> nodes_;
    std::vector<BuiltComponent> components_;
    std::vector<FieldHandle> fields_;
    std::vector<bool> attempted_;  // by field: a ref tried to bind it (one error is enough for one field)
};

}  // namespace engine
