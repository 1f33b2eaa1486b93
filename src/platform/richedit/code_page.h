#pragma once
// Windows code pages and RTF character sets, decoded through Qt's ICU codecs.
#include <QByteArray>
#include <QString>

namespace KXPlatform {

// The code page the designer takes as the "ANSI" one.
constexpr int kDefaultCodePage = 936;

// The codec name for a Windows code page ("GBK" for 936, ...); null when unknown.
const char* CodePageCodecName(int codePage);
// The code page of an RTF/GDI character set (\fcharset134 -> 936); 0 when the
// charset has none of its own (DEFAULT_CHARSET) or is unknown.
int CharsetCodePage(int charset);
// The charset whose code page is codePage; 1 (DEFAULT_CHARSET) when none.
int CodePageCharset(int codePage);
// Decodes bytes in a code page; unknown code pages fall back to windows-1252.
QString DecodeCodePage(const QByteArray& bytes, int codePage);
// Encodes text in a code page; ok tells whether every character could be encoded.
QByteArray EncodeCodePage(const QString& text, int codePage, bool* ok = nullptr);

} // namespace KXPlatform
