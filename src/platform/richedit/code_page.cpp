/*
 * Maps Windows code pages to codec names and character sets to code pages with two small constant
 * tables searched from the top. Decoding and encoding look up the name and build a Qt converter
 * for each call, so no state is kept between calls. When the name is unknown they use
 * windows-1252, and when Qt has no such codec they use Latin-1.
 */
#include "platform/richedit/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace KXPlatform {

namespace {

struct CodePageName {
    int codePage;
    const char* name;
};

constexpr CodePageName kCodePages[] = {
    {437, "IBM437"},        {850, "IBM850"},        {874, "windows-874"},   {932, "Shift_JIS"},
    {936, "GBK"},           {949, "windows-949"},   {950, "Big5"},          {1250, "windows-1250"},
    {1251, "windows-1251"}, {1252, "windows-1252"}, {1253, "windows-1253"}, {1254, "windows-1254"},
    {1255, "windows-1255"}, {1256, "windows-1256"}, {1257, "windows-1257"}, {1258, "windows-1258"},
    {1361, "johab"},        {10000, "macintosh"},   {20127, "US-ASCII"},    {20936, "GB2312"},
    {54936, "GB18030"},     {65001, "UTF-8"},
};

struct CharsetCodePageRow {
    int charset;
    int codePage;
};

// Charset 1 has no row, so CharsetCodePage gives 0 for it. Code page 1252 appears twice, which
// matters for the reverse lookup.
constexpr CharsetCodePageRow kCharsets[] = {
    {0, 1252},   {2, 1252},   {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},
    {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
    {204, 1251}, {222, 874},  {238, 1250}, {255, 437},
};

} // namespace

const char* CodePageCodecName(int codePage)
{
    for (const auto& row : kCodePages) {
        if (row.codePage == codePage)
            return row.name;
    }
    return nullptr;
}

int CharsetCodePage(int charset)
{
    for (const auto& row : kCharsets) {
        if (row.charset == charset)
            return row.codePage;
    }
    return 0;
}

int CodePageCharset(int codePage)
{
    for (const auto& row : kCharsets) {
        // Skipping charset 2 makes 1252 map back to charset 0 whatever the order of the rows.
        if (row.codePage == codePage && row.charset != 2)
            return row.charset;
    }
    return 1;
}

QString DecodeCodePage(const QByteArray& bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    const char* name = CodePageCodecName(codePage);
    QStringDecoder decoder(name ? name : "windows-1252");
    // The converter is invalid when the Qt build lacks the named codec. Latin-1 is built into Qt
    // and differs from windows-1252 only in bytes 0x80 to 0x9F.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1);
    return decoder.decode(bytes);
}

QByteArray EncodeCodePage(const QString& text, int codePage, bool* ok)
{
    const char* name = CodePageCodecName(codePage);
    QStringEncoder encoder(name ? name : "windows-1252");
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringEncoder::Latin1);
    // encode returns a lazy proxy, and converting it to QByteArray is what does the work. With
    // auto here, hasError below would be read before anything was encoded.
    QByteArray out = encoder.encode(text);
    // After a fallback this reports on the codec actually used, not on the code page asked for.
    if (ok)
        *ok = !encoder.hasError();
    return out;
}

} // namespace KXPlatform
