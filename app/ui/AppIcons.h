// The program's icons, drawn in code so that no image file has to be found
// at run time: 128 the program, 136 the idle action button, 137 the action
// button while a job runs (it then means "Stop").
#pragma once

#include <QImage>

namespace appicons {

enum : int { kProgram = 128, kIdle = 136, kRunning = 137 };

// A 32-bit ARGB image (not premultiplied) of the icon; a null image for an
// unknown id. `size` 0 gives the icon's own size, 32 pixels.
QImage Load(int id, int size = 0);

}  // namespace appicons
