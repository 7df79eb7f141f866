/*
 * Adds resource entries, held as PDF text, to a page's resource dictionary. TakePageResourceGroups
 * captures what the content modules write, MergeResourceGroups splits such text into its groups,
 * and MergeResourceEntries puts each one into the page's dictionary or into the object it refers
 * to. Positions are offsets into a particular string, so they have to be found again after that
 * string changes.
 */
#include "ResourceMerge.h"

#include <utility>
#include <vector>

#include "ContentHooks.h"
#include "OutputBuffer.h"
#include "PdfText.h"
#include "WriterRecord.h"


namespace {

using pdftext::KeyValue;
using pdftext::Span;

// Entries of ours replace the values of names the dictionary has already
// (our stream uses the name) and are added before its ">>" otherwise.
bool MergeIntoDictionary(std::string &dict, const std::vector<std::pair<std::string, std::string>> &entries)
{
    if (!pdftext::FindDictionary(dict).found())
        return false;
    std::string text = dict;
    std::vector<std::pair<std::string, std::string>> added;
    for (const auto &entry : entries) {
        // SetKey may change the length of the text, so the dictionary's span is looked up afresh
        // for each entry.
        Span span = pdftext::FindDictionary(text);
        if (pdftext::FindKey(text, span, entry.first).key.found())
            text = pdftext::SetKey(text, span, entry.first, entry.second);
        else
            added.push_back(entry);
    }
    dict = pdftext::AddEntries(text, pdftext::FindDictionary(text), added);
    return true;
}

std::string EntriesAsDictionary(const std::vector<std::pair<std::string, std::string>> &entries)
{
    std::string out = "<< ";
    for (const auto &[name, value] : entries)
        out += name + " " + value + " ";
    return out + ">>";
}

}  // namespace

bool MergeResourceEntries(std::string &resources, std::string_view key, std::string_view entries,
                          ResourceObjects *objects)
{
    auto list = pdftext::ParseEntries(entries);
    Span dict = pdftext::FindDictionary(resources);
    if (!dict.found())
        return false;
    // Nothing to add counts as success, and no empty group is created under the key.
    if (list.empty())
        return true;
    KeyValue kv = pdftext::FindKey(resources, dict, key);
    if (!kv.key.found()) {
        resources = pdftext::SetKey(resources, dict, key, EntriesAsDictionary(list));
        return true;
    }
    std::string value(kv.value.in(resources));
    int num = 0, gen = 0;
    if (pdftext::ParseReference(value, num, gen)) {
        // The merge works on a copy that is handed back only on success, so a failure leaves the
        // object as it was. The page's own text keeps the reference either way.
        std::string target;
        if (!objects || !objects->ReadDictionary(num, gen, target) || !MergeIntoDictionary(target, list))
            return false;
        objects->ReplaceDictionary(num, gen, target);
        return true;
    }
    if (!MergeIntoDictionary(value, list))
        value = EntriesAsDictionary(list);  // not a dictionary (null, damaged): ours is all there is
    // The span still fits because resources has not changed since FindKey. In "<< /Font << /A 1 0
    // R >> >>" the value spans 9 to 23: the first 9 bytes and the tail from 23 are kept around the
    // new value.
    resources = std::string(resources, 0, kv.value.begin) + value + std::string(resources, kv.value.end);
    return true;
}

bool MergeResourceGroups(std::string &resources, std::string_view groups, ResourceObjects *objects)
{
    bool ok = true;
    std::string wrapped = "<<" + std::string(groups) + ">>";
    std::string_view w(wrapped);
    for (const KeyValue &kv : pdftext::DictionaryEntries(w, pdftext::FindDictionary(w))) {
        std::string_view value = kv.value.in(w);
        Span inner = pdftext::FindDictionary(value);
        if (!inner.found())
            continue;
        // Strips the two-byte brackets at each end: "<</A 1 0 R >>" has begin 0 and end 13, so 9
        // bytes from offset 2 remain, "/A 1 0 R ".
        std::string_view entries = value.substr(inner.begin + 2, inner.end - inner.begin - 4);
        // The call stands before "&& ok" so that later groups are still merged after one fails; a
        // false result does not undo those already merged.
        ok = MergeResourceEntries(resources, kv.key.in(w), entries, objects) && ok;
    }
    return ok;
}

std::string TakePageResourceGroups(WriterContext *ctx)
{
    // The modules write through the context's output: lend them a fresh
    // buffer that never reaches the file, then put the document's back.
    OutputBuffer *document = ctx->output;
    WriterWriteFn write = ctx->writeFn;
    ctx->output = nullptr;
    ctx->writeFn = nullptr;
    std::string text;
    if (OutputBuffer::Open(ctx)) {
        ContentWritePageResources(ctx);
        // The bytes are copied out before the buffer is freed, with their length taken from the
        // pointers, so no terminator is needed.
        text.assign(reinterpret_cast<const char *>(ctx->output->start),
                    size_t(ctx->output->current - ctx->output->start));
    }
    // Free acts on the context, so it must come before the document's buffer is put back.
    OutputBuffer::Free(ctx);
    ctx->output = document;
    ctx->writeFn = write;
    return text;
}
