// A text stamp drawn on the page open in a writer context, a new page of
// an output or a page of an opened source being edited in place; see
// TextStampDraw.h.
#include <ctime>
#include <string>

#include "AnsiText.h"

#include "ColorState.h"
#include "GraphicsState.h"
#include "StringWriters.h"
#include "TextStampDraw.h"
#include "TextStampRenderer.h"
#include "WriterContext.h"
#include "WriterInternal.h"
#include "annots/Annotations.h"
#include "fonts/FontLookup.h"
#include "text/TextOperators.h"

namespace {

// An Info value as stamp text: 8-bit values are taken as they are; a
// UTF-16BE value (FE FF, ended by two NULs) would end at its first NUL
// byte, so it is turned into the stamp font's single-byte encoding.
std::string InfoAsStampText(const char *value)
{
    if (!value)
        return {};
    if (!IsUtf16Text(value))
        return value;
    const unsigned char *v = reinterpret_cast<const unsigned char *>(value);
    const size_t end = TextLength(value) - 2;  // where the zero unit lies
    std::string utf8;
    for (size_t i = 2; i < end; i += 2) {
        unsigned code = unsigned(v[i]) << 8 | v[i + 1];
        if (code >= 0xD800 && code <= 0xDFFF) {
            // A surrogate pair names a character no single-byte encoding has.
            if (code < 0xDC00 && i + 2 < end)
                i += 2;
            utf8 += '?';
            continue;
        }
        if (code < 0x80) {
            utf8 += char(code);
        } else if (code < 0x800) {
            utf8 += char(0xC0 | code >> 6);
            utf8 += char(0x80 | (code & 0x3F));
        } else {
            utf8 += char(0xE0 | code >> 12);
            utf8 += char(0x80 | ((code >> 6) & 0x3F));
            utf8 += char(0x80 | (code & 0x3F));
        }
    }
    return tolvane::Utf8ToAnsi(utf8);
}

// The stamp's operators, written into the writer's open content stream.
class WriterStampTarget : public StampDrawTarget {
public:
    WriterStampTarget(WriterContext *ctx, const StampDocument &document) : ctx_(ctx), document_(document) {}

    int FindFont(const char *name, bool standard) override
    {
        // Standard fonts in the default encoding of the page defaults
        // ("host": Windows-1252 for the text fonts); Symbol and ZapfDingbats
        // have no such encoding, only their own built-in one. Any other
        // name is a face name of an installed font.
        if (!standard)
            return ::FindFontByName(ctx_, name, 0);
        const int code = StandardFontCode(name);
        return ::FindFont(ctx_, name, code == 400 || code == 500 ? "builtin" : "host", 0);
    }
    void SetFont(int font, double size) override { ::SetFont(ctx_, font, float(size)); }
    double StringWidth(const std::string &text, int font, double size) override
    {
        return ::StringWidth(ctx_, text.c_str(), font, float(size));
    }
    void SaveGraphicsState() override { ::SaveGraphicsState(ctx_); }
    void RestoreGraphicsState() override { ::RestoreGraphicsState(ctx_); }
    void Translate(double x, double y) override { ::Translate(ctx_, float(x), float(y)); }
    void Rotate(double degrees) override { ::Rotate(ctx_, float(degrees)); }
    void SetRgbColor(double r, double g, double b) override
    {
        ::SetColor(ctx_, "both", "rgb", float(r), float(g), float(b), 0);
    }
    void SetTextRendering(int mode) override
    {
        char name[16];
        if (CopyTextRenderingName(name, sizeof name))
            SetParameterValue(ctx_, name, float(mode));
    }
    void SetTextPos(double x, double y) override { ::SetTextPos(ctx_, float(x), float(y)); }
    void Show(const std::string &text) override { ::Show(ctx_, text.c_str()); }
    void NextLine() override { ::ContinueText(ctx_, ""); }

    // Links get an invisible border: the stamp itself is what the reader sees.
    void AddWebLink(const StampRect &r, const char *address) override
    {
        SetBorderStyle(ctx_, "solid", 0);
        ::AddWebLink(ctx_, float(r.x1), float(r.y1), float(r.x2), float(r.y2), address);
    }
    void AddLocalLink(const StampRect &r, int page) override
    {
        SetBorderStyle(ctx_, "solid", 0);
        ::AddLocalLink(ctx_, float(r.x1), float(r.y1), float(r.x2), float(r.y2), page, "retain");
    }
    void AddLaunchLink(const StampRect &r, const char *file) override
    {
        SetBorderStyle(ctx_, "solid", 0);
        ::AddLaunchLink(ctx_, float(r.x1), float(r.y1), float(r.x2), float(r.y2), file);
    }
    void AddPdfLink(const StampRect &r, const char *file, int page) override
    {
        SetBorderStyle(ctx_, "solid", 0);
        ::AddPdfLink(ctx_, float(r.x1), float(r.y1), float(r.x2), float(r.y2), file, page, nullptr);
    }

    int ContentStreamCount() override { return ctx_->page.contentCount; }
    void FinishStampStream(int first, int background) override
    {
        EndStreamObject(ctx_);
        BeginStreamObject(ctx_);
        // Every stream the stamp wrote into, up to the one just begun.
        if (document_.placeStream)
            for (int i = first; i < ctx_->page.contentCount - 1; ++i)
                document_.placeStream(ctx_, i, background);
    }

private:
    WriterContext *ctx_;
    const StampDocument &document_;
};

}  // namespace

int DrawTextStamp(WriterContext *ctx, const TextStamp *stamp, const StampDocument &document)
{
    if (!stamp || !IsLiveContext(ctx) || !ctx->page.pageId || !ctx->stream.objectId)
        return 0;

    StampPage page;
    // A source's box may be of any size; kept where int arithmetic holds.
    page.geometry.width = ClampPagePoints(ctx->page.width);
    page.geometry.height = ClampPagePoints(ctx->page.height);
    page.geometry.rotation = NormalizeDegrees(ctx->page.rotation);
    if (ctx->page.cropBox.set) {
        page.originX = ClampPagePoints(ctx->page.cropBox.llx);
        page.originY = ClampPagePoints(ctx->page.cropBox.lly);
    }

    // The page being drawn: a page of the source under edit, else the page
    // just appended (after the source's own pages on an opened source).
    StampMacroInputs macros;
    const int sourcePages = document.sourcePages;
    macros.pageNumber = document.editedPage ? document.editedPage : sourcePages + ctx->pageCount;
    macros.pageCount = sourcePages + ctx->pageCount;
    page.pageCount = macros.pageCount;
    const std::string title = InfoAsStampText(GetInfoValue(ctx, "Title"));
    const std::string author = InfoAsStampText(GetInfoValue(ctx, "Author"));
    const std::string subject = InfoAsStampText(GetInfoValue(ctx, "Subject"));
    macros.title = title.c_str();
    macros.author = author.c_str();
    macros.subject = subject.c_str();
    std::string outputName;
    if (document.sourceName)
        outputName = document.sourceName;
    else if (ctx->outputName)
        outputName = ctx->outputName;
    macros.outputName = outputName.c_str();
    macros.now = LocalStampTime(std::time_t(WallTime(ctx)));

    WriterStampTarget target(ctx, document);
    return RenderTextStamp(*stamp, page, macros, target);
}
