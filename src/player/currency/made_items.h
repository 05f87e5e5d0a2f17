// The chips and equipment that a grant makes come without saves of their own: whoever keeps the
// grant starts theirs, or they would be gone on quitting while the grant itself is stored.
#pragma once
#include <memory>
#include <vector>

namespace cb {

class Chip;
class Equipment;

// Starts the saves without waiting for them; a list that is empty saves nothing.
void SaveMadeItems(const std::vector<std::shared_ptr<Chip>>& chips,
                   const std::vector<std::shared_ptr<Equipment>>& equipment);

}  // namespace cb
