#pragma once
// CCPClipboardBlock: the data of the registered clipboard format. Twelve
// bytes of header (selection kind, designer data length D, engine text length
// E, little-endian 32-bit), then D bytes of designer data and E bytes of
// engine text.
#include "kx/com/types.h"

#include <QByteArray>

#include <cstdint>

namespace KXDesign::KXCopyCutPaste {

struct CCPClipboardBlock {
    static constexpr int kHeaderSize = 12;

    int32_t selectionKind = 0;
    QByteArray designerData;
    QByteArray engineText;

    QByteArray Pack() const;
    // False, leaving the block as it was, when the data is shorter than its
    // header says or a length is negative; bytes after the engine text are
    // ignored, as a global block may be larger than asked for.
    static bool Parse(const QByteArray& data, CCPClipboardBlock* block);
};

} // namespace KXDesign::KXCopyCutPaste
