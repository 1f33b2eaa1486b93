#pragma once
// The OLE font object: name, size in points as currency, style and charset.
#include "bstr.h"
#include "unknown.h"

struct HFONT__;

struct IFont : IUnknown {
    KX_DECLARE_IID(0xBEF6E002, 0xA874, 0x101A, 0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_Size(CY* size) = 0;
    virtual HRESULT put_Size(CY size) = 0;
    virtual HRESULT get_Bold(BOOL* bold) = 0;
    virtual HRESULT put_Bold(BOOL bold) = 0;
    virtual HRESULT get_Italic(BOOL* italic) = 0;
    virtual HRESULT put_Italic(BOOL italic) = 0;
    virtual HRESULT get_Underline(BOOL* underline) = 0;
    virtual HRESULT put_Underline(BOOL underline) = 0;
    virtual HRESULT get_Strikethrough(BOOL* strike) = 0;
    virtual HRESULT put_Strikethrough(BOOL strike) = 0;
    virtual HRESULT get_Weight(SHORT* weight) = 0;
    virtual HRESULT put_Weight(SHORT weight) = 0;
    virtual HRESULT get_Charset(SHORT* charset) = 0;
    virtual HRESULT put_Charset(SHORT charset) = 0;
    virtual HRESULT Clone(IFont** out) = 0;
    // S_OK when both describe the same font, S_FALSE otherwise.
    virtual HRESULT IsEqual(IFont* other) = 0;
    // The logical font of the current values, owned by the font object. A handle
    // kept with AddRefHfont outlives later changes of the values until ReleaseHfont.
    virtual HRESULT get_hFont(HFONT__** font)
    {
        (void)font;
        return E_NOTIMPL;
    }
    virtual HRESULT AddRefHfont(HFONT__* font)
    {
        (void)font;
        return E_NOTIMPL;
    }
    virtual HRESULT ReleaseHfont(HFONT__* font)
    {
        (void)font;
        return E_NOTIMPL;
    }

protected:
    ~IFont() = default;
};
constexpr IID IID_IFont = IFont::kIID;

struct FONTDESC {
    UINT cbSizeofstruct = sizeof(FONTDESC);
    LPOLESTR lpstrName = nullptr;
    CY cySize{};
    SHORT sWeight = 400;
    SHORT sCharset = 1;
    BOOL fItalic = FALSE;
    BOOL fUnderline = FALSE;
    BOOL fStrikethrough = FALSE;
};

constexpr SHORT FW_NORMAL = 400;
constexpr SHORT FW_BOLD = 700;
constexpr SHORT ANSI_CHARSET = 0;
constexpr SHORT DEFAULT_CHARSET = 1;
constexpr SHORT GB2312_CHARSET = 134;
constexpr SHORT CHINESEBIG5_CHARSET = 136;

HRESULT OleCreateFontIndirect(const FONTDESC* desc, REFIID riid, void** out);
