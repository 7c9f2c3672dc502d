#pragma once
// Copies a component's designer-set fields onto another of its type: every field its
// describeFields lists, in that order, with the value it holds. Instancing a template copies its
// prototype's components this way instead of reading the template's JSON again.

namespace host {

class Component;

// `to` is a fresh component of `from`'s type. Throws std::logic_error when the two list different
// fields (a describeFields whose order is not stable).
void copyFields(Component& from, Component& to);

}  // namespace host
