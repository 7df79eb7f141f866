// Variants of the source fixtures, made by qpdf at test time: object and
// cross-reference streams, linearized, and encrypted with each Standard
// security handler revision (user password "user", owner password "owner").
#pragma once

#include <string>
#include <vector>

#include "TestKit.h"

namespace sourcevariants {

struct Variant {
    const char *name;
    std::vector<std::string> qpdfArgs;  // between the input and "--" / the output
    bool encrypted;
    int kind;  // the expected PdfEncryptionKind
};

inline const std::vector<Variant> &All()
{
    static const std::vector<Variant> variants = {
        {"as-is", {}, false, 0},
        {"objstreams", {"--object-streams=generate"}, false, 0},
        {"linearized", {"--linearize"}, false, 0},
        {"rc4-40", {"--allow-weak-crypto", "--encrypt", "user", "owner", "40", "--"}, true, 1},
        {"rc4-128", {"--allow-weak-crypto", "--encrypt", "user", "owner", "128", "--use-aes=n", "--"}, true, 2},
        {"aes-128", {"--encrypt", "user", "owner", "128", "--use-aes=y", "--"}, true, 3},
        {"aes-256", {"--encrypt", "user", "owner", "256", "--"}, true, 4},
    };
    return variants;
}

// Writes the variant of fixture `fixture` into `dir` and returns its path
// ("" when qpdf failed). Stream data is kept as stored, so the variants'
// streams hold the same filtered bytes as the fixture.
inline std::string Make(const testkit::TempDir &dir, const std::string &fixture, const Variant &v)
{
    const std::string in = testkit::FixturePath(fixture);
    const std::string out = dir.file(std::string(v.name) + "-" + fixture);
    if (v.qpdfArgs.empty()) {
        testkit::WriteFile(out, testkit::ReadFile(in));
        return out;
    }
    // qpdf's --encrypt block ends with "--"; the files come last.
    std::vector<std::string> argv = {"qpdf", "--stream-data=preserve"};
    for (const std::string &a : v.qpdfArgs)
        argv.push_back(a);
    argv.push_back(in);
    argv.push_back(out);
    const testkit::CommandResult r = testkit::Run(argv);
    return (r.exitCode == 0 || r.exitCode == 3) && testkit::FileExists(out) ? out : std::string();
}

}  // namespace sourcevariants
