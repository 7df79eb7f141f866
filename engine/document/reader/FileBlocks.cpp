#include "reader/FileBlocks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tolvane {

namespace {

// Reads up to `size` bytes at `offset`; the count read, -1 on an error.
ssize_t ReadAt(int handle, char *into, size_t size, int64_t offset)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(handle, into + done, size - done, off_t(offset + int64_t(done)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += size_t(got);
    }
    return ssize_t(done);
}

}  // namespace

FileBlocks::~FileBlocks()
{
    if (handle_ >= 0)
        ::close(handle_);
}

bool FileBlocks::Open()
{
    if (handle_ < 0)
        handle_ = ::open(fileName_.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle_ >= 0 && slots_.empty()) {
        slots_.resize(kBlocks);
        data_.resize(kBlocks * kBlockBytes);
    }
    return handle_ >= 0;
}

const FileBlocks::Slot *FileBlocks::Block(int64_t block)
{
    Slot *oldest = &slots_[0];
    for (Slot &s : slots_) {
        if (s.block == block) {
            // A block cut short by the file's end is read again: the file
            // may have grown since (an update appended to it).
            if (s.valid == kBlockBytes) {
                s.used = ++clock_;
                return &s;
            }
            oldest = &s;
            break;
        }
        if (s.used < oldest->used)
            oldest = &s;
    }
    char *into = data_.data() + size_t(oldest - slots_.data()) * kBlockBytes;
    const ssize_t got = ReadAt(handle_, into, kBlockBytes, block * int64_t(kBlockBytes));
    if (got <= 0) {
        oldest->block = -1;
        oldest->used = 0;
        return nullptr;
    }
    oldest->block = block;
    oldest->valid = size_t(got);
    oldest->used = ++clock_;
    return oldest;
}

std::string_view FileBlocks::Read(int64_t offset, size_t want)
{
    if (offset < 0 || want == 0 || !Open())
        return {};
    // A large read (a stream's data) is read whole, past the cache: it
    // would only push out the small objects around it.
    if (want > 2 * kBlockBytes) {
        // Never more than the file holds: a length read from a damaged
        // file may be anything.
        struct stat st;
        if (::fstat(handle_, &st) != 0 || offset >= st.st_size)
            return {};
        want = std::min(want, size_t(st.st_size - offset));
        out_.resize(want);
        const ssize_t got = ReadAt(handle_, out_.data(), want, offset);
        if (got <= 0)
            return {};
        out_.resize(size_t(got));
        return out_;
    }
    const int64_t first = offset / int64_t(kBlockBytes);
    const int64_t last = (offset + int64_t(want) - 1) / int64_t(kBlockBytes);
    size_t at = size_t(offset - first * int64_t(kBlockBytes));
    const Slot *s = Block(first);
    if (!s || at >= s->valid)
        return {};
    const char *bytes = data_.data() + size_t(s - slots_.data()) * kBlockBytes;
    if (first == last || s->valid < kBlockBytes)
        return std::string_view(bytes + at, std::min(want, s->valid - at));
    // Across blocks: gathered into one piece.
    out_.assign(bytes + at, kBlockBytes - at);
    for (int64_t b = first + 1; b <= last && out_.size() < want; ++b) {
        s = Block(b);
        if (!s)
            break;
        out_.append(data_.data() + size_t(s - slots_.data()) * kBlockBytes, std::min(s->valid, want - out_.size()));
        if (s->valid < kBlockBytes)
            break;
    }
    return out_;
}

}  // namespace tolvane
