// Turns an expanded template into live nodes: one node per element with its tag's components and
// those named by `component=`, attribute values set into fields, and `ref="_field"` bound into the
// nearest component above that has such a field. Afterwards every reference field must be bound,
// or declared optional (`optional="_a _b"` beside the component, or at its registration).
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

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
    struct BuiltComponent {
        Component* component = nullptr;
        std::vector<FieldHandle> fields;
        const TemplateElement* element = nullptr;
        std::vector<std::string> optional;
    };
    struct Built {
        Node* node = nullptr;
        const TemplateElement* element = nullptr;
        std::vector<BuiltComponent*> components;
    };

    Node* Create(const TemplateElement& element, Node* parent);
    void AddComponents(const TemplateElement& element, Built& built);
    void SetAttributes(Built& built);
    // anchors=, pos=, scale= and rotation=; false when the element cannot have them.
    bool SetRectShorthands(Built& built);
    bool SetWorldPosition(Built& built);
    void SetAnchorsShorthand(RectTransform& rect, const TemplateAttribute& anchors);
    void SetScaleAndRotation(Built& built);
    // Whether `size` goes to the rectangle (no other component here has a field of that name).
    bool SizeIsRectangles(Built& built);
    void BindRef(const Built& built, const TemplateAttribute& ref);
    void CheckBound();
    FieldHandle* FindField(Built& built, std::string_view attribute, const TemplateAttribute& where);

    const TemplateLibrary& library_;
    TemplateErrors& errors_;
    std::vector<std::unique_ptr<BuiltComponent>> components_;
    std::vector<Built> nodes_;
    std::map<const Node*, size_t> nodeIndex_;
    std::set<std::pair<const Component*, std::string>> attempted_;
};

}  // namespace engine
