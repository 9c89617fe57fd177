#pragma once

#include "engine/browser/JSValue.h"

/// Values as JSON. Scalars are themselves; everything else is an array that begins with a tag:
///
///     ["u"]                                        undefined
///     ["n", "NaN" | "Infinity" | "-Infinity"]      a number that JSON lacks
///     ["a", element...]                            an array
///     ["o", (name, value)...]                      an object for the page
///     ["r", id, slot, [method...], (name, value)...]  an object of the page
namespace kro::browser::detail {

struct Lease;

void appendValue(std::string& out, const JSValue& value);
void appendArray(std::string& out, const JSArray& elements);

/// Turns parsed JSON into the value that it stands for, and raises `highestId` to the ids that it meets.
JSValue decodeValue(const JSValue& data, const std::shared_ptr<const Lease>& lease, RemoteId& highestId);
/// The elements of what stands for an array, as `decodeValue` gives them; none for anything else.
JSArray decodeElements(const JSValue& data, const std::shared_ptr<const Lease>& lease, RemoteId& highestId);
/// The same from the parsed elements of what stands for an array, which become the result's.
JSArray decodeElements(JSArray tagged, const std::shared_ptr<const Lease>& lease, RemoteId& highestId);

} // namespace kro::browser::detail
