/*
 * Turns engine objects into XML and back. Writing walks an object through its schema and puts out
 * what differs from the defaults, while ValueToText and ValueFromText convert the single values in
 * both directions. Reading has two paths that share the same limits: ParseXml builds a tree of
 * nodes that BuildObject turns into objects, and ReportFileReader makes the objects directly from
 * the token stream. A change to a rule or limit in one path has to be made in the other too.
 * Captured objects stay nodes after reading and become objects through ObjectFromNode.
 */
#include "engine/object_xml.h"

#include "engine/capture_text_scanner.h"

#include "platform/com/memory_stream.h"
#include "platform/com/ole_picture.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cmath>
#include <limits>

namespace KXEngine {

// Linear search that gives a pointer into the node's own attribute list, so the pointer lasts no
// longer than that list stays unchanged. A missing key gives null, which callers use to tell it
// from an empty value.
const QString* XmlNode::Attribute(const QString& key) const
{
    for (const auto& [k, v] : attributes)
        if (k == key)
            return &v;
    return nullptr;
}

namespace {

// Characters XML 1.0 cannot carry as they are; a carriage return would come
// back as a line feed.
bool NeedsBase64(const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n')
            return true;
        // These two code units are not XML characters, so a parser would refuse the text if they
        // were written plainly.
        if (c == 0xFFFE || c == 0xFFFF)
            return true;
        // A proper surrogate pair is one character and is stepped over as a whole. A half on its
        // own has no valid UTF-8 form, so such a string goes through base64 of its UTF-16 units.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= n || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return true;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return true;
        }
    }
    return false;
}

// CY is a 64-bit integer counting ten-thousandths. The whole part and the remainder are written
// separately, so no floating point rounding comes in: 12345000 gives 1234 and 5000, and the text
// is "1234.5".
QString CurrencyToText(CY value)
{
    const bool negative = value.int64 < 0;
    // Unsigned magnitude so that the most negative value converts too.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value.int64) : uint64_t(value.int64);
    QString text = QString::number(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction) {
        // The zeros on the left hold the decimal place. For 10050 the remainder is 50, which
        // becomes "0050" and then "005", so the text is "1.005" and not "1.5".
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}

// Reverse of CurrencyToText. For "-1.5" the whole part is 1 and the fraction is padded to 5000,
// which makes a magnitude of 15000 and a result of -15000. The output is written only on success.
bool CurrencyFromText(const QString& text, CY* out)
{
    QStringView t(text);
    bool negative = false;
    if (t.startsWith(u'-')) {
        negative = true;
        t = t.mid(1);
    }
    const qsizetype dot = t.indexOf(u'.');
    const QStringView whole = dot < 0 ? t : t.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : t.mid(dot + 1);
    // Both sides of a point need digits, so ".5" and "1." are refused. More than four decimals are
    // refused too, because CY could not hold them without rounding.
    if (whole.isEmpty() || fraction.size() > 4 || (dot >= 0 && fraction.isEmpty()))
        return false;
    // isDigit also accepts digits of other scripts; the upper bound leaves just the ASCII ones.
    for (QChar c : whole)
        if (!c.isDigit() || c.unicode() > u'9')
            return false;
    for (QChar c : fraction)
        if (!c.isDigit() || c.unicode() > u'9')
            return false;
    bool ok = false;
    const qulonglong w = whole.toULongLong(&ok);
    if (!ok)
        return false;
    // Padding on the right scales the fraction to ten-thousandths: "5" becomes 5000 and "05"
    // becomes 500.
    const uint64_t f = fraction.isEmpty() ? 0 : fraction.toString().leftJustified(4, u'0').toULongLong();
    constexpr uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max());
    // Keeps the multiplication below from wrapping. The largest whole part let through is
    // 922337203685477, and with 9999 added the product still fits 64 unsigned bits, so the exact
    // check after it can be relied on.
    if (w > (limit + 1) / 10000)
        return false;
    const uint64_t magnitude = w * 10000 + f;
    // The negative side reaches one step further than the positive one: "-922337203685477.5808" is
    // accepted and the same number without the sign is not.
    if (magnitude > limit + (negative ? 1 : 0))
        return false;
    // The negation is done in unsigned arithmetic because the magnitude of the most negative value
    // does not fit int64_t.
    out->int64 = negative ? int64_t(uint64_t(0) - magnitude) : int64_t(magnitude);
    return true;
}

// The special values get fixed words that RealFromText compares exactly. Finite values get the
// shortest digits that still read back as the same double, independent of the user's locale.
QString RealToText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// Accepts what RealToText writes and other finite decimals in the C locale. The output may be
// overwritten even when the result is false, so a caller has to look at the result first.
bool RealFromText(const QString& text, double* out)
{
    if (text == u"nan") {
        *out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (text == u"inf" || text == u"-inf") {
        *out = text.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
        return true;
    }
    // The plain decimals our writer gives are read directly, to the same
    // nearest double; anything else goes through the locale's reader.
    const qsizetype n = text.size();
    // The limit matches the stack buffer. Longer texts are not refused here, they just take the
    // slower way below.
    if (n > 0 && n <= 64) {
        char digits[64];
        qsizetype i = 0, seen = 0;
        bool dot = false, plain = true;
        // Copies the text to plain bytes while checking its shape. An exponent, a leading zero as
        // in "007" or a point at the end clears the flag, and the bytes copied so far are then not
        // used.
        for (; i < n && plain; ++i) {
            const char16_t c = text[i].unicode();
            if (c >= u'0' && c <= u'9') {
                // No leading zeros but the one before a point.
                if (seen == 0 && c == u'0' && i + 1 < n && text[i + 1].isDigit())
                    plain = false;
                ++seen;
            }
            else if (c == u'-' && i == 0)
                ;
            else if (c == u'.' && !dot && seen > 0 && i + 1 < n)
                dot = true;
            else
                plain = false;
            digits[i] = char(c);
        }
        // Without the digit count a lone "-" would pass as plain.
        if (plain && seen > 0) {
            double value = 0;
            const auto [end, error] = std::from_chars(digits, digits + n, value);
            // The number has to use up the whole text. If the conversion reports an error or stops
            // early, the decision is left to the locale's reader.
            if (error == std::errc() && end == digits + n && std::isfinite(value)) {
                *out = value;
                return true;
            }
        }
    }
    bool ok = false;
    *out = QLocale::c().toDouble(text, &ok);
    // The finite check keeps other spellings of infinity and NaN out, since the accepted words
    // were handled at the top. The comparison with the trimmed text refuses blanks around the
    // number, which the conversion itself would tolerate.
    return ok && std::isfinite(*out) && text.trimmed() == text;
}

// Serves both as the range table and as the test for an integer type: false means the type is not
// one, and the outputs are then untouched. The low end is signed and the high end unsigned so that
// the extremes of VT_I8 and VT_UI8 both fit.
bool IntegerRange(VARTYPE type, qlonglong* low, qulonglong* high)
{
    switch (type) {
    case VT_I1: *low = INT8_MIN; *high = INT8_MAX; return true;
    case VT_UI1: *low = 0; *high = UINT8_MAX; return true;
    case VT_I2: *low = INT16_MIN; *high = INT16_MAX; return true;
    case VT_UI2: *low = 0; *high = UINT16_MAX; return true;
    case VT_I4: case VT_INT: *low = INT32_MIN; *high = INT32_MAX; return true;
    case VT_UI4: case VT_UINT: *low = 0; *high = UINT32_MAX; return true;
    case VT_I8: *low = INT64_MIN; *high = INT64_MAX; return true;
    case VT_UI8: *low = 0; *high = UINT64_MAX; return true;
    default: return false;
    }
}

// Reads the union member that belongs to the stored type. ValueToText has checked with
// IntegerRange that the type is handled, so the empty result is not reached from there.
QString IntegerToText(const VARIANT& v)
{
    switch (v.vt) {
    case VT_I1: return QString::number(int(v.cVal));
    case VT_UI1: return QString::number(v.bVal);
    case VT_I2: return QString::number(v.iVal);
    case VT_UI2: return QString::number(v.uiVal);
    case VT_I4: return QString::number(v.lVal);
    case VT_INT: return QString::number(v.intVal);
    case VT_UI4: return QString::number(v.ulVal);
    case VT_UINT: return QString::number(v.uintVal);
    case VT_I8: return QString::number(v.llVal);
    case VT_UI8: return QString::number(v.ullVal);
    default: return {};
    }
}

// Takes the same number in signed and unsigned form and stores the one that suits the type. There
// is no range check here: the caller must have compared with IntegerRange first, or the narrowing
// casts would cut the value.
void StoreInteger(VARIANT* out, VARTYPE type, qlonglong s, qulonglong u)
{
    out->vt = type;
    switch (type) {
    case VT_I1: out->cVal = CHAR(s); break;
    case VT_UI1: out->bVal = BYTE(u); break;
    case VT_I2: out->iVal = SHORT(s); break;
    case VT_UI2: out->uiVal = USHORT(u); break;
    case VT_I4: out->lVal = LONG(s); break;
    case VT_INT: out->intVal = INT(s); break;
    case VT_UI4: out->ulVal = ULONG(u); break;
    case VT_UINT: out->uintVal = UINT(u); break;
    case VT_I8: out->llVal = s; break;
    case VT_UI8: out->ullVal = u; break;
    default: break;
    }
}

// Decides how ValueFromText parses the digits. The upper half of VT_UI8 does not fit the signed
// conversion.
bool IsUnsigned(VARTYPE t) { return t == VT_UI1 || t == VT_UI2 || t == VT_UI4 || t == VT_UINT || t == VT_UI8; }

// A null object succeeds with no bytes, and ValueFromText turns empty text back into a null
// object. An object without IPicture fails, so the value counts as having no text form.
bool PictureBytes(IUnknown* unknown, QByteArray* bytes)
{
    bytes->clear();
    if (!unknown)
        return true;
    ComPtr<IPicture> picture;
    if (FAILED(unknown->QueryInterface(IID_IPicture, picture.ReleaseAndGetVoidAddress())))
        return false;
    ComPtr<KXPlatform::CMemoryStream> stream(new KXPlatform::CMemoryStream());
    LONG size = 0;
    if (FAILED(picture->SaveAsFile(stream.Get(), TRUE, &size)))
        return false;
    *bytes = stream->Data();
    return true;
}

} // namespace

// Writes the value as text for a property of the declared type. False means the value has no such
// form, and the output is then reset or incomplete. For a property declared VT_VARIANT the actual
// type goes into variantType: a VT_I4 of 5 gives type "3" and text "5".
bool ValueToText(const VARIANT& value, VARTYPE type, ValueText* out)
{
    *out = ValueText();
    if (type == VT_VARIANT) {
        // A type number and a text cannot rebuild an object of unknown kind, so objects inside a
        // variant are refused. Refusing a nested VT_VARIANT also makes the call below go one level
        // deep at most.
        if (value.vt == VT_VARIANT || value.vt == VT_UNKNOWN || value.vt == VT_DISPATCH)
            return false;
        out->variantType = QString::number(value.vt);
        // Empty and null carry no text; their type number alone tells them apart when read.
        if (value.vt == VT_EMPTY || value.vt == VT_NULL)
            return true;
        ValueText inner;
        if (!ValueToText(value, value.vt, &inner))
            return false;
        out->text = inner.text;
        out->base64 = inner.base64;
        return true;
    }
    // The stored type has to match the declared one exactly, as nothing is converted here. The one
    // exception is an object property that is still empty, which is written like a null object.
    if (value.vt != type && !(type == VT_UNKNOWN && value.vt == VT_EMPTY))
        return false;
    switch (type) {
    case VT_BSTR: {
        const QString text = BstrToQString(value.bstrVal);
        if (NeedsBase64(text)) {
            // Encodes the UTF-16 units as they lie in memory, two bytes each, so zero characters
            // and lone surrogates survive the round trip.
            const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            out->text = QString::fromLatin1(utf16.toBase64());
            out->base64 = true;
        } else {
            out->text = text;
        }
        return true;
    }
    case VT_BOOL:
        out->text = value.boolVal ? QStringLiteral("true") : QStringLiteral("false");
        return true;
    case VT_R8:
        out->text = RealToText(value.dblVal);
        return true;
    case VT_DATE:
        out->text = RealToText(value.date);
        return true;
    case VT_R4:
        // Widening to double loses nothing: 0.1f is written as 0.10000000149011612, and narrowing
        // that on reading gives the same float.
        out->text = RealToText(double(value.fltVal));
        return true;
    case VT_CY:
        out->text = CurrencyToText(value.cyVal);
        return true;
    case VT_ERROR:
        out->text = QString::number(value.scode);
        return true;
    case VT_UNKNOWN: {
        QByteArray bytes;
        if (!PictureBytes(value.vt == VT_UNKNOWN ? value.punkVal : nullptr, &bytes))
            return false;
        out->text = QString::fromLatin1(bytes.toBase64());
        return true;
    }
    default: {
        // The bounds are not needed here; the call just tells integer types from unsupported ones
        // such as arrays.
        qlonglong low;
        qulonglong high;
        if (!IntegerRange(type, &low, &high))
            return false;
        out->text = IntegerToText(value);
        return true;
    }
    }
}

// Reverse of ValueToText. The output must be an initialised VARIANT because its old content is
// released first, and a failure leaves it empty. Spellings are kept strict so that what the writer
// gives is accepted and loose variants are mostly refused.
HRESULT ValueFromText(const ValueText& in, VARTYPE type, VARIANT* out)
{
    VariantClear(out);
    if (type == VT_VARIANT) {
        bool ok = false;
        // An absent type number arrives as an empty string and fails this conversion, so a value
        // of a VT_VARIANT property has to name its type.
        const uint vt = in.variantType.toUInt(&ok);
        if (!ok || vt == VT_VARIANT || vt == VT_UNKNOWN || vt == VT_DISPATCH || (vt & VT_BYREF))
            return DISP_E_BADVARTYPE;
        if (vt == VT_EMPTY || vt == VT_NULL) {
            // Text or an encoding on a value that cannot have content is an error and is not
            // dropped silently.
            if (!in.text.isEmpty() || in.base64)
                return DISP_E_TYPEMISMATCH;
            out->vt = VARTYPE(vt);
            return S_OK;
        }
        ValueText inner = in;
        // The number has served its purpose and must be cleared, since the call below refuses one
        // on a concrete type.
        inner.variantType.clear();
        return ValueFromText(inner, VARTYPE(vt), out);
    }
    if (!in.variantType.isEmpty())
        return DISP_E_TYPEMISMATCH;
    // The encoding mark belongs to strings. Pictures are base64 in every case and are written
    // without it.
    if (in.base64 && type != VT_BSTR)
        return DISP_E_TYPEMISMATCH;
    const QString& text = in.text;
    switch (type) {
    case VT_BSTR: {
        if (!in.base64) {
            out->vt = VT_BSTR;
            out->bstrVal = SysAllocStringQ(text);
            return S_OK;
        }
        auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // The bytes must form whole UTF-16 units, so an odd count is refused: three bytes would
        // leave half a character.
        if (!decoded || decoded.decoded.size() % 2 != 0 || text.contains(QChar(u' ')))
            return DISP_E_TYPEMISMATCH;
        const QByteArray& bytes = decoded.decoded;
        out->vt = VT_BSTR;
        // The length is passed explicitly, in characters and not in bytes, so a zero character
        // inside the string does not end it.
        out->bstrVal = SysAllocStringLen(reinterpret_cast<const char16_t*>(bytes.constData()), UINT(bytes.size() / 2));
        return S_OK;
    }
    case VT_BOOL:
        if (text != u"true" && text != u"false")
            return DISP_E_TYPEMISMATCH;
        out->vt = VT_BOOL;
        out->boolVal = text == u"true" ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    case VT_R8:
    case VT_DATE:
    case VT_R4: {
        double d = 0;
        if (!RealFromText(text, &d))
            return DISP_E_TYPEMISMATCH;
        if (type == VT_R4) {
            // The check comes before the cast because a finite double outside the float range
            // cannot be narrowed meaningfully: "1e39" gives an overflow error. Infinity and NaN
            // pass, as float has them too.
            if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
                return DISP_E_OVERFLOW;
            out->vt = VT_R4;
            out->fltVal = float(d);
        } else if (type == VT_DATE) {
            out->vt = VT_DATE;
            out->date = d;
        } else {
            out->vt = VT_R8;
            out->dblVal = d;
        }
        return S_OK;
    }
    case VT_CY: {
        CY cy;
        if (!CurrencyFromText(text, &cy))
            return DISP_E_TYPEMISMATCH;
        out->vt = VT_CY;
        out->cyVal = cy;
        return S_OK;
    }
    case VT_ERROR: {
        bool ok = false;
        // Error codes are signed decimals, as scode is a signed 32-bit number: E_FAIL is
        // "-2147467259".
        const int code = text.toInt(&ok);
        if (!ok)
            return DISP_E_TYPEMISMATCH;
        out->vt = VT_ERROR;
        out->scode = code;
        return S_OK;
    }
    case VT_UNKNOWN: {
        // Must come before decoding, because empty text stands for no object and not for a picture
        // without bytes.
        if (text.isEmpty()) {
            out->vt = VT_UNKNOWN;
            out->punkVal = nullptr;
            return S_OK;
        }
        auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return DISP_E_TYPEMISMATCH;
        ComPtr<KXPlatform::COlePicture> picture = KXPlatform::LoadPictureFromBytes(decoded.decoded);
        if (!picture)
            return CTL_E_INVALIDPICTURE;
        out->vt = VT_UNKNOWN;
        // Detach hands the picture's reference over to the VARIANT, which releases it when
        // cleared. The cast picks the interface explicitly before it is stored as IUnknown.
        out->punkVal = static_cast<IPicture*>(picture.Detach());
        return S_OK;
    }
    default: {
        qlonglong low;
        qulonglong high;
        if (!IntegerRange(type, &low, &high))
            return DISP_E_BADVARTYPE;
        bool ok = false;
        if (IsUnsigned(type)) {
            // A sign is refused before the conversion sees it, so a negative text cannot turn into
            // a large unsigned number.
            if (text.startsWith(u'-') || text.startsWith(u'+'))
                return DISP_E_TYPEMISMATCH;
            // Digits that do not fit 64 bits fail in this conversion and count as a type mismatch.
            // Overflow is reported for numbers that parse but exceed the type: "300" for VT_UI1 is
            // above 255.
            const qulonglong u = text.toULongLong(&ok, 10);
            if (!ok || text.trimmed() != text)
                return DISP_E_TYPEMISMATCH;
            if (u > high)
                return DISP_E_OVERFLOW;
            StoreInteger(out, type, qlonglong(u), u);
        } else {
            if (text.startsWith(u'+'))
                return DISP_E_TYPEMISMATCH;
            const qlonglong s = text.toLongLong(&ok, 10);
            if (!ok || text.trimmed() != text)
                return DISP_E_TYPEMISMATCH;
            // The upper bound is compared only for positive numbers, since a negative one cast to
            // unsigned would look huge. For VT_I1, "-129" fails on the low side and "128" on the
            // high side.
            if (s < low || (s > 0 && qulonglong(s) > high))
                return DISP_E_OVERFLOW;
            StoreInteger(out, type, s, qulonglong(s));
        }
        return S_OK;
    }
    }
}

// --- XML parsing ------------------------------------------------------------

bool ParseXml(const QByteArray& data, XmlNode* root, QString* error)
{
    // The reason is stored only if the caller asked for one. After a failure the root may be
    // partly filled and is not meant to be used.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Checked before the reader exists, so an oversized input costs no parsing at all.
    if (data.size() > kMaxInputBytes)
        return fail(QStringLiteral("input larger than %1 bytes").arg(kMaxInputBytes));
    QXmlStreamReader reader(data);
    // The open elements from the root down, as pointers into the tree under construction.
    std::vector<XmlNode*> stack;
    qsizetype elements = 0;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        switch (token) {
        // Refusing declarations means the document cannot define entities of its own. The
        // predefined ones such as &amp; arrive as ordinary characters and are not affected.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("document type declarations are not accepted"));
        case QXmlStreamReader::StartElement: {
            if (++elements > kMaxTotalElements)
                return fail(QStringLiteral("more than %1 elements").arg(kMaxTotalElements));
            // The size is taken before the new element is pushed, so exactly kMaxElementDepth open
            // elements are still allowed.
            if (int(stack.size()) >= kMaxElementDepth)
                return fail(QStringLiteral("elements nested deeper than %1").arg(kMaxElementDepth));
            XmlNode* node = nullptr;
            if (stack.empty()) {
                if (haveRoot)
                    return fail(QStringLiteral("more than one root element"));
                haveRoot = true;
                *root = XmlNode();
                node = root;
            } else {
                XmlNode* parent = stack.back();
                if (qsizetype(parent->children.size()) >= kMaxChildElements)
                    return fail(QStringLiteral("more than %1 elements inside <%2>").arg(kMaxChildElements).arg(parent->name));
                // Growing the vector may move the earlier siblings, but those are closed and no
                // longer on the stack. A parent gets a new child only while it is the innermost
                // open element, so the pointers on the stack stay valid. Adding to an element
                // further up would break this.
                parent->children.emplace_back();
                node = &parent->children.back();
            }
            node->name = reader.name().toString();
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                if (a.value().size() > kMaxTextLength)
                    return fail(QStringLiteral("attribute longer than %1 characters").arg(kMaxTextLength));
                // The qualified name keeps a namespace prefix, so a prefixed attribute does not
                // match the plain names looked up later. The element name above is taken without
                // its prefix.
                node->attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
            }
            stack.push_back(node);
            break;
        }
        case QXmlStreamReader::EndElement: {
            XmlNode* node = stack.back();
            // The indentation our writer puts between elements is dropped here, while real text
            // beside elements is an error. An element without children keeps its blanks, because
            // they may be the value of a string property.
            if (!node->children.empty()) {
                if (!node->text.trimmed().isEmpty())
                    return fail(QStringLiteral("text mixed with elements in <%1>").arg(node->name));
                node->text.clear();
            }
            stack.pop_back();
            break;
        }
        case QXmlStreamReader::Characters:
            if (stack.empty()) {
                if (!reader.isWhitespace())
                    return fail(QStringLiteral("text outside the root element"));
                break;
            }
            // One text can come in several pieces, for example around a CDATA section, so the sum
            // is checked and not the single piece.
            if (stack.back()->text.size() + reader.text().size() > kMaxTextLength)
                return fail(QStringLiteral("text longer than %1 characters").arg(kMaxTextLength));
            stack.back()->text += reader.text();
            break;
        default:
            break;
        }
    }
    // A syntax error ends the loop through atEnd, so it is noticed here and not inside the switch.
    if (reader.hasError())
        return fail(QStringLiteral("malformed XML at line %1: %2").arg(reader.lineNumber()).arg(reader.errorString()));
    if (!haveRoot || !stack.empty())
        return fail(QStringLiteral("incomplete XML"));
    return true;
}

// --- objects ----------------------------------------------------------------

void WriteObject(QXmlStreamWriter& writer, const EngineObject& object)
{
    // Only differences from a new object are written, and the readers start from such an object
    // and apply them. A changed default in the schema therefore also changes what existing files
    // mean.
    const SchemaClass& schema = object.Schema();
    writer.writeStartElement(QString::fromUtf16(schema.className));
    for (const EngineObject::StoredValue& stored : object.StoredValues()) {
        const size_t i = size_t(stored.index);
        const CComVariant& value = stored.value;
        // A value equal to its default would be restored without being written.
        if (value == object.DefaultValue(stored.index))
            continue;
        // Has to come before ValueToText, which knows objects only as pictures. A report is
        // written as a nested object element inside the property's element.
        if (const EngineObject* report = object.ReferencedReport(int(i))) {
            writer.writeStartElement(QString::fromUtf16(schema.properties[i].name));
            WriteObject(writer, *report);
            writer.writeEndElement();
            continue;
        }
        ValueText text;
        // A value without a text form is left out without an error, so it reads back as the
        // default.
        if (!ValueToText(value, schema.properties[i].type, &text))
            continue;
        writer.writeStartElement(QString::fromUtf16(schema.properties[i].name));
        if (!text.variantType.isEmpty())
            writer.writeAttribute(QStringLiteral("vt"), text.variantType);
        if (text.base64)
            writer.writeAttribute(QStringLiteral("enc"), QStringLiteral("base64"));
        writer.writeCharacters(text.text);
        writer.writeEndElement();
    }
    for (size_t i = 0; i < schema.children.size(); ++i) {
        // A child that is absent or has nothing but defaults is left out; reading then leaves the
        // new object's child as it is.
        const EngineObject* child = object.MadeChild(int(i));
        if (!child || child->IsDefault())
            continue;
        writer.writeStartElement(QString::fromUtf16(kChildElement));
        writer.writeAttribute(QStringLiteral("name"), QString::fromUtf16(schema.children[i].name));
        WriteObject(writer, *child);
        writer.writeEndElement();
    }
    for (size_t i = 0; i < schema.collections.size(); ++i) {
        const EngineCollection* collection = object.Collection(int(i));
        if (collection->Size() == 0)
            continue;
        writer.writeStartElement(QString::fromUtf16(kCollectionElement));
        writer.writeAttribute(QStringLiteral("name"), QString::fromUtf16(schema.collections[i].name));
        // Items are written in index order and appended in file order when read, which keeps their
        // positions.
        for (size_t k = 0; k < collection->Size(); ++k)
            WriteObject(writer, *collection->At(k));
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

namespace {

// Which rows an object element gave already; small classes need no heap.
class SeenFlags {
public:
    // Up to 256 rows use the bitset and the vector stays empty; 257 or more use the vector alone.
    explicit SeenFlags(size_t count)
    {
        if (count > kInline)
            m_more.resize(count);
    }
    // Whether the vector is empty tells which storage is in use. The index must be below the count
    // given to the constructor, as it is not checked here.
    bool Test(size_t i) const { return m_more.empty() ? m_inline[i] : bool(m_more[i]); }
    void Set(size_t i)
    {
        if (m_more.empty())
            m_inline[i] = true;
        else
            m_more[i] = true;
    }

private:
    static constexpr size_t kInline = 256;
    std::bitset<kInline> m_inline;
    std::vector<bool> m_more;
};

// Builds an object with everything below it, calling itself for children, collection items and
// reports. A null result means failure, and the innermost call has already stored the reason, so
// callers pass the null on without writing their own. The depth counts objects, not XML elements.
ComPtr<EngineObject> BuildObject(const XmlNode& node, int depth, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return ComPtr<EngineObject>();
    };
    if (depth > kMaxObjectDepth)
        return fail(QStringLiteral("objects nested deeper than %1").arg(kMaxObjectDepth));
    const SchemaClass* schema = FindSchemaClass(reinterpret_cast<const char16_t*>(node.name.utf16()));
    if (!schema)
        return fail(QStringLiteral("unknown engine class \"%1\"").arg(node.name));
    if (!node.attributes.empty())
        return fail(QStringLiteral("unexpected attribute on <%1>").arg(node.name));
    // ParseXml has already cleared the indentation of an element with children. What is left here
    // is real text, or blanks in an object element that holds nothing else.
    if (!node.text.isEmpty())
        return fail(QStringLiteral("unexpected text in <%1>").arg(node.name));
    ComPtr<EngineObject> object = EngineObject::Create(schema);
    // Counts the elements that are properties so that room for their values is reserved once,
    // before the loop adds them.
    object->ReserveValues(std::count_if(node.children.begin(), node.children.end(), [](const XmlNode& element) {
        return element.name != QStringView(kChildElement) && element.name != QStringView(kCollectionElement);
    }));
    SeenFlags seenProperty(schema->properties.size());
    SeenFlags seenChild(schema->children.size());
    SeenFlags seenCollection(schema->collections.size());
    for (const XmlNode& element : node.children) {
        const bool isChild = element.name == QStringView(kChildElement);
        const bool isCollection = element.name == QStringView(kCollectionElement);
        if (isChild || isCollection) {
            const QString* name = element.Attribute(QStringLiteral("name"));
            // One attribute in total, and it is the name: together the two tests refuse extra
            // attributes as well as a missing one.
            if (!name || element.attributes.size() != 1)
                return fail(QStringLiteral("<%1> in <%2> needs exactly a name").arg(element.name, node.name));
            if (isChild) {
                const int index = object->ChildIndex(*name);
                if (index < 0)
                    return fail(QStringLiteral("unknown child \"%1\" of %2").arg(*name, node.name));
                if (seenChild.Test(size_t(index)))
                    return fail(QStringLiteral("child \"%1\" given twice").arg(*name));
                seenChild.Set(size_t(index));
                // Having exactly one element also rules out stray text, because ParseXml refuses
                // text beside elements.
                if (element.children.size() != 1)
                    return fail(QStringLiteral("child \"%1\" must hold one object").arg(*name));
                // Compared before building, so a child of the wrong class is refused without
                // reading its content.
                if (element.children[0].name != QStringView(schema->children[size_t(index)].className))
                    return fail(QStringLiteral("child \"%1\" of the wrong class").arg(*name));
                ComPtr<EngineObject> child = BuildObject(element.children[0], depth + 1, error);
                if (!child)
                    return child;
                object->ReplaceChild(index, std::move(child));
            } else {
                const int index = object->CollectionIndex(*name);
                if (index < 0)
                    return fail(QStringLiteral("unknown collection \"%1\" of %2").arg(*name, node.name));
                if (seenCollection.Test(size_t(index)))
                    return fail(QStringLiteral("collection \"%1\" given twice").arg(*name));
                seenCollection.Set(size_t(index));
                if (qsizetype(element.children.size()) > kMaxCollectionItems)
                    return fail(QStringLiteral("collection \"%1\" has more than %2 items").arg(*name).arg(kMaxCollectionItems));
                // Can be non-empty only for a collection without items, since text beside items
                // was dealt with in ParseXml.
                if (!element.text.isEmpty())
                    return fail(QStringLiteral("unexpected text in collection \"%1\"").arg(*name));
                EngineCollection* collection = object->Collection(index);
                for (const XmlNode& itemNode : element.children) {
                    ComPtr<EngineObject> item = BuildObject(itemNode, depth + 1, error);
                    if (!item)
                        return item;
                    // The test needs the item's schema, so it runs after the item is built and
                    // before the collection takes it.
                    if (!collection->Accepts(item->Schema()))
                        return fail(QStringLiteral("a %1 cannot be in collection \"%2\"").arg(itemNode.name, *name));
                    collection->Append(std::move(item));
                }
            }
            continue;
        }
        // An element that is neither a child nor a collection is a property, named by the element
        // itself. A schema property with one of those two element names could not be read back.
        const int index = object->PropertyIndex(element.name);
        if (index < 0)
            return fail(QStringLiteral("unknown property \"%1\" of %2").arg(element.name, node.name));
        if (seenProperty.Test(size_t(index)))
            return fail(QStringLiteral("property \"%1\" given twice").arg(element.name));
        seenProperty.Set(size_t(index));
        // Tested before the attributes, because a nested report allows none and must not reach the
        // text conversion.
        if (!element.children.empty()) {
            // An object property holding a report.
            if (schema->properties[size_t(index)].type != VT_UNKNOWN || element.children.size() != 1
                || !element.attributes.empty() || element.children[0].name != QStringView(kReportClassName))
                return fail(QStringLiteral("property \"%1\" holds elements").arg(element.name));
            ComPtr<EngineObject> report = BuildObject(element.children[0], depth + 1, error);
            if (!report)
                return report;
            // The report is first cast to IEngineReport and then to IUnknown, which names the base
            // to go through and selects the object form of the variant.
            if (FAILED(object->SetValue(index, CComVariant(static_cast<IUnknown*>(static_cast<IEngineReport*>(report.Get()))))))
                return fail(QStringLiteral("bad value of property \"%1\" of %2").arg(element.name, node.name));
            continue;
        }
        ValueText text;
        text.text = element.text;
        for (const auto& [key, value] : element.attributes) {
            // An encoding other than base64 falls through to the error, so an unknown one is not
            // taken for plain text.
            if (key == u"enc" && value == u"base64")
                text.base64 = true;
            else if (key == u"vt")
                text.variantType = value;
            else
                return fail(QStringLiteral("unexpected attribute %1 on property \"%2\"").arg(key, element.name));
        }
        CComVariant value;
        if (FAILED(ValueFromText(text, schema->properties[size_t(index)].type, &value)))
            return fail(QStringLiteral("bad value of property \"%1\" of %2").arg(element.name, node.name));
        if (FAILED(object->TakeValue(index, value)))
            return fail(QStringLiteral("bad value of property \"%1\" of %2").arg(element.name, node.name));
    }
    return object;
}

// Shared check of a parsed document's root. The version has to equal the current one exactly;
// there is no conversion from another format version.
bool CheckRoot(const XmlNode& root, const char16_t* name, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (root.name != QStringView(name))
        return fail(QStringLiteral("root element <%1> is not <%2>").arg(root.name, QString::fromUtf16(name)));
    const QString* version = root.Attribute(QStringLiteral("version"));
    if (!version || root.attributes.size() != 1)
        return fail(QStringLiteral("the root element needs exactly a version"));
    if (*version != QStringView(kFormatVersion))
        return fail(QStringLiteral("unknown format version \"%1\"").arg(*version));
    if (!root.text.isEmpty())
        return fail(QStringLiteral("unexpected text in the root element"));
    return true;
}

// Leaves the root element open for the caller to fill. WriteReportFile and CaptureWriter::Finish
// close it again.
void StartDocument(QXmlStreamWriter& writer, const char16_t* root)
{
    // The line breaks and indentation this adds between elements are the blanks that the readers
    // drop.
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    writer.writeStartElement(QString::fromUtf16(root));
    writer.writeAttribute(QStringLiteral("version"), QString::fromUtf16(kFormatVersion));
}

} // namespace

// The outermost object counts as depth 1, the same as in ReportFileReader, so both paths allow
// equally deep nesting.
ComPtr<EngineObject> ObjectFromNode(const XmlNode& node, QString* error)
{
    return BuildObject(node, 1, error);
}

QByteArray WriteReportFile(const EngineObject& report)
{
    QByteArray data;
    QXmlStreamWriter writer(&data);
    StartDocument(writer, kFileRootElement);
    WriteObject(writer, report);
    writer.writeEndElement();
    writer.writeEndDocument();
    return data;
}

namespace {

// Compares with a view, so the reader's current name can be looked up without making a string of
// it.
const SchemaClass* FindClass(QStringView name)
{
    for (const SchemaClass* schema : AllSchemaClasses())
        if (name == QStringView(schema->className))
            return schema;
    return nullptr;
}

// Reads a report file straight into engine objects, element by element, with
// the same rules and limits as ParseXml followed by BuildObject: a file is
// accepted exactly when the two would accept it. Large reports are read
// without a parsed tree in between.
class ReportFileReader {
public:
    ReportFileReader(const QByteArray& data, QString* error) : m_reader(data), m_error(error) {}

    // Handles what lies outside the root element; the root itself is read whole by ReadRoot. The
    // counters are not reset, so an instance reads one document.
    ComPtr<EngineObject> Read()
    {
        ComPtr<EngineObject> report;
        bool haveRoot = false;
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                return Fail(QStringLiteral("document type declarations are not accepted"));
            case QXmlStreamReader::StartElement: {
                if (haveRoot)
                    return Fail(QStringLiteral("more than one root element"));
                haveRoot = true;
                // The element has to be counted before its content is read, because ReadContent
                // lowers the open count at the end tag.
                if (!StartElement())
                    return {};
                if (!ReadRoot(&report))
                    return {};
                break;
            }
            case QXmlStreamReader::Characters:
                if (!m_reader.isWhitespace())
                    return Fail(QStringLiteral("text outside the root element"));
                break;
            case QXmlStreamReader::Invalid:
                return Malformed();
            default:
                break;
            }
        }
        if (m_reader.hasError())
            return Malformed();
        if (!haveRoot)
            return Fail(QStringLiteral("incomplete XML"));
        return report;
    }

private:
    // An open element: its name (one of the schema's), its text and how many
    // elements it holds so far. Blanks after the first element inside are
    // only counted: they are dropped at the end anyway.
    struct Element {
        // Keeps the pointer and not a copy, so the name must outlive the element; schema names and
        // the format's constants do. The reader's own name would not serve, as it changes with the
        // next token.
        explicit Element(const char16_t* elementName) : name(elementName) {}
        const char16_t* name;
        QString text;
        // Counts dropped blanks as well, so the length limit is reached at the same point as in
        // ParseXml, which collects them.
        qsizetype textSize = 0;
        qsizetype children = 0;
        QString Name() const { return QString::fromUtf16(name); }
    };

    // Stores the first reason and ignores later ones, so an outer level cannot replace the precise
    // message of an inner one. It returns a null object; methods that return bool use it with a
    // comma and false.
    ComPtr<EngineObject> Fail(const QString& why)
    {
        if (m_error && !m_failed)
            *m_error = why;
        m_failed = true;
        return {};
    }
    ComPtr<EngineObject> Malformed()
    {
        return Fail(QStringLiteral("malformed XML at line %1: %2").arg(m_reader.lineNumber()).arg(m_reader.errorString()));
    }

    // Counts the element that just started against the limits.
    bool StartElement()
    {
        // A successful call raises the open count and must be followed by ReadContent, which
        // lowers it. The depth is compared before raising, so the limit itself is still allowed,
        // as in ParseXml.
        if (++m_elements > kMaxTotalElements)
            return Fail(QStringLiteral("more than %1 elements").arg(kMaxTotalElements)), false;
        if (m_open >= kMaxElementDepth)
            return Fail(QStringLiteral("elements nested deeper than %1").arg(kMaxElementDepth)), false;
        for (const QXmlStreamAttribute& a : m_reader.attributes())
            if (a.value().size() > kMaxTextLength)
                return Fail(QStringLiteral("attribute longer than %1 characters").arg(kMaxTextLength)), false;
        ++m_open;
        return true;
    }

    // Reads the content of the open element up to its end: texts into
    // element.text, each element inside through onChild, which reads it whole.
    template <class OnChild>
    bool ReadContent(Element& element, OnChild onChild)
    {
        // On entry the start tag is the current token, and on success the matching end tag has
        // been consumed. The callback has to read its element up to that element's own end tag,
        // otherwise the inner end tag would be taken for this one.
        while (true) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                return Fail(QStringLiteral("document type declarations are not accepted")), false;
            case QXmlStreamReader::StartElement:
                if (element.children >= kMaxChildElements)
                    return Fail(QStringLiteral("more than %1 elements inside <%2>").arg(kMaxChildElements).arg(element.Name())), false;
                ++element.children;
                // The limits are checked before the callback, which may build objects. A false
                // result from either stops the reading at every level above.
                if (!StartElement() || !onChild())
                    return false;
                break;
            case QXmlStreamReader::EndElement:
                --m_open;
                // Blanks before the first element were collected, because it was not yet known
                // that elements would follow. They are cleared here, and other text beside
                // elements is an error.
                if (element.children != 0) {
                    if (!element.text.trimmed().isEmpty())
                        return Fail(QStringLiteral("text mixed with elements in <%1>").arg(element.Name())), false;
                    element.text.clear();
                }
                return true;
            case QXmlStreamReader::Characters:
                element.textSize += m_reader.text().size();
                if (element.textSize > kMaxTextLength)
                    return Fail(QStringLiteral("text longer than %1 characters").arg(kMaxTextLength)), false;
                // Text that is not blank is kept even after an element, so that the end tag can
                // report it.
                if (element.children == 0 || !m_reader.isWhitespace())
                    element.text += m_reader.text();
                break;
            case QXmlStreamReader::Invalid:
            case QXmlStreamReader::EndDocument:
                return Malformed(), false;
            default:
                break;
            }
        }
    }

    bool ReadRoot(ComPtr<EngineObject>* report)
    {
        Element root{kFileRootElement};
        if (m_reader.name() != QStringView(kFileRootElement))
            return Fail(QStringLiteral("root element <%1> is not <%2>").arg(m_reader.name(), root.Name())), false;
        const QXmlStreamAttributes attributes = m_reader.attributes();
        if (attributes.size() != 1 || attributes[0].qualifiedName() != u"version")
            return Fail(QStringLiteral("the root element needs exactly a version")), false;
        if (attributes[0].value() != QStringView(kFormatVersion))
            return Fail(QStringLiteral("unknown format version \"%1\"").arg(attributes[0].value())), false;
        // The callback refuses a second report before reading it. The case of no report at all is
        // noticed after the end tag.
        const bool read = ReadContent(root, [&] {
            if (*report || m_reader.name() != QStringView(kReportClassName))
                return Fail(QStringLiteral("a report file holds exactly one report")), false;
            *report = ReadObject(1);
            return bool(*report);
        });
        if (!read)
            return false;
        // Text is left only if the root held no elements, so a root with nothing but blanks gets
        // this message and not the one below.
        if (!root.text.isEmpty())
            return Fail(QStringLiteral("unexpected text in the root element")), false;
        if (!*report)
            return Fail(QStringLiteral("a report file holds exactly one report")), false;
        return true;
    }

    // The object element just started, read whole.
    ComPtr<EngineObject> ReadObject(int depth)
    {
        if (depth > kMaxObjectDepth)
            return Fail(QStringLiteral("objects nested deeper than %1").arg(kMaxObjectDepth));
        const SchemaClass* schema = FindClass(m_reader.name());
        if (!schema)
            return Fail(QStringLiteral("unknown engine class \"%1\"").arg(m_reader.name()));
        // Takes the name from the schema because error messages need it after the reader has moved
        // on.
        Element node{schema->className};
        if (!m_reader.attributes().isEmpty())
            return Fail(QStringLiteral("unexpected attribute on <%1>").arg(node.Name()));
        ComPtr<EngineObject> object = EngineObject::Create(schema);
        std::vector<bool> seenProperty(schema->properties.size());
        std::vector<bool> seenChild(schema->children.size());
        std::vector<bool> seenCollection(schema->collections.size());
        const bool read = ReadContent(node, [&] {
            // This view is valid until the next token is read, so it is used up before one of the
            // calls below advances the reader.
            const QStringView name = m_reader.name();
            const bool isChild = name == QStringView(kChildElement);
            if (isChild || name == QStringView(kCollectionElement)) {
                const QXmlStreamAttributes attributes = m_reader.attributes();
                if (attributes.size() != 1 || attributes[0].qualifiedName() != u"name")
                    return Fail(QStringLiteral("<%1> in <%2> needs exactly a name").arg(name, node.Name())), false;
                // Copied out because the name is still needed for messages after the content has
                // been read.
                const QString itemName = attributes[0].value().toString();
                return isChild ? ReadChild(*object, itemName, seenChild, depth)
                               : ReadCollection(*object, itemName, seenCollection, depth);
            }
            return ReadProperty(*object, seenProperty, depth);
        });
        if (!read)
            return {};
        if (!node.text.isEmpty())
            return Fail(QStringLiteral("unexpected text in <%1>").arg(node.Name()));
        // Unlike BuildObject, this path cannot count the properties ahead to reserve room, so the
        // values are compacted once the last one is in.
        object->CompactValues();
        return object;
    }

    bool ReadChild(EngineObject& object, const QString& name, std::vector<bool>& seen, int depth)
    {
        const int index = object.ChildIndex(name);
        if (index < 0)
            return Fail(QStringLiteral("unknown child \"%1\" of %2").arg(name, object.ClassName())), false;
        if (seen[size_t(index)])
            return Fail(QStringLiteral("child \"%1\" given twice").arg(name)), false;
        seen[size_t(index)] = true;
        Element element{kChildElement};
        ComPtr<EngineObject> child;
        const bool read = ReadContent(element, [&] {
            // A second object is refused as soon as its start tag appears. An element with none is
            // caught after the content is read.
            if (child)
                return Fail(QStringLiteral("child \"%1\" must hold one object").arg(name)), false;
            if (m_reader.name() != QStringView(object.Schema().children[size_t(index)].className))
                return Fail(QStringLiteral("child \"%1\" of the wrong class").arg(name)), false;
            child = ReadObject(depth + 1);
            return bool(child);
        });
        if (!read)
            return false;
        if (!child)
            return Fail(QStringLiteral("child \"%1\" must hold one object").arg(name)), false;
        // The child is attached after its wrapper has closed properly, so a failed read leaves the
        // parent's own child in place.
        object.ReplaceChild(index, std::move(child));
        return true;
    }

    bool ReadCollection(EngineObject& object, const QString& name, std::vector<bool>& seen, int depth)
    {
        const int index = object.CollectionIndex(name);
        if (index < 0)
            return Fail(QStringLiteral("unknown collection \"%1\" of %2").arg(name, object.ClassName())), false;
        if (seen[size_t(index)])
            return Fail(QStringLiteral("collection \"%1\" given twice").arg(name)), false;
        seen[size_t(index)] = true;
        EngineCollection* collection = object.Collection(index);
        Element element{kCollectionElement};
        const bool read = ReadContent(element, [&] {
            // ReadContent has already counted the current element, so the comparison lets exactly
            // kMaxCollectionItems through and refuses the next before it is read.
            if (element.children > kMaxCollectionItems)
                return Fail(QStringLiteral("collection \"%1\" has more than %2 items").arg(name).arg(kMaxCollectionItems)), false;
            ComPtr<EngineObject> item = ReadObject(depth + 1);
            if (!item)
                return false;
            if (!collection->Accepts(item->Schema()))
                return Fail(QStringLiteral("a %1 cannot be in collection \"%2\"").arg(item->ClassName(), name)), false;
            // Items go in before the end tag is reached. If a later one fails, the whole object is
            // dropped with the failure, so the half-filled collection is not returned.
            collection->Append(std::move(item));
            return true;
        });
        if (!read)
            return false;
        if (!element.text.isEmpty())
            return Fail(QStringLiteral("unexpected text in collection \"%1\"").arg(name)), false;
        return true;
    }

    bool ReadProperty(EngineObject& object, std::vector<bool>& seen, int depth)
    {
        const int index = object.PropertyIndex(m_reader.name());
        if (index < 0)
            return Fail(QStringLiteral("unknown property \"%1\" of %2").arg(m_reader.name(), object.ClassName())), false;
        // The schema's name equals the one in the file and stays available after the reader
        // advances.
        Element element{object.Schema().properties[size_t(index)].name};
        if (seen[size_t(index)])
            return Fail(QStringLiteral("property \"%1\" given twice").arg(element.Name())), false;
        seen[size_t(index)] = true;
        const VARTYPE type = object.Schema().properties[size_t(index)].type;
        const auto badValue = [&] {
            return Fail(QStringLiteral("bad value of property \"%1\" of %2").arg(element.Name(), object.ClassName())), false;
        };
        ValueText text;
        // An unexpected attribute is remembered and reported after the content, because
        // BuildObject also complains about nested elements first. With several of them the first
        // is named.
        QString badAttribute;
        const QXmlStreamAttributes attributes = m_reader.attributes();
        for (const QXmlStreamAttribute& a : attributes) {
            if (a.qualifiedName() == u"enc" && a.value() == u"base64")
                text.base64 = true;
            else if (a.qualifiedName() == u"vt")
                text.variantType = a.value().toString();
            else if (badAttribute.isNull())
                badAttribute = a.qualifiedName().toString();
        }
        // An object property holding a report.
        ComPtr<EngineObject> report;
        const bool read = ReadContent(element, [&] {
            // A nested report needs an object property without attributes, and there may be just
            // one. The type is tested first, so a string property with elements inside fails
            // before anything is built.
            if (type != VT_UNKNOWN || report || !attributes.isEmpty() || m_reader.name() != QStringView(kReportClassName))
                return Fail(QStringLiteral("property \"%1\" holds elements").arg(element.Name())), false;
            report = ReadObject(depth + 1);
            return bool(report);
        });
        if (!read)
            return false;
        // A property that held a report is finished here; its text was cleared at the end tag and
        // must not be converted, as empty text would mean a null object.
        if (report) {
            if (FAILED(object.SetValue(index, CComVariant(static_cast<IUnknown*>(static_cast<IEngineReport*>(report.Get()))))))
                return badValue();
            return true;
        }
        if (!badAttribute.isNull())
            return Fail(QStringLiteral("unexpected attribute %1 on property \"%2\"").arg(badAttribute, element.Name())), false;
        text.text = std::move(element.text);
        CComVariant value;
        // The value is handed over only if the conversion succeeded, and both failures give the
        // same message.
        if (FAILED(ValueFromText(text, type, &value)) || FAILED(object.TakeValue(index, value)))
            return badValue();
        return true;
    }

    QXmlStreamReader m_reader;
    QString* m_error;
    // Set at the first failure and not cleared again; it protects the stored reason.
    bool m_failed = false;
    qsizetype m_elements = 0;
    // Elements that are open now, the counterpart of the stack size in ParseXml.
    int m_open = 0;
};

} // namespace

ComPtr<EngineObject> ReadReportFile(const QByteArray& data, QString* error)
{
    // The same first check as in ParseXml, made before the reader is created.
    if (data.size() > kMaxInputBytes) {
        if (error)
            *error = QStringLiteral("input larger than %1 bytes").arg(kMaxInputBytes);
        return {};
    }
    return ReportFileReader(data, error).Read();
}

// The writer keeps the address of m_data and fills it as objects are added, so the buffer has to
// stay in place until Finish.
CaptureWriter::CaptureWriter() : m_writer(std::make_unique<QXmlStreamWriter>(&m_data))
{
    StartDocument(*m_writer, kCaptureRootElement);
}

CaptureWriter::~CaptureWriter() = default;

// Usable between construction and Finish; the objects become children of the root element in the
// order of the calls.
void CaptureWriter::Add(const EngineObject& object) { WriteObject(*m_writer, object); }

QByteArray CaptureWriter::Finish()
{
    // Closes the root element that the constructor opened.
    m_writer->writeEndElement();
    m_writer->writeEndDocument();
    // The writer points into the buffer and is released before the buffer is moved out. Afterwards
    // the pointer is null, so neither Add nor Finish may be called again.
    m_writer.reset();
    return std::move(m_data);
}

bool ReadCaptureText(const QByteArray& data, std::vector<XmlNode>* objects, QString* error)
{
    XmlNode root;
    // Our own texts are read quickly; anything else by the general reader.
    const bool scanned = CaptureTextScanner(data).Scan(&root);
    // If the quick scan declines, ParseXml starts again from the first byte and resets the root,
    // so a partial scan leaves nothing behind. The scan's refusal is no error in itself; the
    // message comes from ParseXml. The root is checked whichever way it was read.
    if ((!scanned && !ParseXml(data, &root, error)) || !CheckRoot(root, kCaptureRootElement, error))
        return false;
    // The limit is checked before the output is touched, so a failure leaves the caller's list as
    // it was. The nodes are not checked against the schema here; that happens when ObjectFromNode
    // builds them.
    if (qsizetype(root.children.size()) > kMaxCapturedObjects) {
        if (error)
            *error = QStringLiteral("more than %1 captured objects").arg(kMaxCapturedObjects);
        return false;
    }
    *objects = std::move(root.children);
    return true;
}

} // namespace KXEngine
