// Drives the writer's public entries with outside text: Info keys and
// values (names and strings with every byte), parameter names and values,
// page sizes and content. Whatever comes in, the writer must neither
// crash nor leak, and the close must answer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "WriterContext.h"

namespace {

// Splits the input at NUL bytes into fields.
std::vector<std::string> Fields(const uint8_t *data, size_t size)
{
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            fields.emplace_back();
        else
            fields.back() += char(data[i]);
    }
    return fields;
}

float ValueOf(const std::string &s)
{
    float v = 0;
    std::memcpy(&v, s.data(), s.size() < sizeof v ? s.size() : sizeof v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::string> f = Fields(data, size);
    WriterContext *ctx = NewDefaultWriterContext();
    if (!ctx)
        return 0;
    OpenOutput(ctx, nullptr);
    for (size_t i = 0; i + 1 < f.size(); i += 2) {
        const std::string &a = f[i], &b = f[i + 1];
        switch (a.empty() ? 0 : a[0] % 4) {
        case 0: SetInfoValueBytes(ctx, a.c_str(), b.data(), b.size()); break;
        case 1:
            SetParameterValue(ctx, a.c_str() + 1, ValueOf(b));
            GetParameterValue(ctx, a.c_str() + 1, ValueOf(b));
            break;
        case 2: BeginPage(ctx, ValueOf(a.substr(1)), ValueOf(b), 0); break;
        default:
            WriteContentText(ctx, b.c_str());
            if (b.size() % 3 == 0)
                EndPage(ctx);
            break;
        }
    }
    CloseWriterDocument(ctx);
    int64_t length = 0;
    GetOutputData(ctx, &length);
    DeleteWriterContext(ctx);
    return 0;
}
