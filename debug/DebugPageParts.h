#pragma once
// Small helpers the debug pages share: copies of a hidden template beside it, and labels.

#include <string>

namespace engine {
class GameObject;
}

namespace Korvane {

// An active copy of the template under the same parent, its first text label set to `label`.
engine::GameObject* CopyBeside(const engine::GameObject& templateObject, const std::string& label);

}  // namespace Korvane
