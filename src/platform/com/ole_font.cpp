/*
 * Holds the values of one font and makes its GDI handle only when get_hFont asks for it. A setter
 * that accepts its value drops the current handle through Invalidate, so the next get_hFont builds
 * one from the new values. Handles kept with AddRefHfont outlive such changes until their last
 * ReleaseHfont. FontValues is the plain form in between: GetFontValues fills it from an IFont, and
 * comparison, CreateFont and the Qt conversion work on it.
 */
#include "ole_font.h"

#include "platform/gdi/gdi.h"

#include <cmath>

namespace KXPlatform {

// Takes the numbers as they stand, without the range checks of put_Size and put_Weight. A null
// name keeps the default face.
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
    m_hfont.Invalidate();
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
    // The size counts ten-thousandths of a point, so 9 points are 90000. A refused value leaves
    // both the size and the current handle as they were.
    if (size.int64 <= 0)
        return E_INVALIDARG;
    m_size = size;
    m_hfont.Invalidate();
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
    // Bold has no field of its own; it is a view of the weight. Setting it on a font of weight 900
    // therefore brings the weight down to 700.
    m_weight = bold ? FW_BOLD : FW_NORMAL;
    m_hfont.Invalidate();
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
    m_hfont.Invalidate();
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
    m_hfont.Invalidate();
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
    m_hfont.Invalidate();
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
    m_hfont.Invalidate();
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
    m_hfont.Invalidate();
    return S_OK;
}

HRESULT COleFont::Clone(IFont** out)
{
    if (!out)
        return E_POINTER;
    // The copy takes the values but no handles, because copying HfontCache leaves it empty. Two
    // fonts owning one handle would both delete it.
    auto* copy = new COleFont(*this);
    copy->AddRef();
    *out = copy;
    return S_OK;
}

HRESULT COleFont::IsEqual(IFont* other)
{
    if (!other)
        return E_POINTER;
    // Both sides are read through the interface, so the other font may be of a different class.
    // Handles play no part in the result.
    return GetFontValues(this) == GetFontValues(other) ? S_OK : S_FALSE;
}

COleFont::HfontCache::~HfontCache()
{
    if (current)
        DeleteObject(reinterpret_cast<HFONT>(current));
    // The current handle may also be in locks; skipping it here keeps it from being deleted twice.
    for (const auto& [font, count] : locks) {
        if (font != current)
            DeleteObject(reinterpret_cast<HFONT>(font));
    }
}

void COleFont::HfontCache::Invalidate()
{
    // A kept handle stays until its last ReleaseHfont.
    if (current && !locks.count(current))
        DeleteObject(reinterpret_cast<HFONT>(current));
    current = nullptr;
}

HRESULT COleFont::get_hFont(HFONT__** font)
{
    if (!font)
        return E_POINTER;
    // The font owns this handle and deletes it itself, so callers must not. When creation fails,
    // current stays null and the next call tries again.
    if (!m_hfont.current) {
        const LOGFONTW lf = LogFontFromIFont(this);
        m_hfont.current = reinterpret_cast<HFONT__*>(CreateFontIndirect(&lf));
    }
    *font = m_hfont.current;
    return m_hfont.current ? S_OK : E_FAIL;
}

HRESULT COleFont::AddRefHfont(HFONT__* font)
{
    if (!font)
        return E_INVALIDARG;
    // Accepts only handles this font still owns: the current one, or an older one that is already
    // kept.
    if (font != m_hfont.current && !m_hfont.locks.count(font))
        return S_FALSE;
    ++m_hfont.locks[font];
    return S_OK;
}

HRESULT COleFont::ReleaseHfont(HFONT__* font)
{
    if (!font)
        return E_INVALIDARG;
    auto it = m_hfont.locks.find(font);
    if (it == m_hfont.locks.end())
        return S_FALSE;
    // Suppose handle A is kept once and then put_Size runs: Invalidate forgets A as current but
    // leaves it alive, and this release takes its count to 0 and deletes it. Had A still been
    // current, it would stay cached for get_hFont.
    if (--it->second == 0) {
        m_hfont.locks.erase(it);
        if (font != m_hfont.current)
            DeleteObject(reinterpret_cast<HFONT>(font));
    }
    return S_OK;
}

FontValues GetFontValues(IFont* font)
{
    // A null font yields the defaults of FontValues: an empty name, 9 points and normal weight.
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
    // Rounding undoes the division in GetFontValues: 10.5 points give 105000. Should the result be
    // zero or less, put_Size refuses it and the font keeps its 9 points.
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

// Nine points, for example, give a height of -12, an em of 12 pixels.
QFont QFontFromValues(const FontValues& values)
{
    // The logical font's Qt font: its pixel height is -MulDiv(points, 96, 72), the em height.
    return QFontFromLogFont(LogFontFromValues(values));
}

QFont QFontFromIFont(IFont* font) { return QFontFromValues(GetFontValues(font)); }

} // namespace KXPlatform

HRESULT OleCreateFontIndirect(const FONTDESC* desc, REFIID riid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Without a description the font gets the defaults of COleFont. The ComPtr holds it during
    // QueryInterface, so a refused riid leaves no object behind.
    ComPtr<KXPlatform::COleFont> font(desc ? new KXPlatform::COleFont(*desc) : new KXPlatform::COleFont());
    return font->QueryInterface(riid, out);
}
