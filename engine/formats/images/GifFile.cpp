#include "ImageFile.h"
namespace tolvane::images {
bool ReadGifFile(const char *, const ImageReadOptions &, ImageFile &, std::string &why) { why = "todo"; return false; }
}
