#pragma once
// The engine's built-in images: small marks a picture box shows for a
// negative ImageIndex (ticked and empty check boxes, set and clear option
// buttons, a cross), drawn once per process and kept by the engine.
#include "platform/gdi/gdi.h"

namespace KXEngine {

// Number of built-in images; they are indexes -1 to -kBuiltInImageCount.
inline constexpr int kBuiltInImageCount = 5;

// The bitmap of a built-in image, kept by the engine; null for an index that
// names none.
KXPlatform::HBITMAP BuiltInImage(long index);

} // namespace KXEngine
