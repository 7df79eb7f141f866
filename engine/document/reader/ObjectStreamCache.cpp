#include "ObjectStreamCache.h"

#include <Object.h>
#include <Parser.h>
#include <Stream.h>
#include <XRef.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <string_view>

namespace tolvane {

namespace {

// Larger decoded object streams are left to the reader library (real ones
// hold a few hundred small objects).
constexpr size_t kMaxStreamBytes = size_t(64) << 20;
constexpr int kMaxObjects = 1000000;

bool IntValue(const Object &o, int64_t *out)
{
    if (o.isInt())
        *out = o.getInt();
    else if (o.isInt64())
        *out = o.getInt64();
    else
        return false;
    return true;
}

// The next unsigned integer of an object stream's header (blanks before
// it); false for anything else, and the stream is then left to the reader
// library.
bool HeaderInteger(std::string_view header, size_t *at, int64_t *out)
{
    size_t i = *at;
    while (i < header.size() && (header[i] == ' ' || header[i] == '\r' || header[i] == '\n' || header[i] == '\t' ||
                                 header[i] == '\f' || header[i] == '\0'))
        ++i;
    int64_t v = 0;
    size_t digits = 0;
    while (i < header.size() && header[i] >= '0' && header[i] <= '9' && digits < 15) {
        v = v * 10 + (header[i++] - '0');
        ++digits;
    }
    const bool ends = i >= header.size() || header[i] == ' ' || header[i] == '\r' || header[i] == '\n' ||
                      header[i] == '\t' || header[i] == '\f' || header[i] == '\0';
    if (digits == 0 || !ends)
        return false;
    *at = i;
    *out = v;
    return true;
}

}  // namespace

ObjectStreamCache::Decoded *ObjectStreamCache::Load(XRef *xref, int streamNum)
{
    auto found = streams_.find(streamNum);
    if (found != streams_.end()) {
        found->second.lastUse = ++clock_;
        return found->second.ok ? &found->second : nullptr;
    }
    Decoded d;
    d.lastUse = ++clock_;
    int64_t n = 0, first = 0;
    bool decoded = Inflate(streamNum, &d.data, &n, &first) && n > 0 && n <= kMaxObjects && first >= 0;
    if (!decoded) {
        d.data.clear();
        Object stream = xref->fetch(streamNum, 0);
        if (stream.isStream() && IntValue(stream.streamGetDict()->lookup("N"), &n) &&
            IntValue(stream.streamGetDict()->lookup("First"), &first) && n > 0 && n <= kMaxObjects && first >= 0) {
            Stream *s = stream.getStream();
            s->reset();
            unsigned char buffer[16384];
            int got = 0;
            decoded = true;
            while ((got = s->doGetChars(int(sizeof buffer), buffer)) > 0) {
                if (d.data.size() + size_t(got) > kMaxStreamBytes) {
                    decoded = false;
                    break;
                }
                d.data.append(reinterpret_cast<const char *>(buffer), size_t(got));
            }
            s->close();
        }
    }
    if (decoded && size_t(first) <= d.data.size()) {
        // The header: pairs of object number and offset from /First.
        const std::string_view header(d.data.data(), size_t(first));
        size_t at = 0;
        d.ok = true;
        int64_t previous = 0;
        for (int64_t i = 0; i < n && d.ok; ++i) {
            int64_t number = 0, off = 0;
            d.ok = HeaderInteger(header, &at, &number) && HeaderInteger(header, &at, &off) && number <= INT_MAX &&
                   off >= previous && size_t(first) + size_t(off) <= d.data.size() && (i > 0 || off == 0);
            if (d.ok) {
                d.nums.push_back(int(number));
                d.starts.push_back(size_t(first + off));
                previous = off;
            }
        }
    }
    if (!d.ok) {
        d.data.clear();
        d.nums.clear();
        d.starts.clear();
    }
    bytes_ += d.data.size() + d.nums.size() * (sizeof(int) + sizeof(size_t));
    Decoded &kept = streams_.emplace(streamNum, std::move(d)).first->second;
    Decoded *result = kept.ok ? &kept : nullptr;
    if (bytes_ > bound_) {
        Trim();
        // Trim keeps the stream just used.
    }
    return result;
}

bool ObjectStreamCache::Inflate(int streamNum, std::string *data, int64_t *n, int64_t *first) const
{
    // The library's own Flate decoder took a fifth of a merge of small
    // files. zlib gives the same bytes for every stream it decodes to its
    // end with a sound checksum; anything else (other filters, parameters,
    // damaged data) goes the library's way, which decides what it holds.
    if (!stored_)
        return false;
    const SourceValue stream = stored_(streamNum);
    if (stream.kind != SourceValue::kStream)
        return false;
    const SourceValue *count = stream.Find("N"), *start = stream.Find("First"), *filter = stream.Find("Filter");
    if (!count || count->kind != SourceValue::kInt || !start || start->kind != SourceValue::kInt || !filter)
        return false;
    const bool flate =
        filter->IsName("FlateDecode") ||
        (filter->kind == SourceValue::kArray && filter->items.size() == 1 && filter->items[0].IsName("FlateDecode"));
    if (!flate || stream.Find("DecodeParms") || stream.Find("DP"))
        return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.bytes.data()));
    z.avail_in = uInt(std::min<size_t>(stream.bytes.size(), UINT_MAX));
    data->clear();
    char buffer[65536];
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        const size_t got = sizeof buffer - z.avail_out;
        if (data->size() + got > kMaxStreamBytes) {
            result = Z_MEM_ERROR;
            break;
        }
        data->append(buffer, got);
    }
    inflateEnd(&z);
    // Z_BUF_ERROR: the data ended before the compressed stream did.
    if (result != Z_STREAM_END) {
        data->clear();
        return false;
    }
    *n = count->integer;
    *first = start->integer;
    return true;
}

void ObjectStreamCache::Trim()
{
    // Drops the least recently used streams until half the bound is free.
    std::vector<std::pair<uint64_t, int>> byAge;
    byAge.reserve(streams_.size());
    for (const auto &[num, d] : streams_)
        byAge.emplace_back(d.lastUse, num);
    std::sort(byAge.begin(), byAge.end());
    for (const auto &[use, num] : byAge) {
        if (bytes_ <= bound_ / 2 || use == clock_)
            break;
        auto it = streams_.find(num);
        bytes_ -= it->second.data.size() + it->second.nums.size() * (sizeof(int) + sizeof(size_t));
        streams_.erase(it);
    }
}

bool ObjectStreamCache::Entry(XRef *xref, int streamNum, int index, int num, std::string_view *text)
{
    Decoded *d = Load(xref, streamNum);
    if (!d || index < 0 || size_t(index) >= d->nums.size() || d->nums[size_t(index)] != num)
        return false;
    const size_t start = d->starts[size_t(index)];
    const size_t end = size_t(index) + 1 < d->starts.size() ? d->starts[size_t(index) + 1] : d->data.size();
    *text = std::string_view(d->data).substr(start, end - start);
    return true;
}

bool ObjectStreamCache::Fetch(XRef *xref, int streamNum, int index, int num, Object *out)
{
    std::string_view text;
    if (!Entry(xref, streamNum, index, num, &text))
        return false;
    // Objects in a stream are not encrypted one by one: the stream was.
    // The parser owns the memory stream it reads (not its bytes).
    Parser parser(xref, new MemStream(text.data(), 0, Goffset(text.size()), Object(objNull)), false);
    *out = parser.getObj();
    return true;
}

}  // namespace tolvane
