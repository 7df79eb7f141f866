#include "ImageFile.h"
namespace tolvane::images {
bool ReadTiffFile(const char *, const ImageReadOptions &, ImageFile &, std::string &why) { why = "todo"; return false; }
}
