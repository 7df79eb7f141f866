// Type 1 font programs for embedding: PFB files (segmented binary) and PFA
// files (text with a hex-encoded private part), split into the three parts
// a PDF font file stream holds: the clear text, the encrypted part in
// binary, and the trailer of zeros and "cleartomark".
#pragma once

#include <string>

namespace tolvane::fonts {

struct Type1Parts {
    std::string clear, encrypted, trailer;
};

// False for a file that is neither a well-formed PFB nor a PFA file.
bool ParseType1Program(const std::string &bytes, Type1Parts &out);
bool ReadType1Program(const std::string &path, Type1Parts &out);

}  // namespace tolvane::fonts
