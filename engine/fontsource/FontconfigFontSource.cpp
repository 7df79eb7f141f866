// Installed fonts through fontconfig: the face name is matched against the
// families and full names of the installed fonts, and the matched file is
// read whole.
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <mutex>

#include "InstalledFontSource.h"

namespace tolvane::fontsource {
namespace {

bool SameName(const std::string &a, const char *b)
{
    std::string other = b ? b : "";
    if (a.size() != other.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

// True when one of the pattern's values of `object` is the name asked for.
bool CarriesName(FcPattern *font, const char *object, const std::string &name)
{
    FcChar8 *value = nullptr;
    for (int i = 0; FcPatternGetString(font, object, i, &value) == FcResultMatch; ++i)
        if (SameName(name, reinterpret_cast<const char *>(value)))
            return true;
    return false;
}

class FontconfigSource : public InstalledFontSource {
public:
    FontconfigSource() = default;
    ~FontconfigSource() override
    {
        if (!loaded_)
            return;
        if (config_)
            FcConfigDestroy(config_);
        FcFini();
    }

    bool FontFile(const FaceRequest &request, std::vector<std::uint8_t> &out) const override
    {
        std::string path = Match(request);
        if (path.empty())
            return false;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !out.empty();
    }

private:
    std::string Match(const FaceRequest &request) const
    {
        // fontconfig's configuration is process-wide; one lookup at a time.
        static std::mutex lock;
        std::lock_guard<std::mutex> guard(lock);
        if (request.face.empty())
            return {};
        // Loading the configuration reads every file of the font folders'
        // caches: a tenth of a merge's time, when no font of the desktop
        // is ever asked for.
        if (!loaded_) {
            config_ = FcInitLoadConfigAndFonts();
            loaded_ = true;
        }
        if (!config_)
            return {};
        FcPattern *pattern = FcPatternCreate();
        if (!pattern)
            return {};
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(request.face.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern *font = FcFontMatch(config_, pattern, &result);
        std::string path;
        if (font && result == FcResultMatch &&
            (CarriesName(font, FC_FAMILY, request.face) || CarriesName(font, FC_FULLNAME, request.face))) {
            FcChar8 *file = nullptr;
            if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char *>(file);
        }
        if (font)
            FcPatternDestroy(font);
        FcPatternDestroy(pattern);
        return path;
    }

    mutable FcConfig *config_ = nullptr;
    mutable bool loaded_ = false;
};

}  // namespace

const InstalledFontSource &DesktopFontSource()
{
    static const FontconfigSource source;
    return source;
}

}  // namespace tolvane::fontsource
