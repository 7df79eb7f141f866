// Writes source values (SourceValue) as PDF text into the output.
//
// References are handed to a callback that gives the output number (or 0
// for "write null"), so the writer knows nothing of object maps. Text is
// gathered in a small buffer and passed to the output in pieces; strings
// go through the writer's string writer when the output is encrypted,
// because their bytes are encrypted with the key of the object they sit in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "WriterContext.h"
#include "reader/SourceValue.h"

namespace tolvane {

// The text of a value with its references cut out, so that the value can
// be written again into other outputs, each with its own numbers.
struct CompiledValue {
    struct Ref {
        size_t at;  // where the reference stood in text
        int num, gen;
    };
    int gen = 0;  // generation of the source object compiled
    std::string text;
    std::vector<Ref> refs;
};

class ObjectWriter {
public:
    // Maps a source reference to an output object id; 0 writes null.
    using RefMapper = std::function<int32_t(int num, int gen)>;

    ObjectWriter(WriterContext *ctx, RefMapper mapper) : ctx_(ctx), mapper_(std::move(mapper)) {}

    // "id 0 obj " ... " endobj " around one value (a stream gets its data
    // with a direct /Length of the bytes written; its source /Length is
    // dropped). Records the object's offset first.
    void WriteObject(int32_t id, const SourceValue &value);
    // Compiles a value that is not a stream, for an output that is not
    // encrypted (strings are written as they are).
    void Compile(const SourceValue &value, CompiledValue *out);
    // The same bytes WriteObject writes for the compiled value: its
    // references are handed to the mapper in the same order.
    void WriteCompiled(int32_t id, const CompiledValue &compiled);
    // The compiled value alone, inside an object in progress.
    void Compiled(const CompiledValue &compiled);
    // The same for a compiled text and its references kept elsewhere.
    void Compiled(std::string_view text, const CompiledValue::Ref *refs, size_t count);
    // The text of a dictionary "<< ... >>", without a key that `skip`
    // rejects, for the catalog (written later by the writer). In an
    // encrypted output its strings are encrypted for object `objectId`,
    // the id it will be written under.
    // `replace` may give the value text of a key instead of its own.
    using Replacer = std::function<bool(std::string_view key, std::string *value)>;
    std::string DictionaryText(const SourceValue &dict, const std::function<bool(std::string_view)> &skip,
                               int32_t objectId = 0, const Replacer &replace = nullptr);

    // Entries of a dictionary in progress, for callers that assemble one.
    void Raw(std::string_view text) { buffer_.append(text); }
    void Key(std::string_view key);
    void Value(const SourceValue &v, int depth = 0);
    void Flush();
    // Begins object `id` at the current offset ("id 0 obj ").
    void BeginObject(int32_t id);
    void EndObject()
    {
        Raw(" endobj\n");
        Flush();
    }

private:
    void Name(std::string_view name);
    void String(const std::string &bytes);
    void Number(double v);
    void StreamData(const SourceValue &stream);

    WriterContext *ctx_;
    RefMapper mapper_;
    std::string buffer_;
    int32_t objectId_ = 0;                             // object whose strings are being written
    bool toText_ = false;                              // DictionaryText: collect, don't write
    int32_t textObjectId_ = 0;                         // DictionaryText: the id the text will be written under
    std::vector<CompiledValue::Ref> *refs_ = nullptr;  // Compile: where references go
};

}  // namespace tolvane
