// The annotation objects: one per link, written after the pages that list
// them, with every outside text (addresses, file names) through the string
// writer and encrypted with the annotation's object key when the output is.
#include "Formatter.h"
#include "Objects.h"
#include "OutputBuffer.h"
#include "StringWriters.h"
#include "UpdateLink.h"
#include "WriterInternal.h"
#include "annots/Annotations.h"

namespace {

constexpr int kErrorUnknownAnnotation = 10;

void WriteBorder(WriterContext *ctx, const Annotation &a)
{
    const AnnotationBorder &b = a.border;
    if (b.IsDefault())
        return;
    static const char *const kStyles[] = {"S", "D", "B", "I", "U"};
    // /W always: without it readers take the default width of 1 and draw a
    // frame around a link meant to be invisible.
    WriteFormat(ctx, "/BS <</Type/Border /W %f ", double(b.width));
    if (b.style > 0 && b.style < 5)
        WriteFormat(ctx, "/S/%s ", kStyles[b.style]);
    if (b.style == 1)
        WriteFormat(ctx, "/D[%f %f] ", double(b.dashOn), double(b.dashOff));
    WriteFormat(ctx, ">> /Border[0 0 %f", double(b.width));
    if (b.style == 1 && (b.dashOn != 0 || b.dashOff != 0))
        WriteFormat(ctx, "[%f %f]", double(b.dashOn), double(b.dashOff));
    WriteText(ctx, "] ");
    WriteFormat(ctx, "/C[%f %f %f] ", double(b.r), double(b.g), double(b.b));
}

void WriteRect(WriterContext *ctx, const Annotation &a)
{
    WriteFormat(ctx, "/Rect[%f %f %f %f] ", double(a.rect[0]), double(a.rect[1]), double(a.rect[2]), double(a.rect[3]));
    WriteBorder(ctx, a);
}

struct PageRef {
    long number = 0;  // 0: the document has no such page
    int generation = 0;
};

// Page n of this document: in an update of an opened file the source's
// pages come first (under their own numbers), then the pages appended.
PageRef PageObject(WriterContext *ctx, int page)
{
    PageRef ref;
    if (const UpdateLink *s = ctx->update) {
        if (page >= 1 && page <= s->SourcePageCount()) {
            int number = 0;
            if (s->SourcePageObject(page, number, ref.generation))
                ref.number = number;
            return ref;
        }
        page -= s->SourcePageCount();
    }
    if (page >= 1 && page <= ctx->pageCount && ctx->pageIds && ctx->pageIds[page] > 0)
        ref.number = long(ObjectNumber(ctx, ctx->pageIds[page]));
    return ref;
}

void WriteLocalLink(WriterContext *ctx, PageRef page, const Annotation &a)
{
    WriteText(ctx, "/Subtype/Link ");
    WriteRect(ctx, a);
    static const char *const kDest[] = {"/Dest[%ld %d R /XYZ null null 0] ", "/Dest[%ld %d R /Fit] ",
                                        "/Dest[%ld %d R /FitH 0] ", "/Dest[%ld %d R /FitV 0] ",
                                        "/Dest[%ld %d R /FitB] "};
    WriteFormat(ctx, kDest[a.destination >= 0 && a.destination < 5 ? a.destination : 0], page.number, page.generation);
}

// "/F" and a file name: literal, or encrypted hex for this object.
void WriteFileValue(WriterContext *ctx, const Annotation &a)
{
    WriteText(ctx, "/F");
    WriteStringValue(ctx, a.objectId, 0, a.target.data(), a.target.size());
    WriteChar(ctx, ' ');
}

void WritePdfLink(WriterContext *ctx, const Annotation &a)
{
    WriteRect(ctx, a);
    WriteText(ctx, "/A <</Type/Action/S/GoToR ");
    // The page of another file is named by its number: our object numbers
    // mean nothing there.
    static const char *const kDest[] = {"/D[%d /XYZ null null 0] ", "/D[%d /Fit] ", "/D[%d /FitH 2000] ",
                                        "/D[%d /FitV 0] ", "/D[%d /FitB] "};
    WriteFormat(ctx, kDest[a.destination >= 0 && a.destination < 5 ? a.destination : 1], a.page - 1);
    WriteText(ctx, "/F <</Type/FileSpec ");
    WriteFileValue(ctx, a);
    WriteText(ctx, ">> >> /Subtype/Link ");
}

void WriteWebLink(WriterContext *ctx, const Annotation &a)
{
    WriteRect(ctx, a);
    WriteText(ctx, "/A<</S/URI/URI");
    WriteStringValue(ctx, a.objectId, 0, a.target.data(), a.target.size());
    WriteText(ctx, ">> /Subtype /Link ");
}

void WriteLaunchLink(WriterContext *ctx, const Annotation &a)
{
    WriteRect(ctx, a);
    WriteText(ctx, "/A <</Type /Action /S /Launch /F <</Type /FileSpec ");
    WriteFileValue(ctx, a);
    WriteText(ctx, ">> >> /Subtype /Link ");
}

}  // namespace

void WriteAnnotations(WriterContext *ctx)
{
    AnnotationList *list = GetAnnotationList(ctx);
    if (!list)
        return;
    for (const Annotation &a : list->pending) {
        BeginObject(ctx, a.objectId);
        PageRef page = a.kind == kAnnotLocalLink ? PageObject(ctx, a.page) : PageRef{};
        if (a.kind == kAnnotLocalLink && !page.number) {
            // A link to a page the document never got leads nowhere. Its
            // place in the page's /Annots is taken by a null object: a link
            // without a destination makes some readers crash.
            ReportErrorFormat(ctx, kErrorBadValue, "link to page %d, which the document does not have", a.page);
            WriteText(ctx, "null endobj ");
            continue;
        }
        WriteText(ctx, "<<");
        switch (a.kind) {
        case kAnnotLocalLink: WriteLocalLink(ctx, page, a); break;
        case kAnnotPdfLink: WritePdfLink(ctx, a); break;
        case kAnnotWebLink: WriteWebLink(ctx, a); break;
        case kAnnotLaunchLink: WriteLaunchLink(ctx, a); break;
        default: ReportErrorFormat(ctx, kErrorUnknownAnnotation, "annotation of unknown kind %d", a.kind); break;
        }
        WriteText(ctx, "/Type /Annot >> endobj ");
    }
    list->pending.clear();
}
