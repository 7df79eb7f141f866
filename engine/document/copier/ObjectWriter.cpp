/*
 * Turns source values into PDF text, gathered in one buffer that is passed to the output in
 * pieces. Between BeginObject and EndObject the text goes out as the current object. Compile and
 * DictionaryText set a flag that turns Flush into a no-op, so the same Value code collects its
 * text in memory instead. References go through the mapper as they are met, except during Compile,
 * which records their positions so that Compiled can map them anew for each output.
 */
#include "copier/ObjectWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "Objects.h"
#include "OutputBuffer.h"
#include "SecurityHandler.h"
#include "StringWriters.h"
#include "WriterInternal.h"

namespace tolvane {

namespace {

constexpr size_t kFlushAt = 64 * 1024;
constexpr int kMaxDepth = 300;  // SourceValue is cut at 256 already

bool IsRegularNameChar(unsigned char c)
{
    // This range test also keeps NUL away from strchr, which would match it against the end of the
    // list.
    if (c < 33 || c > 126)
        return false;
    return !std::strchr("()<>[]{}/%#", c);
}

}  // namespace

// Does nothing while text is being collected, so Value can call it at any depth without splitting
// that text.
void ObjectWriter::Flush()
{
    if (!toText_ && !buffer_.empty()) {
        WriteBytes(ctx_, buffer_.data(), buffer_.size());
        buffer_.clear();
    }
}

void ObjectWriter::BeginObject(int32_t id)
{
    // The offset recorded below must be where the header lands, so text still in the buffer has to
    // go out first.
    Flush();
    objectId_ = id;
    RecordObjectOffset(ctx_, id, 0);
    buffer_ += std::to_string(ObjectNumber(ctx_, id));
    buffer_ += " 0 obj\n";
}

void ObjectWriter::Key(std::string_view key)
{
    Name(key);
    buffer_ += ' ';
}

// Bytes outside the regular set become # and two hex digits: the name "A B" is written as /A#20B.
void ObjectWriter::Name(std::string_view name)
{
    static const char *hex = "0123456789ABCDEF";
    buffer_ += '/';
    for (unsigned char c : name) {
        if (IsRegularNameChar(c)) {
            buffer_ += char(c);
        } else if (c) {  // a NUL can't be written in a name
            buffer_ += '#';
            buffer_ += hex[c >> 4];
            buffer_ += hex[c & 15];
        }
    }
}

void ObjectWriter::String(const std::string &bytes)
{
    // Text collected for later is encrypted under the id it will be written under, not objectId_.
    // With no such id, its strings stay literal.
    if (toText_ && ctx_->encryption.mode != 0 && textObjectId_ > 0) {
        buffer_ += '<';
        buffer_ += EncryptedStringHex(ctx_, int32_t(ObjectNumber(ctx_, textObjectId_)), 0, bytes.data(), bytes.size());
        buffer_ += '>';
        return;
    }
    if (!toText_ && ctx_->encryption.mode != 0) {
        buffer_ += '<';
        // WriteHexBytes writes to the output directly, past the buffer, so the opening bracket
        // must leave first.
        Flush();
        WriteHexBytes(ctx_, objectId_, 0, bytes.data(), bytes.size());
        buffer_ += '>';
        return;
    }
    // Literal string; bytes that could be mangled by end-of-line handling
    // or that need quoting are escaped.
    buffer_ += '(';
    for (unsigned char c : bytes) {
        switch (c) {
        case '(': buffer_ += "\\("; break;
        case ')': buffer_ += "\\)"; break;
        case '\\': buffer_ += "\\\\"; break;
        case '\r': buffer_ += "\\r"; break;
        case '\n': buffer_ += "\\n"; break;
        default: buffer_ += char(c);
        }
    }
    buffer_ += ')';
}

void ObjectWriter::Number(double v)
{
    // PDF has no notation for NaN or infinity.
    if (!std::isfinite(v))
        v = 0;
    // Fixed notation, shortest form that reads back the same; never an
    // exponent, never a locale's decimal comma.
    char text[400];
    auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
    if (r.ec != std::errc()) {
        buffer_ += '0';
        return;
    }
    buffer_.append(text, r.ptr);
}

void ObjectWriter::Value(const SourceValue &v, int depth)
{
    // Counts nesting from the caller's starting depth, so a value nested too deeply ends in null
    // instead of exhausting the stack.
    if (depth > kMaxDepth) {
        buffer_ += "null";
        return;
    }
    switch (v.kind) {
    case SourceValue::kNull: buffer_ += "null"; break;
    case SourceValue::kBool: buffer_ += v.boolean ? "true" : "false"; break;
    case SourceValue::kInt: buffer_ += std::to_string(v.integer); break;
    case SourceValue::kReal: Number(v.real); break;
    case SourceValue::kString: String(v.bytes); break;
    case SourceValue::kName: Name(v.bytes); break;
    case SourceValue::kArray:
        buffer_ += '[';
        for (size_t i = 0; i < v.items.size(); ++i) {
            if (i)
                buffer_ += ' ';
            Value(v.items[i], depth + 1);
        }
        buffer_ += ']';
        break;
    case SourceValue::kDict:
    case SourceValue::kStream:  // a stream inside a value: only its dictionary
        buffer_ += "<<";
        for (const SourceEntry &e : v.entries) {
            buffer_ += ' ';
            Key(e.key);
            Value(e.value, depth + 1);
        }
        buffer_ += " >>";
        break;
    case SourceValue::kRef: {
        // The position counts from the start of the compiled text, which holds because Compile
        // starts with an empty buffer and nothing is flushed meanwhile. For [1 5 0 R] the text is
        // "[1 ]" with the reference at 3.
        if (refs_) {
            refs_->push_back({buffer_.size(), v.num, v.gen});
            break;
        }
        const int32_t id = mapper_ ? mapper_(v.num, v.gen) : 0;
        if (id > 0) {
            buffer_ += std::to_string(ObjectNumber(ctx_, id));
            buffer_ += " 0 R";
        } else {
            buffer_ += "null";
        }
        break;
    }
    }
    if (!toText_ && buffer_.size() >= kFlushAt)
        Flush();
}

void ObjectWriter::StreamData(const SourceValue &stream)
{
    // The stored bytes, encrypted again for an encrypted output (a copy
    // only then: streams are most of what a page copy writes).
    std::vector<unsigned char> encrypted;
    const unsigned char *data = reinterpret_cast<const unsigned char *>(stream.bytes.data());
    size_t size = stream.bytes.size();
    // Encryption comes before the dictionary is written because /Length must give the encrypted
    // size.
    if (ctx_->encryption.mode != 0 && ctx_->output) {
        ctx_->output->objectNumber = int32_t(ObjectNumber(ctx_, objectId_));
        ctx_->output->generation = 0;
        const int n = int(size);
        encrypted.assign(data, data + size);
        if (ctx_->encryption.mode == 3) {
            std::vector<unsigned char> work(size_t(n) + 32);
            // The AES result can be longer than its input, hence the 32 spare bytes; total then
            // gives the size to keep.
            encrypted.resize(size_t(n) + 32);
            int total = n;
            AesEncryptObjectData(ctx_, n, work.data(), encrypted.data(), ctx_->output->objectNumber, 0, &total);
            encrypted.resize(size_t(total));
        } else {
            SetRc4ObjectKey(ctx_);
            Rc4CryptObjectData(ctx_, encrypted.data(), n, encrypted.data());
        }
        data = encrypted.data();
        size = encrypted.size();
    }
    buffer_ += "<<";
    for (const SourceEntry &e : stream.entries) {
        // The source's length may differ from the bytes written here, and a second /Length key
        // would conflict with the one added below.
        if (e.key == "Length")
            continue;
        buffer_ += ' ';
        Key(e.key);
        Value(e.value, 1);
    }
    buffer_ += " /Length ";
    buffer_ += std::to_string(size);
    buffer_ += " >>\nstream\n";
    // The data bypasses the buffer, so the dictionary and the stream keyword must reach the output
    // before it.
    Flush();
    WriteBytes(ctx_, data, size);
    buffer_ += "\nendstream";
}

void ObjectWriter::WriteObject(int32_t id, const SourceValue &value)
{
    BeginObject(id);
    if (value.kind == SourceValue::kStream)
        StreamData(value);
    else
        Value(value);
    EndObject();
}

// Points refs_ at the result while Value runs, so no reference reaches the mapper. A stream would
// keep only its dictionary.
void ObjectWriter::Compile(const SourceValue &value, CompiledValue *out)
{
    Flush();
    std::string pending;
    pending.swap(buffer_);
    toText_ = true;
    out->refs.clear();
    refs_ = &out->refs;
    Value(value);
    refs_ = nullptr;
    toText_ = false;
    out->text.swap(buffer_);
    buffer_.swap(pending);
}

void ObjectWriter::WriteCompiled(int32_t id, const CompiledValue &compiled)
{
    BeginObject(id);
    Compiled(compiled);
    EndObject();
}

void ObjectWriter::Compiled(const CompiledValue &compiled)
{
    Compiled(compiled.text, compiled.refs.data(), compiled.refs.size());
}

// Copies the text between references and puts a mapped number in each gap. The references must be
// in ascending order of position, as Compile leaves them. With "[1 ]" and a reference at 3 mapped
// to object 12, the result is "[1 12 0 R]".
void ObjectWriter::Compiled(std::string_view text, const CompiledValue::Ref *refs, size_t count)
{
    size_t from = 0;
    for (size_t i = 0; i < count; ++i) {
        const CompiledValue::Ref &r = refs[i];
        buffer_.append(text, from, r.at - from);
        from = r.at;
        const int32_t target = mapper_ ? mapper_(r.num, r.gen) : 0;
        if (target > 0) {
            buffer_ += std::to_string(ObjectNumber(ctx_, target));
            buffer_ += " 0 R";
        } else {
            buffer_ += "null";
        }
        if (buffer_.size() >= kFlushAt)
            Flush();
    }
    // The tail after the last reference, or the whole text when there are none.
    buffer_.append(text.substr(from));
}

// Empties the buffer first, so that what it holds at the end is the dictionary alone. References
// are mapped during this call, so a mapper that queues objects has them queued by the time it
// returns.
std::string ObjectWriter::DictionaryText(const SourceValue &dict, const std::function<bool(std::string_view)> &skip,
                                         int32_t objectId, const Replacer &replace)
{
    std::string replacement;
    Flush();
    toText_ = true;
    textObjectId_ = objectId;
    buffer_ += "<<";
    for (const SourceEntry &e : dict.entries) {
        if (skip && skip(e.key))
            continue;
        buffer_ += ' ';
        Key(e.key);
        // A replacement goes in as it stands, neither escaped nor encrypted, so it must already be
        // valid PDF text.
        if (replace && replace(e.key, &replacement))
            buffer_ += replacement;
        else
            Value(e.value, 1);
    }
    buffer_ += " >>";
    toText_ = false;
    textObjectId_ = 0;
    std::string out;
    out.swap(buffer_);
    return out;
}

}  // namespace tolvane
