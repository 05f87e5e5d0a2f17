/*
 * Turns an expanded template element tree into a tree of nodes with their components added, fields
 * set and references bound. Create makes the nodes depth first and records them in flat lists of
 * nodes, components and fields, where a node owns a run of components and a component a run of
 * fields. Build then goes over those lists in passes: attributes, sizes, refs, and last the
 * references left unbound. Faults are collected rather than stopping at the first, and a single
 * one makes Build destroy the tree and return null.
 */
#include "engine/templates/template_builder.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/component_kinds.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/tag_registry.h"
#include "engine/templates/template_library.h"
#include "engine/templates/template_values.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Attributes that the builder reads itself; everything else names a field.
constexpr std::string_view kReserved[] = {"name",   "ref",     "component", "optional",
                                          "active", "anchors", "rotation",  "scale"};

// Compares the whole name, so a dotted name such as "RectTransform.scale" is not reserved and is
// looked up as a field.
bool IsReserved(std::string_view name) {
    return std::find(std::begin(kReserved), std::end(kReserved), name) != std::end(kReserved);
}

// Anchors and pivot as fractions from 0 to 1, with y = 1 at the top: "top" spans x from 0 to 1 at
// y = 1, and "top-left" has min and max both at (0, 1).
struct AnchorPreset {
    std::string_view name;
    Vec2 min, max, pivot;
};
// Edges stretch along themselves; corners and middles pin a point. The pivot follows the edge, so
// that `pos` moves the widget inwards from it.
constexpr AnchorPreset kAnchorPresets[] = {
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0, 1}, {1, 1}, {0.5f, 1}},
    {"bottom", {0, 0}, {1, 0}, {0.5f, 0}},
    {"left", {0, 0}, {0, 1}, {0, 0.5f}},
    {"right", {1, 0}, {1, 1}, {1, 0.5f}},
    {"top-left", {0, 1}, {0, 1}, {0, 1}},
    {"top-center", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
    {"top-right", {1, 1}, {1, 1}, {1, 1}},
    {"middle-left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
    {"middle-right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}},
    {"bottom-center", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
    {"bottom-right", {1, 0}, {1, 0}, {1, 0}},
    {"vertical", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}},
    {"horizontal", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}},
};
}  // namespace

Node* TemplateBuilder::Build(const TemplateElement& root, Node* parent) {
    // The list may already hold errors, so failure is judged by whether it grew during this call.
    size_t before = errors_.size();
    Node* node = Create(root, parent, kNoParent);
    // Only an unknown root tag gives null here, and Create has recorded it. An unknown tag further
    // down leaves a gap in the tree and fails the build at the error count below.
    if (!node) return nullptr;
    // One flag per field, sized only now because the field list stops growing once Create is done.
    attempted_.assign(fields_.size(), false);
    for (Built& built : nodes_) SetAttributes(built);
    // Needs the attributes of the node applied, since they set the anchors and size it reads.
    for (const Built& built : nodes_) CheckSize(built);
    for (Built& built : nodes_)
        if (const TemplateAttribute* ref = built.element->Find("ref"); ref && !ref->value.empty())
            BindRef(built, *ref);
    // Comes after all refs are bound, or it would report references that a later element fills.
    CheckBound();
    if (errors_.size() != before) {
        node->Destroy();
        return nullptr;
    }
    bool active = true;
    // The root's own active= is read here and not in Create, which handles it for children only.
    if (const TemplateAttribute* a = root.Find("active"); a && !ParseTemplateValue(a->value, active)) {
        errors_.push_back({a->place, fmt::format("active=\"{}\" is not true or false", a->value)});
        node->Destroy();
        return nullptr;
    }
    // Last step of a good build: the children already have their own active state, but the root
    // has been inactive until now.
    node->SetActive(active);
    return node;
}

// Makes one node and then, by recursion, its children. The tag is checked before the node is made,
// so a null return leaves nothing behind but the error.
Node* TemplateBuilder::Create(const TemplateElement& element, Node* parent, size_t parentIndex) {
    const TagRegistry::Setup* setup = library_.Tags().Find(element.tag);
    if (!setup) {
        errors_.push_back({element.place, fmt::format("unknown tag <{}>", element.tag)});
        return nullptr;
    }
    const TemplateAttribute* named = element.Find("name");
    // Without name= the node is called after its tag.
    const std::string& name = named ? named->value : element.tag;
    Node* node = parent ? parent->AddChild(name) : Node::Create(name);
    // Asleep until complete: nothing wakes before its fields are set.
    node->SetActive(false);
    (*setup)(*node);

    // The node's place in the list, kept as an index because the list grows while the children are
    // made. A parent is listed before its children, so the list is in document order and BindRef
    // can climb by parent index.
    const size_t index = nodes_.size();
    nodes_.push_back({node, &element, parentIndex});
    AddComponents(element, index);

    for (const TemplateElement& child : element.children) {
        Node* made = Create(child, node, index);
        // The error is already recorded; going on lets the siblings report their faults in the
        // same build.
        if (!made) continue;
        bool active = true;
        if (const TemplateAttribute* a = child.Find("active")) {
            // A bad value leaves the child active for the moment, but the recorded error discards
            // the whole tree.
            if (!ParseTemplateValue(a->value, active))
                errors_.push_back({a->place, fmt::format("active=\"{}\" is not true or false", a->value)});
        }
        made->SetActive(active);
    }
    return node;
}

// The order matters: the named components must be on the node before ListComponents records its
// run, and CheckOptional searches the fields of that run.
void TemplateBuilder::AddComponents(const TemplateElement& element, size_t builtIndex) {
    Node& node = *nodes_[builtIndex].node;
    if (const TemplateAttribute* a = element.Find("component")) AddNamedComponents(node, *a);
    ListComponents(node, builtIndex);
    if (const TemplateAttribute* optional = element.Find("optional"))
        CheckOptional(nodes_[builtIndex], *optional);
}

// Each component that component="..." names, added to the node; an unknown name is an error.
void TemplateBuilder::AddNamedComponents(Node& node, const TemplateAttribute& names) {
    for (const std::string& name : SplitTemplateWords(names.value)) {
        const ComponentRegistry::Entry* entry = ComponentRegistry::Get().Find(name);
        if (!entry) {
            errors_.push_back({names.place, fmt::format("unknown component '{}'", name)});
            // The other names in the list are still added, so their fields are known and do not
            // raise errors of their own.
            continue;
        }
        entry->add(node);
    }
}

// Every component the node has now, with the fields its type registers, kept as the node's.
void TemplateBuilder::ListComponents(Node& node, size_t builtIndex) {
    // The runs are a start and a count into the shared lists: with 5 components listed before and
    // 2 on this node, it gets first 5 and count 2. Fields are counted in the same way for each
    // component.
    const size_t firstComponent = components_.size();
    for (Component* c : node.Components()) {
        BuiltComponent made;
        made.component = c;
        // Null for a type that never registered. Such a component gets a run of no fields, so no
        // attribute or ref can reach it.
        made.entry = ComponentRegistry::Get().Find(*c);
        made.rectangle = ComponentKinds<RectTransform>(c) != 0;
        made.node = builtIndex;
        made.firstField = fields_.size();
        if (made.entry) made.entry->fields(*c, fields_);
        made.fieldCount = fields_.size() - made.firstField;
        components_.push_back(made);
    }
    Built& built = nodes_[builtIndex];
    built.firstComponent = firstComponent;
    built.componentCount = components_.size() - firstComponent;
}

// The words of optional="...", kept as the node's; a word that no field of its components has is
// an error.
void TemplateBuilder::CheckOptional(Built& built, const TemplateAttribute& optional) {
    // Kept beyond this check because CheckBound reads the words again to excuse unbound
    // references.
    built.optional = SplitTemplateWords(optional.value);
    for (const std::string& name : built.optional) {
        bool known = false;
        for (const BuiltComponent& c : ComponentsOf(built))
            for (const FieldHandle& f : FieldsOf(c)) known |= f.name == name;
        if (!known)
            errors_.push_back(
                {optional.place, fmt::format("optional names '{}', which no component here has", name)});
    }
}

// Finds the field an attribute names among the node's own components. A null return has always
// recorded an error, at the place of `where`, so the caller only skips the attribute. The pointer
// leads into the shared field list and holds as long as that list does not grow.
FieldHandle* TemplateBuilder::FindField(const Built& built, std::string_view attribute,
                                        const TemplateAttribute& where) {
    std::string_view owner, field = attribute;
    // "UiText.text" splits into the owner "UiText" and the field "text"; without a dot the owner
    // stays empty and any component may match.
    if (size_t dot = attribute.find('.'); dot != std::string_view::npos) {
        owner = attribute.substr(0, dot);
        field = attribute.substr(dot + 1);
    }
    FieldHandle* found = nullptr;
    std::string_view foundOwner;
    // The rectangle's shorthands give way to a widget's own field of the same name: on a text,
    // size is the type size (write RectTransform.size for its box).
    for (bool rectangle : {false, true}) {
        // The first round takes the components that are not rectangles, the second the rectangles,
        // and the second runs only if the first found nothing.
        for (const BuiltComponent& c : ComponentsOf(built)) {
            if (c.rectangle != rectangle) continue;
            std::string_view name = c.entry ? std::string_view(c.entry->name) : std::string_view();
            if (!owner.empty() && name != owner) continue;
            for (FieldHandle& f : FieldsOf(c)) {
                if (f.name != field) continue;
                // Two matches in the same round are ambiguous, and neither is chosen. A
                // rectangle's field never clashes with a widget's, as they are met in different
                // rounds.
                if (found) {
                    errors_.push_back(
                        {where.place, fmt::format("'{}' is a field of both {} and {}: write {}.{}", field,
                                                  foundOwner, name, name, field)});
                    return nullptr;
                }
                found = &f;
                foundOwner = name;
            }
        }
        if (found) break;
    }
    if (!found)
        errors_.push_back(
            {where.place, fmt::format("<{}> has no field '{}'", built.element->tag, attribute)});
    return found;
}

// Whether a plain size= means the box: true when no component but the rectangle has a field called
// "size". This follows the order in which FindField searches, so the two must change together.
bool TemplateBuilder::SizeIsRectangles(const Built& built) const {
    for (size_t i = 0; i < built.componentCount; ++i) {
        const BuiltComponent& c = components_[built.firstComponent + i];
        if (c.rectangle) continue;
        for (size_t k = 0; k < c.fieldCount; ++k)
            if (fields_[c.firstField + k].name == "size") return false;
    }
    return true;
}

// Applies the attributes that are not plain fields. It runs before the field loop in
// SetAttributes, so a field attribute such as pivot= is applied after an anchors preset and has
// the last word. False means the element asked for a rectangle it lacks, and its remaining
// attributes are then skipped.
bool TemplateBuilder::SetRectShorthands(Built& built) {
    auto* rect = built.node->GetComponent<RectTransform>();
    const TemplateElement& e = *built.element;
    const TemplateAttribute* anchors = e.Find("anchors");
    if (!rect) {
        if (!SetWorldPosition(built)) return false;
    } else if (anchors) {
        // Given anchors are kept even beside a size: anchors="stretch" size="-20 -20" stays a
        // stretch, made smaller. Only a size with no anchors of any kind falls through to the
        // centred box below.
        SetAnchorsShorthand(*rect, *anchors);
    } else if (e.Find("size") && !e.Find("anchorMin") && !e.Find("anchorMax") && SizeIsRectangles(built)) {
        // A size alone means a box of that size, not a stretch grown by it.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    }
    SetScaleAndRotation(built);
    return true;
}

// For nodes without a rectangle. Anchors or a pivot give false and end the element's attributes,
// while a malformed pos only records its error and returns true, so the others are still checked.
bool TemplateBuilder::SetWorldPosition(Built& built) {
    const TemplateElement& e = *built.element;
    for (std::string_view name : {"anchors", "pivot"})
        if (const TemplateAttribute* a = e.Find(name)) {
            errors_.push_back({a->place, fmt::format("<{}> has no rectangle for {}=", e.tag, name)});
            return false;
        }
    // A world object's parts sit at offsets from it: pos is then the node's own position.
    if (const TemplateAttribute* a = e.Find("pos")) {
        Vec2 position;
        if (ParseTemplateValue(a->value, position))
            built.node->SetLocalPosition(position);
        else
            errors_.push_back({a->place, fmt::format("pos=\"{}\" is not two numbers", a->value)});
    }
    return true;
}

// Tries the presets first, then four numbers in the order min x, min y, max x, max y: "0 0.5 1 1"
// spans the upper half. A preset sets the pivot too; numbers leave it as it was.
void TemplateBuilder::SetAnchorsShorthand(RectTransform& rect, const TemplateAttribute& anchors) {
    bool known = false;
    for (const AnchorPreset& p : kAnchorPresets) {
        if (p.name != anchors.value) continue;
        rect.SetAnchors(p.min, p.max);
        rect.SetPivot(p.pivot);
        known = true;
    }
    float v[4];
    if (!known && SplitTemplateNumbers(anchors.value, v, 4) == 4) {
        rect.SetAnchors({v[0], v[1]}, {v[2], v[3]});
        known = true;
    }
    if (!known)
        errors_.push_back({anchors.place, fmt::format("anchors=\"{}\" is neither a preset (stretch, top, "
                                                      "top-left, ...) nor four numbers",
                                                      anchors.value)});
}

// Applies to nodes with and without a rectangle.
void TemplateBuilder::SetScaleAndRotation(Built& built) {
    const TemplateElement& e = *built.element;
    Vec2 scale;
    if (const TemplateAttribute* a = e.Find("scale")) {
        if (ParseTemplateValue(a->value, scale))
            built.node->SetLocalScale(scale);
        else
            errors_.push_back({a->place, fmt::format("scale=\"{}\" is not one or two numbers", a->value)});
    }
    float degrees;
    if (const TemplateAttribute* a = e.Find("rotation")) {
        // Markup gives degrees and the node is handed radians: 90 becomes about 1.571.
        if (ParseTemplateValue(a->value, degrees))
            built.node->SetLocalRotation(degrees * 3.14159265358979f / 180.f);
        else
            errors_.push_back(
                {a->place, fmt::format("rotation=\"{}\" is not a number of degrees", a->value)});
    }
}

// Sets each attribute that names a field. One that fails records its error and the loop goes on,
// so an element can report several faults at once.
void TemplateBuilder::SetAttributes(Built& built) {
    if (!SetRectShorthands(built)) return;
    bool worldObject = built.node->GetComponent<RectTransform>() == nullptr;
    for (const TemplateAttribute& a : built.element->attributes) {
        // A world object's pos was already applied by SetWorldPosition, and it has no rectangle
        // whose field could take it.
        if (IsReserved(a.name) || (worldObject && a.name == "pos")) continue;
        FieldHandle* field = FindField(built, a.name, a);
        if (!field) continue;
        switch (field->Kind()) {
            case TemplateFieldKind::Value:
                if (!field->Set(a.value))
                    errors_.push_back(
                        {a.place, fmt::format("{}=\"{}\" is not a {}", a.name, a.value, field->TypeName())});
                break;
            case TemplateFieldKind::Template:
                // An empty value is allowed and set as it is; any other must name a template the
                // library has.
                if (!a.value.empty() && !library_.Has(a.value))
                    errors_.push_back({a.place, fmt::format("{}=\"{}\" names no template", a.name, a.value)});
                else
                    field->Set(a.value);
                break;
            case TemplateFieldKind::Reference:
            case TemplateFieldKind::ReferenceList:
                // References are bound from the other end: the target element carries ref= with
                // the field's name, and BindRef looks upwards for the owner.
                errors_.push_back(
                    {a.place, fmt::format("'{}' is bound with ref=\"{}\" on the element it points at", a.name,
                                          a.name)});
                break;
            case TemplateFieldKind::Json:
                // SetJson answers with the fault as text, empty when the value was taken.
                if (std::string fault = field->SetJson(a.value); !fault.empty())
                    errors_.push_back({a.place, fmt::format("{}=\"{}\": {}", a.name, a.value, fault)});
                break;
            case TemplateFieldKind::Other:
                errors_.push_back({a.place, fmt::format("'{}' cannot be set from a template", a.name)});
                break;
        }
    }
}

// Binds this element's node to the nearest reference field of the wanted name, starting at its
// parent, so its own components are never candidates. The search ends at the first match, whether
// or not the binding succeeds.
void TemplateBuilder::BindRef(const Built& built, const TemplateAttribute& ref) {
    // "Owner.field" names the component when a nearer one has a field of the same name.
    std::string_view owner, wanted = ref.value;
    if (size_t dot = wanted.find('.'); dot != std::string_view::npos) {
        owner = wanted.substr(0, dot);
        wanted = wanted.substr(dot + 1);
    }
    // Up to the template's own root: what lies above it is not the template's.
    for (size_t n = built.parent; n != kNoParent; n = nodes_[n].parent) {
        for (const BuiltComponent& c : ComponentsOf(nodes_[n])) {
            if (!owner.empty() && (!c.entry || c.entry->name != owner)) continue;
            for (size_t k = 0; k < c.fieldCount; ++k) {
                const FieldHandle& f = fields_[c.firstField + k];
                if (f.name != wanted) continue;
                // A field of the right name but another kind does not end the search; one further
                // on or higher up may still fit.
                if (f.Kind() != TemplateFieldKind::Reference && f.Kind() != TemplateFieldKind::ReferenceList)
                    continue;
                // A single reference takes one element only, while a list may be bound again by
                // further refs.
                if (f.Kind() == TemplateFieldKind::Reference && f.Bound()) {
                    errors_.push_back(
                        {ref.place, fmt::format("ref=\"{}\" is bound twice; make the field a list to "
                                                "take several",
                                                ref.value)});
                    return;
                }
                std::string missing = f.Bind(*built.node);
                // Marked even when Bind fails, so that CheckBound does not report the same field a
                // second time as unbound.
                attempted_[c.firstField + k] = true;
                if (!missing.empty())
                    errors_.push_back({ref.place, fmt::format("ref=\"{}\" wants a {}, which <{}> has not",
                                                              ref.value, missing, built.element->tag)});
                return;
            }
        }
    }
    // Also reached by a non-empty ref on the root itself, which has no parent to search.
    errors_.push_back(
        {ref.place, fmt::format("ref=\"{}\": no component above has a field of that name", ref.value)});
}

// With anchors="center", size="-20 40" is an error, since the anchors meet across and the width is
// below 0. With anchors="top" the same size is accepted: it stretches across, and down, where the
// anchors meet, 40 is not negative.
void TemplateBuilder::CheckSize(const Built& built) {
    const auto* rect = built.node->GetComponent<RectTransform>();
    if (!rect) return;
    // A size less than nothing only shrinks a stretch: on anchors that meet it leaves no room, and
    // a text there lays itself out on no width at all.
    const RectSpec& spec = rect->spec;
    const bool pinnedAcross = spec.anchorMin.x == spec.anchorMax.x && spec.sizeDelta.x < 0;
    const bool pinnedDown = spec.anchorMin.y == spec.anchorMax.y && spec.sizeDelta.y < 0;
    if (!pinnedAcross && !pinnedDown) return;
    const TemplateElement& e = *built.element;
    const TemplateAttribute* size = e.Find("size");
    // Points the error at the size as written in either form, or at the element when the size came
    // from elsewhere.
    if (!size) size = e.Find("RectTransform.size");
    // When both directions are at fault the message names only "across".
    errors_.push_back({size ? size->place : e.place,
                       fmt::format("size \"{} {}\" is negative {} on anchors that meet there: stretch the "
                                   "anchors or give the size itself",
                                   spec.sizeDelta.x, spec.sizeDelta.y, pinnedAcross ? "across" : "down")});
}

// Reports each single reference that no ref filled, at the element that holds the component, not
// at the one that should have pointed to it.
void TemplateBuilder::CheckBound() {
    for (const BuiltComponent& c : components_) {
        const Built& built = nodes_[c.node];
        for (size_t k = 0; k < c.fieldCount; ++k) {
            const FieldHandle& f = fields_[c.firstField + k];
            // A list may well be empty; a single handle must point somewhere.
            if (f.Kind() != TemplateFieldKind::Reference || f.Bound()) continue;
            if (attempted_[c.firstField + k]) continue;
            auto optional = [&f](const std::vector<std::string>& names) {
                return std::find(names.begin(), names.end(), f.name) != names.end();
            };
            // A field may be excused by optional= on this element or for every use by the type's
            // registration, as REGISTER_COMPONENT(ScrollView, "viewport") does. An unregistered
            // type has no such list.
            if (optional(built.optional) || (c.entry && optional(c.entry->optionalFields))) continue;
            errors_.push_back(
                {built.element->place,
                 fmt::format("{} field '{}' ({}) is not bound: add ref=\"{}\" to an element inside, or "
                             "optional=\"{}\" here",
                             c.entry ? c.entry->name : "a component's", f.name, f.TypeName(), f.name,
                             f.name)});
        }
    }
}

}  // namespace engine
