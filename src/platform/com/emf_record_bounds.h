#pragma once
// The offsets, counts and sizes inside enhanced-metafile records, checked
// against the record before the converter follows them.
#include <QtGlobal>

namespace KXPlatform {

// True when the record of the given type and size (a whole number of 32-bit
// words, at least 8) holds its fixed fields and everything they point at.
bool EmfRecordIsInside(const uchar* record, quint32 type, quint32 size);

} // namespace KXPlatform
