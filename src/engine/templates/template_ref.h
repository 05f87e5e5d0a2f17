// A field that names a template for a component to build later (list rows, item cells, effects).
// The builder checks that the template exists; the component instantiates it when it needs one.
#pragma once
#include <string>

namespace engine {

class Node;
class TemplateLibrary;

struct TemplateRef {
    std::string name;

    bool Empty() const { return name.empty(); }
    // A new instance under `parent`, or null with the reason logged.
    Node* Instantiate(Node* parent) const;
    Node* Instantiate(Node* parent, const TemplateLibrary& library) const;
};

}  // namespace engine
