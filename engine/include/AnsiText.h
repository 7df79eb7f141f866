// The engine takes text as single-byte strings in the font's encoding; the
// standard fonts use Windows-1252 ("winansi"). This turns the
// application's UTF-8 text into that form.
#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// UTF-8 to Windows-1252. ASCII passes through unchanged; a character the
// code page cannot hold, and every malformed UTF-8 sequence, becomes
// `replacement`.
std::string Utf8ToAnsi(std::string_view utf8, char replacement = '?');

}  // namespace tolvane
