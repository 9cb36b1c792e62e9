// The texts every compiled base is made from, built into the compiler: the
// schemas of its stores (testdata/schemas: "attrib", "refbook", "portfol",
// "bookmrk", "search") and the base template (tools/htmlbase/basetemplate.ini).
#pragma once

#include <string_view>

// The schema text of the name; empty for an unknown name.
std::string_view ClBaseSchemaText(const char* name);

std::string_view ClBaseTemplateText();
