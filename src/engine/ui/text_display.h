// What a text field needs of the label that shows its text: set the text, shown literally so that
// whatever a player typed is never read as markup. The text module's label implements it.
#pragma once
#include <string>

namespace engine {

class TextDisplay {
public:
    virtual ~TextDisplay() = default;
    virtual void ShowLiteralText(const std::string& text) = 0;
};

}  // namespace engine
