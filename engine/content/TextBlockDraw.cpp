#include <cstdio>
#include <string>

#include "StampItemsDraw.h"
#include "TextStamp.h"

namespace {

// Text files larger than this are not laid out on a page.
constexpr long kMaxTextBlockBytes = 1 << 20;

bool ReadTextFile(const char *name, std::string &text)
{
    FILE *f = std::fopen(name, "rb");
    if (!f)
        return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() <= size_t(kMaxTextBlockBytes))
        text.append(buffer, n);
    bool ok = !std::ferror(f) && text.size() <= size_t(kMaxTextBlockBytes);
    std::fclose(f);
    return ok;
}

}  // namespace

bool TextBlockAsStamp(const TextBlockStamp *stamp, std::string &lines, TextStamp &t)
{
    std::string text;
    if (!stamp || !stamp->fileName || !ReadTextFile(stamp->fileName, text))
        return false;
    // Lines end with LF as the text stamp lays them out; CR LF and CR too.
    lines.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\\') {
            lines += "\\\\";  // the file's text is shown as it is, never read as a macro
        } else if (text[i] != '\0') {
            lines += text[i];
        }
    }
    while (!lines.empty() && lines.back() == '\n')
        lines.pop_back();
    t = TextStamp{};
    t.fontName = stamp->fontName ? stamp->fontName : "Courier";
    t.text = lines.c_str();
    t.x = stamp->x;
    t.y = stamp->y;
    t.fontSize = stamp->fontSize > 0 ? stamp->fontSize : 12;
    t.color = stamp->color;
    t.wordWrap = 0;
    return true;
}
