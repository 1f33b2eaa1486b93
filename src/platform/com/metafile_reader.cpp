/*
 * Turns enhanced and Windows metafiles into pictures that carry an SVG rendering next to the
 * original bytes. A parser walks the records first and works out the picture's size in units of
 * 0.01 mm and its frame in drawing units. The matching converter builds on those results, so it
 * must get the info parsed from the same bytes. Enhanced metafiles go through libemf2svg as an
 * adjusted copy, Windows metafiles through a libwmf session with two drawing callbacks replaced.
 * Both paths end by asking for a view box on the SVG, and the reader registers itself during
 * static initialisation.
 */
#include "platform/com/metafile_reader.h"

#include "platform/com/emf_record_bounds.h"
#include "platform/com/metafile_svg.h"
#include "platform/richedit/code_page.h"

#include <QFile>
#include <QRect>
#include <QSvgRenderer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>

namespace KXPlatform {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
constexpr quint32 kEmfSignature = 0x464D4520u; // " EMF"
constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmrEof = 14;
constexpr quint32 kEmrSetWindowExtEx = 9;
constexpr quint32 kEmrSetViewportExtEx = 11;
// Four 32-bit fields: type, size, horizontal extent and vertical extent.
constexpr qsizetype kEmfExtentRecordSize = 16;
// Reaches to the end of the last header field read here, the device height in millimetres at
// offset 84.
constexpr qsizetype kEmfHeaderMin = 88;
constexpr qsizetype kEmfDescriptionFields = 60; // length and offset of the description
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kWmfHeaderSize = 18;
constexpr quint16 kMetaEof = 0x0000;
constexpr quint16 kMetaSetWindowOrg = 0x020B;
constexpr quint16 kMetaSetWindowExt = 0x020C;
// Non-placeable metafiles are taken to be in twips.
constexpr double kTwipsPerInch = 1440.0;
// Caps the record walk of both parsers; a file with more records is refused.
constexpr qsizetype kMaxRecords = 4 * 1024 * 1024;

// These four readers check no bounds: the caller must already know that the 2 or 4 bytes at the
// offset exist.
quint16 ReadU16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
qint16 ReadS16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<qint16>(b.constData() + at); }
quint32 ReadU32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
qint32 ReadS32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<qint32>(b.constData() + at); }

// Rounds to whole units of 0.01 mm. Negative and non-finite values become 0, which callers treat
// as no usable size, and the upper limit still fits a signed 32-bit integer.
LONG ClampHimetric(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<LONG>(std::lround(std::clamp(v, 0.0, 2.0e9)));
}

// Puts a view box on the root element so that the frame maps onto the target.
QByteArray WithViewBox(const QByteArray& svg, const QRectF& frame)
{
    const qsizetype start = svg.indexOf("<svg");
    // An empty result tells the caller that the conversion failed.
    if (start < 0 || frame.width() <= 0 || frame.height() <= 0)
        return {};
    const qsizetype end = svg.indexOf('>', start);
    if (end < 0)
        return {};
    QByteArray tag = svg.mid(start, end - start);
    // A view box that is already there is kept, and the frame is then ignored.
    if (tag.contains("viewBox"))
        return svg;
    const QByteArray box = QByteArray(" viewBox=\"") + QByteArray::number(frame.x(), 'f', 4) + ' ' +
                           QByteArray::number(frame.y(), 'f', 4) + ' ' + QByteArray::number(frame.width(), 'f', 4) +
                           ' ' + QByteArray::number(frame.height(), 'f', 4) + "\" preserveAspectRatio=\"none\"";
    QByteArray out = svg;
    // The insertion point is just behind the four characters of "<svg", ahead of the existing
    // attributes.
    out.insert(start + 4, box);
    return out;
}

// libwmf measures text with font files; the standard PostScript names map to
// Debian's DejaVu faces when they are installed.
struct WmfFonts {
    std::vector<QByteArray> names;
    std::vector<QByteArray> files;
    // Holds raw pointers into names and files, so those two lists must not change once this one is
    // built.
    std::vector<wmfMapping> ps;
    QByteArray dir;
    // The second entry stays null and ends the list.
    char* dirs[2] = {nullptr, nullptr};

    WmfFonts()
    {
        static const char* const kDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu"};
        static const struct {
            const char* ps;
            const char* file;
        } kMap[] = {
            {"Times-Roman", "DejaVuSerif.ttf"},
            {"Times-Italic", "DejaVuSerif-Italic.ttf"},
            {"Times-Bold", "DejaVuSerif-Bold.ttf"},
            {"Times-BoldItalic", "DejaVuSerif-BoldItalic.ttf"},
            {"Helvetica", "DejaVuSans.ttf"},
            {"Helvetica-Oblique", "DejaVuSans-Oblique.ttf"},
            {"Helvetica-Bold", "DejaVuSans-Bold.ttf"},
            {"Helvetica-BoldOblique", "DejaVuSans-BoldOblique.ttf"},
            {"Courier", "DejaVuSansMono.ttf"},
            {"Courier-Oblique", "DejaVuSansMono-Oblique.ttf"},
            {"Courier-Bold", "DejaVuSansMono-Bold.ttf"},
            {"Courier-BoldOblique", "DejaVuSansMono-BoldOblique.ttf"},
            {"Symbol", "DejaVuSans.ttf"},
            {"ZapfDingbats", "DejaVuSans.ttf"},
        };
        for (const char* d : kDirs) {
            if (QFile::exists(QString::fromLatin1(d) + "/DejaVuSans.ttf")) {
                dir = d;
                break;
            }
        }
        // Without the DejaVu directory everything stays empty, and WmfSession then passes no font
        // options to libwmf.
        if (dir.isEmpty())
            return;
        for (const auto& m : kMap) {
            const QByteArray file = dir + '/' + m.file;
            if (!QFile::exists(QString::fromLatin1(file)))
                continue;
            names.emplace_back(m.ps);
            files.push_back(file);
        }
        // The pointers are taken in a separate pass, after both lists have stopped growing.
        for (size_t i = 0; i < names.size(); ++i)
            ps.push_back(wmfMapping{names[i].data(), files[i].data(), FT_ENCODING_NONE});
        // An entry with null names ends the map for libwmf.
        ps.push_back(wmfMapping{nullptr, nullptr, FT_ENCODING_NONE});
        dirs[0] = dir.data();
    }
};

// One table, built on first use and shared by the sessions. It lives until the program ends, so
// the pointers given to libwmf stay valid for as long as a session runs.
WmfFonts& Fonts()
{
    static WmfFonts fonts;
    return fonts;
}

// Writes text to a libwmf output stream as it is.
void Put(wmfStream* out, QByteArray text)
{
    if (out && out->sputs)
        out->sputs(text.data(), out->context);
}

// A number for an SVG attribute; 0 for what is not finite.
QByteArray SvgNumber(double v) { return QByteArray::number(std::isfinite(v) ? v : 0.0, 'f', 4); }

// One libwmf session over a private copy of the bytes. The SVG device's text
// and bitmap output is replaced: libwmf copies the metafile's code-page bytes
// into the SVG and misplaces the images it inlines.
class WmfSession {
public:
    explicit WmfSession(const QByteArray& bytes) : m_data(bytes.begin(), bytes.end())
    {
        wmfAPI_Options options{};
        options.function = wmf_svg_function;
        unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        WmfFonts& fonts = Fonts();
        if (!fonts.dir.isEmpty()) {
            options.fontdirs = fonts.dirs;
            options.font.ps = fonts.ps.data();
            flags |= WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP;
        }
        // A failed create can still leave a partly built API object, which has to be destroyed
        // here; the null pointer then tells the destructor and Api() that there is nothing to use.
        if (wmf_api_create(&m_api, flags, &options) != wmf_E_None) {
            if (m_api)
                wmf_api_destroy(m_api);
            m_api = nullptr;
            return;
        }
        // The device fills this table during wmf_api_create, so the callbacks can be replaced only
        // now. The device's own text function is saved first because DrawText still calls it.
        auto* functions = static_cast<wmfFunctionReference*>(m_api->function_reference);
        m_drawText = functions->draw_text;
        functions->draw_text = &WmfSession::DrawText;
        functions->bmp_draw = &WmfSession::DrawBitmap;
        // The callbacks are static and find their session through this pointer.
        m_api->user_data = this;
        // libwmf reads straight from m_data, which must therefore stay unchanged until the API
        // object is gone.
        m_open = wmf_mem_open(m_api, m_data.data(), static_cast<long>(m_data.size())) == wmf_E_None;
    }
    ~WmfSession()
    {
        if (!m_api)
            return;
        // The input is closed before the API object that owns it is destroyed; m_data is released
        // after this body has run.
        if (m_open)
            wmf_mem_close(m_api);
        wmf_api_destroy(m_api);
    }
    // A copy would share the API object, and user_data would still point at the first session.
    WmfSession(const WmfSession&) = delete;
    WmfSession& operator=(const WmfSession&) = delete;

    // Null when either creating the API or opening the data failed, so callers need a single test.
    wmfAPI* Api() const { return m_open ? m_api : nullptr; }

private:
    // Text in the character set of the selected font (the ANSI code page when
    // the font names none), written to the SVG as UTF-8.
    static void DrawText(wmfAPI* api, wmfDrawText_t* text)
    {
        auto* session = static_cast<WmfSession*>(api->user_data);
        if (!session || !session->m_drawText || !text || !text->str)
            return;
        const wmfFont* font = text->dc ? text->dc->font : nullptr;
        int codePage = font ? CharsetCodePage(font->lfCharSet) : 0;
        if (codePage == 0)
            codePage = kDefaultCodePage;
        QByteArray utf8 = SvgCharacterData(DecodeCodePage(QByteArray(text->str), codePage));
        // The string belongs to libwmf. It is swapped for the UTF-8 copy during the call and put
        // back afterwards, before that copy is freed.
        char* const original = text->str;
        text->str = utf8.data();
        session->m_drawText(api, text);
        text->str = original;
    }

    // A bitmap fills the destination rectangle of its record, stretched to it
    // and mirrored when the rectangle runs against the axes.
    static void DrawBitmap(wmfAPI* api, wmfBMP_Draw_t* draw)
    {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        if (!device || !device->out || !draw || !draw->dc || !draw->bmp.data || draw->crop.w == 0 ||
            draw->crop.h == 0)
            return;
        const double unitX = draw->dc->pixel_width, unitY = draw->dc->pixel_height;
        const double boxW = double(device->bbox.BR.x) - device->bbox.TL.x;
        const double boxH = double(device->bbox.BR.y) - device->bbox.TL.y;
        // Written as negated comparisons so that NaN is refused along with zero; these values are
        // divisors below.
        if (!(std::abs(unitX) > 0) || !(std::abs(unitY) > 0) || !(boxW > 0) || !(boxH > 0))
            return;
        // The destination extent in logical units, which libwmf reads unsigned.
        auto extent = [](double v) { return v > 32767.0 ? v - 65536.0 : v; };
        // Source pixels times the size of one give the drawn size, and dividing by the logical
        // unit gives back the record's extent. An extent of -100 that was read as 65436 becomes
        // -100 again here.
        const double extX = extent(std::round(draw->pixel_width * draw->crop.w / std::abs(unitX)));
        const double extY = extent(std::round(draw->pixel_height * draw->crop.h / std::abs(unitY)));
        // Scale from the device's box to SVG pixels: a box 72 points wide on a device 96 pixels
        // wide gives 96 / 72, about 1.33.
        const double sx = device->width / boxW, sy = device->height / boxH;
        const double x0 = (draw->pt.x - device->bbox.TL.x) * sx, y0 = (draw->pt.y - device->bbox.TL.y) * sy;
        const double x1 = x0 + extX * unitX * sx, y1 = y0 + extY * unitY * sy;
        // SVG takes no negative width or height, so the rectangle is normalised here and its
        // direction is kept separately as the mirror flags.
        const double left = std::min(x0, x1), top = std::min(y0, y1);
        const double width = std::abs(x1 - x0), height = std::abs(y1 - y0);
        if (!std::isfinite(left) || !std::isfinite(top) || !(width > 0) || !(height > 0) || !std::isfinite(width) ||
            !std::isfinite(height))
            return;
        QByteArray tag = "<image x=\"" + SvgNumber(left) + "\" y=\"" + SvgNumber(top) + "\" width=\"" +
                         SvgNumber(width) + "\" height=\"" + SvgNumber(height) + "\" preserveAspectRatio=\"none\"";
        const bool mirrorX = x1 < x0, mirrorY = y1 < y0;
        if (mirrorX || mirrorY) {
            // The offset keeps the mirrored image in its own rectangle. With left 10 and width 40
            // it is 60, so x = 10 lands on 50 and x = 50 on 10.
            tag += " transform=\"matrix(" + QByteArray(mirrorX ? "-1" : "1") + " 0 0 " +
                   QByteArray(mirrorY ? "-1" : "1") + ' ' + SvgNumber(mirrorX ? 2 * left + width : 0) + ' ' +
                   SvgNumber(mirrorY ? 2 * top + height : 0) + ")\"";
        }
        tag += " xlink:href=\"data:image/png;base64,";
        // The tag is left open inside the href attribute; the encoder appends the image data to
        // the same stream, and the last Put closes both.
        Put(device->out, tag);
        wmf_ipa_bmp_b64(api, draw, device->out);
        Put(device->out, "\"/>\n");
    }

    std::vector<unsigned char> m_data;
    wmfAPI* m_api = nullptr;
    // Set only when wmf_mem_open succeeded, since closing is due only then.
    bool m_open = false;
    void (*m_drawText)(wmfAPI*, wmfDrawText_t*) = nullptr;
};

// The enhanced metafile as the converter is to see it: an extent record with
// the frame (in device units) after the header for each of the window and
// viewport extents that the records never set. libemf2svg would divide by
// the zero extents it starts with.
std::vector<char> WithFrameExtents(const QByteArray& bytes, const MetafileInfo& info)
{
    const qsizetype headerSize = ReadU32(bytes, 4);
    bool windowExt = false, viewportExt = false;
    for (qsizetype at = headerSize; at + 8 <= info.length;) {
        const quint32 type = ReadU32(bytes, at);
        windowExt = windowExt || type == kEmrSetWindowExtEx;
        viewportExt = viewportExt || type == kEmrSetViewportExtEx;
        at += ReadU32(bytes, at + 4);
    }
    // At least 1, because a frame narrower than half a unit would round to the zero extent that
    // this function is there to prevent.
    const auto extent = [](double v) { return qint32(std::clamp(std::lround(v), 1L, 0x7FFFFFFFL)); };
    const qint32 cx = extent(info.svgFrame.width()), cy = extent(info.svgFrame.height());
    QByteArray added;
    for (const auto& [type, present] : {std::pair{kEmrSetWindowExtEx, windowExt}, {kEmrSetViewportExtEx, viewportExt}}) {
        if (present)
            continue;
        char record[kEmfExtentRecordSize];
        qToLittleEndian<quint32>(type, record);
        qToLittleEndian<quint32>(quint32(kEmfExtentRecordSize), record + 4);
        // Both records get the same extents, so where both are added window units map one to one
        // onto viewport units.
        qToLittleEndian<qint32>(cx, record + 8);
        qToLittleEndian<qint32>(cy, record + 12);
        added.append(record, sizeof record);
    }
    std::vector<char> data;
    data.reserve(size_t(info.length + added.size()));
    // The header has to stay first, and the extents must come before the records that draw.
    data.insert(data.end(), bytes.constData(), bytes.constData() + headerSize);
    data.insert(data.end(), added.constData(), added.constData() + added.size());
    data.insert(data.end(), bytes.constData() + headerSize, bytes.constData() + info.length);
    // The header states the total size and the record count, so both must follow the insertion.
    // With neither extent set, 1000 bytes become 1032 and the count rises by 2.
    qToLittleEndian<quint32>(quint32(data.size()), data.data() + 48);
    qToLittleEndian<quint32>(ReadU32(bytes, 52) + quint32(added.size() / kEmfExtentRecordSize), data.data() + 52);
    return data;
}

} // namespace

// Checks the header and the records up to the end record, then derives the size and frame from the
// header alone. Returns nothing when a check fails or no positive size results.
std::optional<MetafileInfo> ParseEnhancedMetafile(const QByteArray& bytes)
{
    const qsizetype size = bytes.size();
    if (size < kEmfHeaderMin || size > kMaxMetafileBytes)
        return std::nullopt;
    if (ReadU32(bytes, 0) != kEmrHeader || ReadU32(bytes, 40) != kEmfSignature)
        return std::nullopt;
    const quint32 headerSize = ReadU32(bytes, 4);
    const quint32 total = ReadU32(bytes, 48);
    // The stated total may be smaller than the data; bytes after it are ignored.
    if (headerSize < kEmfHeaderMin || headerSize % 4 != 0 || headerSize > quint32(size) || total < headerSize ||
        total > quint32(size))
        return std::nullopt;
    // Every record must lie inside the data, and an end record must close them.
    qsizetype at = 0;
    qsizetype records = 0;
    bool ended = false;
    while (at + 8 <= qsizetype(total)) {
        const quint32 type = ReadU32(bytes, at);
        const quint32 recordSize = ReadU32(bytes, at + 4);
        // The minimum of 8 covers type and size and makes sure the walk moves on, and comparing
        // with what is left keeps the next offset within the total.
        if (recordSize < 8 || recordSize % 4 != 0 || recordSize > quint32(total - at) || ++records > kMaxRecords)
            return std::nullopt;
        // A header is accepted as the first record only.
        if (records > 1 && type == kEmrHeader)
            return std::nullopt;
        // The converter follows the offsets and counts inside the records, the header's included.
        if (!EmfRecordIsInside(reinterpret_cast<const uchar*>(bytes.constData()) + at, type, recordSize))
            return std::nullopt;
        at += recordSize;
        if (type == kEmrEof) {
            ended = true;
            break;
        }
    }
    if (!ended)
        return std::nullopt;

    const QRect bounds(QPoint(ReadS32(bytes, 8), ReadS32(bytes, 12)), QPoint(ReadS32(bytes, 16), ReadS32(bytes, 20)));
    const double frameLeft = ReadS32(bytes, 24), frameTop = ReadS32(bytes, 28);
    const double frameRight = ReadS32(bytes, 32), frameBottom = ReadS32(bytes, 36);
    // A device 1920 pixels and 508 mm wide gives 1920 / 50800, about 0.0378 pixels per 0.01 mm,
    // which equals the 96 dpi fallback.
    const double devW = ReadS32(bytes, 72), devH = ReadS32(bytes, 76);
    const double mmW = ReadS32(bytes, 80), mmH = ReadS32(bytes, 84);
    // Device pixels per 0.01 mm of the reference device; 96 dpi when it gives none.
    const double sx = (devW > 0 && mmW > 0) ? devW / (mmW * 100.0) : 96.0 / 2540.0;
    const double sy = (devH > 0 && mmH > 0) ? devH / (mmH * 100.0) : 96.0 / 2540.0;

    MetafileInfo info;
    info.type = PICTYPE_ENHMETAFILE;
    info.length = total;
    double width = frameRight - frameLeft;
    double height = frameBottom - frameTop;
    if (width > 0 && height > 0) {
        // The frame is converted to device pixels and placed relative to the corner of the bounds.
        // At 96 dpi, a frame 2540 units wide becomes 96 pixels.
        info.svgFrame = QRectF(frameLeft * sx - bounds.left(), frameTop * sy - bounds.top(), width * sx, height * sy);
    } else {
        // No frame: the bounds in device pixels.
        const double bw = double(bounds.right()) - bounds.left();
        const double bh = double(bounds.bottom()) - bounds.top();
        if (bw <= 0 || bh <= 0)
            return std::nullopt;
        // The reverse scaling: 96 pixels at 96 dpi come back as 2540 units, one inch.
        width = bw / sx;
        height = bh / sy;
        info.svgFrame = QRectF(0, 0, bw, bh);
    }
    info.widthHimetric = ClampHimetric(width);
    info.heightHimetric = ClampHimetric(height);
    // A positive but tiny size can still have rounded to 0.
    if (info.widthHimetric <= 0 || info.heightHimetric <= 0)
        return std::nullopt;
    return info;
}

// Reads the optional placeable header, the standard header and then the records. Without a
// placeable header the frame stays empty, and the size may stay 0, until WindowsMetafileToSvg
// measures the drawing.
std::optional<MetafileInfo> ParseWindowsMetafile(const QByteArray& bytes)
{
    const qsizetype size = bytes.size();
    // The extra 6 bytes are the smallest record, three 16-bit words, since at least an end record
    // must follow the header.
    if (size < kWmfHeaderSize + 6 || size > kMaxMetafileBytes)
        return std::nullopt;
    MetafileInfo info;
    info.type = PICTYPE_METAFILE;
    qsizetype at = 0;
    int left = 0, top = 0, right = 0, bottom = 0, inch = 0;
    if (ReadU32(bytes, 0) == kPlaceableKey) {
        if (size < kPlaceableSize + kWmfHeaderSize + 6)
            return std::nullopt;
        left = ReadS16(bytes, 6);
        top = ReadS16(bytes, 8);
        right = ReadS16(bytes, 10);
        bottom = ReadS16(bytes, 12);
        inch = ReadU16(bytes, 14);
        // The units per inch are a divisor below, and a box without width or height has no scale.
        // Reversed corners are accepted, as the size is taken as an absolute value.
        if (inch == 0 || right == left || bottom == top)
            return std::nullopt;
        info.placeable = true;
        at = kPlaceableSize;
    }
    const quint16 fileType = ReadU16(bytes, at);
    const quint16 headerWords = ReadU16(bytes, at + 2);
    const quint16 version = ReadU16(bytes, at + 4);
    if ((fileType != 1 && fileType != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return std::nullopt;
    // libwmf allocates a record buffer of the header's largest record size, so no record may outgrow the file.
    if (quint64(ReadU32(bytes, at + 12)) * 2 > quint64(size - at))
        return std::nullopt;
    at += kWmfHeaderSize;

    int orgX = 0, orgY = 0, extX = 0, extY = 0;
    bool haveOrg = false, haveExt = false, ended = false;
    qsizetype records = 0;
    while (at + 6 <= size) {
        const quint32 words = ReadU32(bytes, at);
        const quint16 function = ReadU16(bytes, at + 4);
        // Sizes count 16-bit words. Three words are the least a record can have, which keeps the
        // walk moving, and the 64-bit product cannot overflow.
        if (words < 3 || quint64(words) * 2 > quint64(size - at) || ++records > kMaxRecords)
            return std::nullopt;
        // The first window origin counts and later ones are ignored, likewise for the extent
        // below. Five words are the three fixed ones plus two parameters, stored with y before x.
        if (function == kMetaSetWindowOrg && words >= 5 && !haveOrg) {
            orgY = ReadS16(bytes, at + 6);
            orgX = ReadS16(bytes, at + 8);
            haveOrg = true;
        } else if (function == kMetaSetWindowExt && words >= 5 && !haveExt) {
            extY = ReadS16(bytes, at + 6);
            extX = ReadS16(bytes, at + 8);
            haveExt = true;
        }
        at += qsizetype(words) * 2;
        if (function == kMetaEof) {
            ended = true;
            break;
        }
    }
    if (!ended)
        return std::nullopt;
    // The length ends with the end record, so trailing bytes are not passed on to libwmf.
    info.length = at;
    if (info.placeable) {
        // With 1000 units per inch, a box 2000 wide is 2 inches: 5080 in units of 0.01 mm, and 144
        // points in the frame.
        const double w = std::abs(right - left), h = std::abs(bottom - top);
        info.widthHimetric = ClampHimetric(w * 2540.0 / inch);
        info.heightHimetric = ClampHimetric(h * 2540.0 / inch);
        // libwmf draws in points from the window origin.
        const double x0 = std::min(left, right) - (haveOrg ? orgX : std::min(left, right));
        const double y0 = std::min(top, bottom) - (haveOrg ? orgY : std::min(top, bottom));
        info.svgFrame = QRectF(x0 * 72.0 / inch, y0 * 72.0 / inch, w * 72.0 / inch, h * 72.0 / inch);
    } else if (haveExt && extX != 0 && extY != 0) {
        info.widthHimetric = ClampHimetric(std::abs(extX) * 2540.0 / kTwipsPerInch);
        info.heightHimetric = ClampHimetric(std::abs(extY) * 2540.0 / kTwipsPerInch);
    }
    return info;
}

QByteArray EnhancedMetafileToSvg(const QByteArray& bytes, const MetafileInfo& info)
{
    if (info.type != PICTYPE_ENHMETAFILE || info.length <= 0 || info.length > bytes.size())
        return {};
    // The changes go into this copy; the caller's bytes stay as they are and are what the picture
    // keeps.
    std::vector<char> data = WithFrameExtents(bytes, info);
    // The converter reads the description up to a terminating zero, beyond its
    // stated length; it is never drawn, so the copy it sees has none.
    std::memset(data.data() + kEmfDescriptionFields, 0, 8);
    generatorOptions options{};
    char nameSpace[] = "";
    options.nameSpace = nameSpace;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t outLength = 0;
    const int ok = emf2svg(data.data(), data.size(), &out, &outLength, &options);
    QByteArray svg;
    if (ok && out)
        svg = QByteArray(out, qsizetype(outLength));
    // The converter allocates its output with malloc, so it is freed here on failure too; a null
    // pointer does no harm.
    std::free(out);
    if (svg.isEmpty())
        return {};
    return WithViewBox(WithOpenStrokedPaths(WithUnfilledPolylines(svg)), info.svgFrame);
}

// Takes info by reference because, for a file without a placeable header, it fills in the frame
// and any size still missing. Read those fields only after this call.
QByteArray WindowsMetafileToSvg(const QByteArray& bytes, MetafileInfo& info)
{
    if (info.type != PICTYPE_METAFILE || info.length <= 0 || info.length > bytes.size())
        return {};
    WmfSession session(bytes.left(info.length));
    wmfAPI* api = session.Api();
    if (!api)
        return {};
    wmfD_Rect bbox{};
    // The scan has to come before the play: it measures the drawing, and wmf_play below takes the
    // same box.
    if (wmf_scan(api, 0, &bbox) != wmf_E_None)
        return {};
    if (!info.placeable) {
        // The records' extent as libwmf measures it, in points.
        const double w = double(bbox.BR.x) - bbox.TL.x, h = double(bbox.BR.y) - bbox.TL.y;
        if (!(w > 0) || !(h > 0))
            return {};
        info.svgFrame = QRectF(bbox.TL.x, bbox.TL.y, w, h);
        // A size from the window extent is kept; otherwise the measured points are converted at 72
        // to the inch.
        if (info.widthHimetric <= 0 || info.heightHimetric <= 0) {
            info.widthHimetric = ClampHimetric(w * 2540.0 / 72.0);
            info.heightHimetric = ClampHimetric(h * 2540.0 / 72.0);
        }
    }
    // Catches a placeable file as well, if its size rounded to 0.
    if (info.widthHimetric <= 0 || info.heightHimetric <= 0)
        return {};
    const QRectF frame = info.svgFrame;
    wmf_svg_t* device = WMF_SVG_GetData(api);
    // With no file given, libwmf collects the output in memory and hands it over when the stream
    // is destroyed.
    device->out = wmf_stream_create(api, nullptr);
    if (!device->out)
        return {};
    char description[] = "metafile";
    device->Description = description;
    device->flags |= WMF_SVG_INLINE_IMAGES;
    // DrawBitmap derives its scale from this box and the width and height set below, so all of
    // them must be in place before the play.
    device->bbox.TL.x = float(frame.left());
    device->bbox.TL.y = float(frame.top());
    device->bbox.BR.x = float(frame.right());
    device->bbox.BR.y = float(frame.bottom());
    // Points to pixels at 96 dpi: 144 points become 192. The lower limit of 1 keeps a tiny frame
    // from getting a device of no size.
    device->width = static_cast<unsigned int>(std::clamp(std::lround(frame.width() * 96.0 / 72.0), 1L, 65536L));
    device->height = static_cast<unsigned int>(std::clamp(std::lround(frame.height() * 96.0 / 72.0), 1L, 65536L));
    const wmf_error_t played = wmf_play(api, 0, &bbox);
    char* out = nullptr;
    unsigned long outLength = 0;
    // Done whether or not the play succeeded, because it also releases the stream. Output of a
    // failed play is dropped below.
    wmf_stream_destroy(api, device->out, &out, &outLength);
    device->out = nullptr;
    QByteArray svg;
    if (played == wmf_E_None && out)
        svg = QByteArray(out, qsizetype(outLength));
    // The buffer comes from libwmf's allocator, so it goes back through wmf_free while the session
    // still exists.
    if (out)
        wmf_free(api, out);
    if (svg.isEmpty())
        return {};
    // The SVG device maps the frame onto width x height.
    return WithViewBox(WithXlinkNamespace(WithUnfilledPolylines(svg)), QRectF(0, 0, device->width, device->height));
}

// Tries the enhanced format first, then the Windows one. Once a parser has accepted the data, a
// failed conversion ends the attempt with a null picture and the other format is not tried.
ComPtr<COlePicture> ReadMetafilePicture(const QByteArray& bytes)
{
    if (auto emf = ParseEnhancedMetafile(bytes)) {
        QByteArray svg = EnhancedMetafileToSvg(bytes, *emf);
        if (svg.isEmpty())
            return {};
        ComPtr<COlePicture> picture(
            new COlePicture(std::move(svg), bytes, PICTYPE_ENHMETAFILE, emf->widthHimetric, emf->heightHimetric));
        // Output that the SVG renderer cannot load gives a null picture, so callers need to test
        // only the pointer.
        return picture->Svg() && picture->Svg()->isValid() ? picture : ComPtr<COlePicture>();
    }
    if (auto wmf = ParseWindowsMetafile(bytes)) {
        QByteArray svg = WindowsMetafileToSvg(bytes, *wmf);
        if (svg.isEmpty())
            return {};
        // The size is read after the conversion, which may just have filled it in.
        ComPtr<COlePicture> picture(
            new COlePicture(std::move(svg), bytes, PICTYPE_METAFILE, wmf->widthHimetric, wmf->heightHimetric));
        return picture->Svg() && picture->Svg()->isValid() ? picture : ComPtr<COlePicture>();
    }
    return {};
}

// Runs from the static initialiser below; calling it again registers the same function.
void InstallMetafileReader() { SetMetafileReader(&ReadMetafilePicture); }

namespace {
// The platform library installs the reader when it is loaded.
[[maybe_unused]] const bool kMetafileReaderInstalled = (InstallMetafileReader(), true);
} // namespace

} // namespace KXPlatform
