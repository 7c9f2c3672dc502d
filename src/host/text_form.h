#pragma once
// The text forms of values in log lines, one rule per kind of value:
// floats in the shortest form that reads back (0.5, 2), bools as True/False, vectors as (x, y, z)
// with one decimal, colours as RGBA(r, g, b, a) with three decimals, a node or component as its
// node's name and its kind in parentheses, enumerations by name (their number outside the range).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/math.h"

namespace host {

class Node;
class Component;

std::string toText(float value);
std::string toText(bool value);
std::string toText(Vec2 value);
std::string toText(Vec3 value);
std::string colorText(Color value);
// "Gage (Image)"; a node alone is "Name (Node)". None reads "null".
std::string toText(const Node* node);
std::string toText(const Component* component);
std::string enumText(std::int32_t value, std::initializer_list<std::string_view> names);
// Arrays show their element type, not their content: "Vec3[]".
std::string arrayText(std::string_view elementType);

}  // namespace host
