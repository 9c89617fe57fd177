#pragma once

// The tables through which scripts call a page. They hold nothing but ids, so scripts may copy and keep them; once the
// screen is gone, the ids find nothing. Every failure is logged and gives null.

#include "engine/script/binding/Object.h"

namespace kro::ui {

class UIView;

[[nodiscard]] script::Object connectToUi(UIView& view, const std::string& hostName, const script::Object& value);
void disconnectFromUi(UIView& view, const script::Object& connection);

} // namespace kro::ui
