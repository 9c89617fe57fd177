#pragma once

namespace kro::script {
template <class T>
class TableBinding;
}

namespace game::tactical {

class TacticalScene;

/// Adds the functions that spawn effects to the map's table.
void bindEffectFunctions(kro::script::TableBinding<TacticalScene>& table);

} // namespace game::tactical
