#pragma once

#include <glm/vec2.hpp>

namespace kro {

using vec2i = glm::ivec2;
using vec2f = glm::vec2;

} // namespace kro
