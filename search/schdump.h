// The one-line-per-node listing of an evaluation tree: an inner node by its
// operation's name ("AND", "OR", "SUB"), then its left subtree, then its
// right (an OR that holds its streams as a list: each of them in order);
// a leaf by its object's own description (and the find object the object
// evaluates inside itself, if any); "No op" for an empty leaf,
// "FALSE", and "???" for anything else. Each line is indented by level plus
// the node's depth.
#pragma once

#include <functional>

#include "platform/win/types.h"

class ClSchNode;

using SchDumpLine = std::function<void(const void* key, int level, LPCSTR text)>;

void SchDumpTree(const ClSchNode* node, int level, const SchDumpLine& line);
