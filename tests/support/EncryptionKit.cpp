/*
 * Runs qpdf as a child process and picks encryption details out of its printed text with regular
 * expressions. ReadEncryption makes up to three qpdf calls: the first yields R, P and the file
 * key, the second the trailer, and the third the dictionary that the trailer's /Encrypt reference
 * names. EncryptWithQpdf goes the other way and has qpdf write an encrypted copy.
 */
#include "EncryptionKit.h"

#include <cstdlib>
#include <regex>

#include "TestKit.h"

namespace testkit {
namespace {

std::string Match(const std::string &text, const std::string &pattern)
{
    std::smatch m;
    std::regex re(pattern);
    // The result is capture group 1, so a pattern needs one; "" stands for no match.
    return std::regex_search(text, m, re) ? m[1].str() : "";
}

int MatchInt(const std::string &text, const std::string &pattern)
{
    std::string s = Match(text, pattern);
    return s.empty() ? 0 : std::atoi(s.c_str());
}

}  // namespace

EncryptionReport ReadEncryption(const std::string &path, const std::string &password)
{
    EncryptionReport r;
    const std::string pw = "--password=" + password;
    CommandResult show = Run({"qpdf", pw, "--show-encryption", "--show-encryption-key", path});
    r.text = show.out + show.err;
    // Exit code 3 is qpdf's success with warnings, so its output is still parsed. After any other
    // failure only text is filled in and ok stays false.
    if (show.exitCode != 0 && show.exitCode != 3)
        return r;
    r.R = MatchInt(show.out, R"(R = (-?\d+))");
    r.P = MatchInt(show.out, R"(P = (-?\d+))");
    r.key = Match(show.out, R"(Encryption key = ([0-9a-f]+))");

    CommandResult trailer = Run({"qpdf", pw, "--show-object=trailer", path});
    std::smatch m;
    std::regex ids(R"(/ID \[ <([0-9a-f]*)> <([0-9a-f]*)> \])");
    if (std::regex_search(trailer.out, m, ids)) {
        r.id0 = m[1].str();
        r.id1 = m[2].str();
    }
    // The captured number selects the next object to show: "/Encrypt 9 0 R" gives "9" and so
    // --show-object=9. Without such a reference o, u, V and length keep their defaults.
    std::string encryptId = Match(trailer.out, R"(/Encrypt (\d+) 0 R)");
    if (!encryptId.empty()) {
        CommandResult dict = Run({"qpdf", pw, "--show-object=" + encryptId, path});
        r.o = Match(dict.out, R"(/O <([0-9a-f]+)>)");
        r.u = Match(dict.out, R"(/U <([0-9a-f]+)>)");
        r.V = MatchInt(dict.out, R"(/V (\d+))");
        // Keys come sorted: the top-level /Length follows /Filter (a crypt
        // filter's own /Length comes earlier, under /CF).
        r.length = Match(dict.out, R"(/Filter /Standard /Length (\d+))");
    }
    r.ok = !r.key.empty();
    return r;
}

bool EncryptWithQpdf(const std::string &in, const std::string &out, const std::string &user, const std::string &owner,
                     int bits, const std::vector<std::string> &extra)
{
    std::vector<std::string> argv = {"qpdf", "--allow-weak-crypto", "--encrypt", user, owner, std::to_string(bits)};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.insert(argv.end(), {"--", in, out});
    CommandResult r = Run(argv);
    return r.exitCode == 0 || r.exitCode == 3;
}

}  // namespace testkit
