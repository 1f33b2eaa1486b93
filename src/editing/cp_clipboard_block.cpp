/*
 * Converts a clipboard block to and from one flat byte array, with Parse reading back the layout
 * that Pack writes. The lengths in the header are checked before anything is copied out.
 */
#include "editing/cp_clipboard_block.h"

#include <QtEndian>

namespace KXDesign::KXCopyCutPaste {

namespace {

void AppendInt32(QByteArray& out, int32_t value)
{
    char bytes[4];
    qToLittleEndian<int32_t>(value, bytes);
    out.append(bytes, 4);
}

// Does no bounds check; Parse first makes sure that all 12 header bytes are present.
int32_t ReadInt32(const QByteArray& data, int offset)
{
    return qFromLittleEndian<int32_t>(data.constData() + offset);
}

} // namespace

QByteArray CCPClipboardBlock::Pack() const
{
    QByteArray out;
    out.reserve(kHeaderSize + designerData.size() + engineText.size());
    AppendInt32(out, selectionKind);
    AppendInt32(out, int32_t(designerData.size()));
    AppendInt32(out, int32_t(engineText.size()));
    out.append(designerData);
    out.append(engineText);
    return out;
}

bool CCPClipboardBlock::Parse(const QByteArray& data, CCPClipboardBlock* block)
{
    if (!block || data.size() < kHeaderSize)
        return false;
    const int32_t kind = ReadInt32(data, 0);
    // Widened to 64 bits so the sum below cannot overflow. With lengths 5 and 7, the data needs at
    // least 12 + 5 + 7 = 24 bytes.
    const int64_t d = ReadInt32(data, 4);
    const int64_t e = ReadInt32(data, 8);
    if (d < 0 || e < 0 || kHeaderSize + d + e > int64_t(data.size()))
        return false;
    block->selectionKind = kind;
    block->designerData = data.mid(kHeaderSize, qsizetype(d));
    block->engineText = data.mid(kHeaderSize + qsizetype(d), qsizetype(e));
    return true;
}

} // namespace KXDesign::KXCopyCutPaste
