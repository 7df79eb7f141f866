// Adding our annotations to the dictionary of a page rewritten in place.
//
// The dictionary is read as PDF tokens, so "/Annots" inside a string or a
// nested dictionary is never taken for the page's entry, and the end of
// the array is found by depth, not by the first "]" in the text.
#include <string_view>

#include "Formatter.h"
#include "Objects.h"
#include "PdfText.h"
#include "WriterInternal.h"
#include "annots/Annotations.h"

namespace {

constexpr size_t npos = std::string_view::npos;
using pdftext::TokenKind;

// The text between the brackets of the array that starts at the first
// token of `text`; false when no complete array starts there.
bool ArrayInside(std::string_view text, std::string &inside)
{
    pdftext::Token open = pdftext::NextToken(text, 0);
    size_t end = open.kind == TokenKind::ArrayOpen ? pdftext::ValueEnd(text, open.begin) : npos;
    if (end == npos)
        return false;
    inside = std::string(text.substr(open.end, end - 1 - open.end));
    return true;
}

}  // namespace

bool MergeAnnotsIntoPage(WriterContext *ctx, std::string &pageDict, AnnotsArrayReader *reader)
{
    AnnotationList *list = GetAnnotationList(ctx);
    if (!IsLiveContext(ctx) || !list || list->page.empty())
        return true;
    std::string_view t = pageDict;
    pdftext::Token open = pdftext::NextToken(t, 0);
    size_t end = open.kind == TokenKind::DictOpen ? pdftext::ValueEnd(t, open.begin) : npos;
    if (end == npos)
        return false;
    size_t close = end - 2;  // the dictionary's own ">>"

    // The top-level /Annots entry, if any. A key that is no name, or a
    // value that runs past the end, makes the page no dictionary of ours
    // to edit.
    size_t valueBegin = npos, valueEnd = npos;
    for (size_t p = open.end;;) {
        pdftext::Token key = pdftext::NextToken(t, p);
        if (key.begin >= close)
            break;
        if (key.kind != TokenKind::Name)
            return false;
        pdftext::Token value = pdftext::NextToken(t, key.end);
        size_t ve = value.begin < close ? pdftext::ValueEnd(t, value.begin) : npos;
        if (ve == npos || ve > close)
            return false;
        if (t.substr(key.begin, key.end - key.begin) == "/Annots") {
            valueBegin = value.begin;
            valueEnd = ve;
        }
        p = ve;
    }

    // The elements the page has already, as array text without brackets.
    std::string existing;
    if (valueBegin != npos) {
        std::string_view value = t.substr(valueBegin, valueEnd - valueBegin);
        int num = 0, gen = 0;
        if (value.front() == '[') {
            existing = std::string(value.substr(1, value.size() - 2));
        } else if (pdftext::ParseReference(value, num, gen)) {
            std::string array;
            if (!reader || !reader->ReadArray(num, gen, array) || !ArrayInside(array, existing))
                return false;
        }
        // Any other value (null) holds no annotations.
    }

    std::string refs;
    for (Annotation &a : list->page) {
        a.objectId = AllocObjectId(ctx);
        refs += " " + std::to_string(ObjectNumber(ctx, a.objectId)) + " 0 R";
        list->pending.push_back(std::move(a));
    }
    list->page.clear();

    std::string array = "[" + existing + refs + " ]";
    if (valueBegin != npos)
        pageDict = std::string(t.substr(0, valueBegin)) + array + std::string(t.substr(valueEnd));
    else
        pageDict = std::string(t.substr(0, close)) + " /Annots " + array + " " + std::string(t.substr(close));
    return true;
}
