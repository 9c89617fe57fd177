#pragma once

// What the built-in page objects "System" and "SQ" do. Every argument comes from the page.

#include "engine/browser/JSValue.h"

#include <string>

namespace kro::ui::page {

void openURL(const std::string& url);
void execute(const std::string& source);

// Each calls a method of the script instance named `host` with one argument, several values as an array. Undefined
// when there is no such method; null when it raised an error.
browser::JSValue call(const std::string& host, const std::string& method, const browser::JSValue& value);
browser::JSValue callParam2(const std::string& host, const std::string& method, const browser::JSValue& first,
                            const browser::JSValue& second);
browser::JSValue callParam3(const std::string& host, const std::string& method, const browser::JSValue& first,
                            const browser::JSValue& second, const browser::JSValue& third);

/// Reports to an object with "onSuccess" and "onError", which may also stand in place of the value.
void asyncCall(const std::string& host, const std::string& method, const browser::JSValue& value,
               const browser::JSValue& callbacks);

} // namespace kro::ui::page
