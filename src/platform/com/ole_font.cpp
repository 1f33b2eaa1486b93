#include "ole_font.h"

#include <cmath>

namespace KXPlatform {

COleFont::COleFont(const FONTDESC& desc)
{
    if (desc.lpstrName)
        m_name = QString::fromUtf16(desc.lpstrName);
    m_size = desc.cySize;
    m_weight = desc.sWeight;
    m_charset = desc.sCharset;
    m_italic = desc.fItalic != FALSE;
    m_underline = desc.fUnderline != FALSE;
    m_strike = desc.fStrikethrough != FALSE;
}

HRESULT COleFont::get_Name(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = SysAllocStringQ(m_name);
    return S_OK;
}
HRESULT COleFont::put_Name(BSTR name)
{
    if (!name)
        return E_INVALIDARG;
    m_name = BstrToQString(name);
    return S_OK;
}
HRESULT COleFont::get_Size(CY* size)
{
    if (!size)
        return E_POINTER;
    *size = m_size;
    return S_OK;
}
HRESULT COleFont::put_Size(CY size)
{
    if (size.int64 <= 0)
        return E_INVALIDARG;
    m_size = size;
    return S_OK;
}
HRESULT COleFont::get_Bold(BOOL* bold)
{
    if (!bold)
        return E_POINTER;
    *bold = m_weight >= FW_BOLD ? TRUE : FALSE;
    return S_OK;
}
HRESULT COleFont::put_Bold(BOOL bold)
{
    m_weight = bold ? FW_BOLD : FW_NORMAL;
    return S_OK;
}
HRESULT COleFont::get_Italic(BOOL* v)
{
    if (!v)
        return E_POINTER;
    *v = m_italic;
    return S_OK;
}
HRESULT COleFont::put_Italic(BOOL v)
{
    m_italic = v != FALSE;
    return S_OK;
}
HRESULT COleFont::get_Underline(BOOL* v)
{
    if (!v)
        return E_POINTER;
    *v = m_underline;
    return S_OK;
}
HRESULT COleFont::put_Underline(BOOL v)
{
    m_underline = v != FALSE;
    return S_OK;
}
HRESULT COleFont::get_Strikethrough(BOOL* v)
{
    if (!v)
        return E_POINTER;
    *v = m_strike;
    return S_OK;
}
HRESULT COleFont::put_Strikethrough(BOOL v)
{
    m_strike = v != FALSE;
    return S_OK;
}
HRESULT COleFont::get_Weight(SHORT* v)
{
    if (!v)
        return E_POINTER;
    *v = m_weight;
    return S_OK;
}
HRESULT COleFont::put_Weight(SHORT v)
{
    if (v < 0 || v > 1000)
        return E_INVALIDARG;
    m_weight = v;
    return S_OK;
}
HRESULT COleFont::get_Charset(SHORT* v)
{
    if (!v)
        return E_POINTER;
    *v = m_charset;
    return S_OK;
}
HRESULT COleFont::put_Charset(SHORT v)
{
    m_charset = v;
    return S_OK;
}

HRESULT COleFont::Clone(IFont** out)
{
    if (!out)
        return E_POINTER;
    auto* copy = new COleFont(*this);
    copy->AddRef();
    *out = copy;
    return S_OK;
}

HRESULT COleFont::IsEqual(IFont* other)
{
    if (!other)
        return E_POINTER;
    return GetFontValues(this) == GetFontValues(other) ? S_OK : S_FALSE;
}

FontValues GetFontValues(IFont* font)
{
    FontValues v;
    if (!font)
        return v;
    CComBSTR name;
    font->get_Name(&name);
    v.name = name.ToQString();
    CY size{};
    font->get_Size(&size);
    v.points = static_cast<double>(size.int64) / 10000.0;
    SHORT weight = FW_NORMAL, charset = DEFAULT_CHARSET;
    font->get_Weight(&weight);
    font->get_Charset(&charset);
    v.weight = weight;
    v.charset = charset;
    BOOL b = FALSE;
    font->get_Italic(&b);
    v.italic = b;
    font->get_Underline(&b);
    v.underline = b;
    font->get_Strikethrough(&b);
    v.strike = b;
    return v;
}

ComPtr<IFont> CreateFont(const FontValues& values)
{
    ComPtr<COleFont> font(new COleFont());
    CComBSTR name(values.name);
    font->put_Name(name);
    font->put_Size(CY{std::llround(values.points * 10000.0)});
    font->put_Weight(static_cast<SHORT>(values.weight));
    font->put_Charset(static_cast<SHORT>(values.charset));
    font->put_Italic(values.italic);
    font->put_Underline(values.underline);
    font->put_Strikethrough(values.strike);
    return ComPtr<IFont>(font.Get());
}

ComPtr<IFont> CreateFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strike,
                         int charset)
{
    FontValues v;
    v.name = name;
    v.points = points;
    v.weight = bold ? FW_BOLD : FW_NORMAL;
    v.charset = charset;
    v.italic = italic;
    v.underline = underline;
    v.strike = strike;
    return CreateFont(v);
}

QFont QFontFromValues(const FontValues& values)
{
    QFont f(values.name);
    // A logical font's height is -MulDiv(points, 96, 72): the em height in pixels.
    const int pixels = static_cast<int>(std::lround(values.points * 96.0 / 72.0));
    f.setPixelSize(std::max(1, pixels));
    f.setWeight(static_cast<QFont::Weight>(std::clamp(values.weight / 10 * 10, 100, 900)));
    f.setItalic(values.italic);
    f.setUnderline(values.underline);
    f.setStrikeOut(values.strike);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

QFont QFontFromIFont(IFont* font) { return QFontFromValues(GetFontValues(font)); }

} // namespace KXPlatform

HRESULT OleCreateFontIndirect(const FONTDESC* desc, REFIID riid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    ComPtr<KXPlatform::COleFont> font(desc ? new KXPlatform::COleFont(*desc) : new KXPlatform::COleFont());
    return font->QueryInterface(riid, out);
}
