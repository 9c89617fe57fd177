#pragma once

#include <memory>

namespace kro::tools {

/// Shares the ownership of an object that carries no count of its own.
template <class T>
using TOwnedPointer = std::shared_ptr<T>;

} // namespace kro::tools
