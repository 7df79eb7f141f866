// Annotations of a page: links to pages of this document, to pages of
// other PDF files, to web addresses and to files to launch. They are
// collected while the page is written, listed in the page's /Annots when
// it ends, and written as objects when the document (or update) ends.
#pragma once

#include <string>
#include <vector>

#include "WriterContext.h"

enum AnnotationKind : int {
    kAnnotTextNote = 0,
    kAnnotLocalLink = 1,
    kAnnotPdfLink = 2,
    kAnnotWebLink = 3,
    kAnnotLaunchLink = 4,
    kAnnotFileAttachment = 5,
};

struct AnnotationBorder {
    int style = 0;  // 0 solid "S", 1 dashed "D", 2 "B", 3 "I", 4 "U"
    float width = 1;
    float r = 0, g = 0, b = 0;
    float dashOn = 3, dashOff = 3;
    bool IsDefault() const
    {
        return style == 0 && width == 1 && r == 0 && g == 0 && b == 0 && dashOn == 3 && dashOff == 3;
    }
};

struct Annotation {
    int kind = kAnnotLocalLink;
    float rect[4] = {0, 0, 0, 0};
    int objectId = 0;
    std::string target;   // file name or address
    int destination = 0;  // 0 retain, 1 fitpage, 2 fitwidth, 3 fitheight, 4 fitbbox
    int page = 1;         // 1-based target page
    AnnotationBorder border;
};

// ctx->annotations points at this.
struct AnnotationList {
    std::vector<Annotation> page;     // the open page's, in the order added
    std::vector<Annotation> pending;  // listed on a written page, objects not written yet
    AnnotationBorder border;          // what the next annotation gets
};

// Life cycle, through the content hooks.
void InitAnnotationDefaults(WriterContext *ctx);
void ClearAnnotationList(WriterContext *ctx);
void FreeAnnotationList(WriterContext *ctx);
AnnotationList *GetAnnotationList(WriterContext *ctx);

// Public calls (page scope). style "solid" or "dashed".
void SetBorderStyle(WriterContext *ctx, const char *style, float width);
// destination: "retain" (default for local links), "fitpage" (default for
// links to other files), "fitwidth", "fitheight", "fitbbox".
void AddLocalLink(WriterContext *ctx, float llx, float lly, float urx, float ury, int page, const char *destination);
void AddPdfLink(WriterContext *ctx, float llx, float lly, float urx, float ury, const char *file, int page,
                const char *destination);
void AddWebLink(WriterContext *ctx, float llx, float lly, float urx, float ury, const char *address);
void AddLaunchLink(WriterContext *ctx, float llx, float lly, float urx, float ury, const char *file);

// A new page's "/Annots[...] " entry: ids are given to the page's
// annotations, which then wait for WriteAnnotations.
void WritePageAnnots(WriterContext *ctx);

// Reads the array object that an indirect /Annots names.
class AnnotsArrayReader {
public:
    virtual ~AnnotsArrayReader() = default;
    // The text of object num/gen ("[ ... ]"); false when it is no array.
    virtual bool ReadArray(int num, int gen, std::string &text) = 0;
};

// Adds the page's annotations to the dictionary text of a page rewritten
// in place ("<< ... >>"): into its direct /Annots array, into a new direct
// array that takes over the elements of an indirect one, or as a new
// /Annots entry. False, with the text unchanged and the annotations kept
// for the page, when the text is no dictionary or an indirect array
// cannot be read.
bool MergeAnnotsIntoPage(WriterContext *ctx, std::string &pageDict, AnnotsArrayReader *reader);

// The objects of every annotation listed so far.
void WriteAnnotations(WriterContext *ctx);
