// The rule for an output file that the user types or chooses (the Delete
// and Merge pages): an absolute path of a file ending in ".pdf" in any
// case, with a name before it. Checking it creates every missing folder.
#pragma once

#include <string>

namespace tolvane {

// True when the path follows the rule and its folders exist (made when
// missing) and it names no folder; false when it is refused.
bool CheckOutputFile(const std::string &path);

}  // namespace tolvane
