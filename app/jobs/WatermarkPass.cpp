// The watermark pass over one written output.
#include "WatermarkPass.h"

#include <memory>

#include "PdfDocument.h"
#include "StampCanvas.h"
#include "TextStamp.h"

namespace tolvane {

void MakeWatermarkStamp(const WatermarkSettings &w, TextStamp &stamp)
{
    stamp = TextStamp{};
    stamp.fontName = "Times-Roman";
    stamp.text = w.text.c_str();
    // The settings keep a position outside 0..8 as 0 already; a value
    // past them still has to be an anchor, never a corner near the origin.
    const int position = w.position >= 0 && w.position <= 8 ? w.position : 0;
    stamp.x = stamp.y = -(position + 1);
    stamp.color = w.color;
    stamp.fontSize = w.fontSize;
    stamp.outline = 0;
    stamp.rotation = w.rotation;
    stamp.background = w.background ? 1 : 0;
    stamp.boxWidth = 0;
    stamp.boxHeight = 0;
    stamp.alignment = 1;
    stamp.xOffset = w.offsetX;
    stamp.yOffset = w.offsetY;
    stamp.linkKind = 0;
}

std::string BindFileNameMacros(const std::string &text, const std::string &name)
{
    auto escaped = [](const std::string &s) {
        std::string out;
        for (char c : s) {
            if (c == '\\')
                out += '\\';
            out += c;
        }
        return out;
    };
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash);
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Macros are a backslash and one byte; the pair is taken whole, so
        // an escaped backslash followed by an f is no file-name macro.
        const char m = text[++i];
        if (m == 'F')
            out += escaped(folder);
        else if (m == 'f')
            out += escaped(file);
        else
            out += '\\', out += m;
    }
    return out;
}

int StampWatermark(const std::string &path, const WatermarkSettings &w, const std::string &password,
                   const std::string &shownName)
{
    if (!w.enabled || path.empty())
        return 0;

    auto doc = std::make_unique<PdfDocument>();
    int rc = doc->Open(path.c_str(), nullptr, nullptr, nullptr, 0);
    if (rc == -2)
        rc = doc->Open(path.c_str(), password.c_str(), password.c_str(), nullptr, 0);
    if (rc != 1)
        return -1;

    WatermarkSettings bound = w;
    // Bound here, not left to the page: a file with object streams is
    // stamped on a rewritten copy under a temporary name of its own.
    bound.text = BindFileNameMacros(w.text, shownName.empty() ? path : shownName);
    TextStamp stamp;
    MakeWatermarkStamp(bound, stamp);
    // One canvas serves every page: replaying a drawing leaves it as it was.
    StampCanvas canvas;
    if (canvas.AddText(&stamp) != 1)
        return -1;

    bool stamped = true;
    const int pages = doc->GetPageCount();
    for (int i = 1; i <= pages; ++i)
        if (doc->Add(&canvas, 1, i) != 1)
            stamped = false;
    canvas.FreeDrawList();

    // A page that could not be stamped still leaves the others stamped; the
    // update is written either way, and the result says what happened.
    if (doc->Close() != 1)
        stamped = false;
    return stamped ? 1 : -1;
}

}  // namespace tolvane
