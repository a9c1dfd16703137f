#pragma once
// The display tree as text, one object a line, indented two spaces per depth:
//   kind [#name] ["path or text"] x= y= xScale= yScale= rotation= alpha= visible= centre=(cx,cy)
// x and y are in the parent's coordinates; the centre is in content coordinates.
#include <string>

namespace eng {

class DisplayObject;

std::string dumpTree(const DisplayObject& root);

}  // namespace eng
