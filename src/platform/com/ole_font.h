#pragma once
// The OLE font object, and its conversion to a Qt font.
#include "kx/com/comptr.h"
#include "kx/com/font.h"

#include <QFont>
#include <QString>

#include <map>

namespace KXPlatform {

class COleFont final : public ComObjectImpl<IFont> {
public:
    COleFont() = default;
    explicit COleFont(const FONTDESC& desc);

    HRESULT get_Name(BSTR* name) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT get_Size(CY* size) override;
    HRESULT put_Size(CY size) override;
    HRESULT get_Bold(BOOL* bold) override;
    HRESULT put_Bold(BOOL bold) override;
    HRESULT get_Italic(BOOL* italic) override;
    HRESULT put_Italic(BOOL italic) override;
    HRESULT get_Underline(BOOL* underline) override;
    HRESULT put_Underline(BOOL underline) override;
    HRESULT get_Strikethrough(BOOL* strike) override;
    HRESULT put_Strikethrough(BOOL strike) override;
    HRESULT get_Weight(SHORT* weight) override;
    HRESULT put_Weight(SHORT weight) override;
    HRESULT get_Charset(SHORT* charset) override;
    HRESULT put_Charset(SHORT charset) override;
    HRESULT Clone(IFont** out) override;
    HRESULT IsEqual(IFont* other) override;
    HRESULT get_hFont(HFONT__** font) override;
    HRESULT AddRefHfont(HFONT__* font) override;
    HRESULT ReleaseHfont(HFONT__* font) override;

private:
    // The font handle and the handles kept by AddRefHfont; a copy starts without handles.
    struct HfontCache {
        HfontCache() = default;
        HfontCache(const HfontCache&) {}
        HfontCache& operator=(const HfontCache&) { return *this; }
        ~HfontCache();
        void Invalidate();
        HFONT__* current = nullptr;
        std::map<HFONT__*, int> locks;
    };
    HfontCache m_hfont;

    QString m_name = QStringLiteral("宋体");
    CY m_size{90000};  // 9 points
    SHORT m_weight = FW_NORMAL;
    SHORT m_charset = GB2312_CHARSET;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strike = false;
};

// The values of an OLE font, for building logical fonts and comparing.
struct FontValues {
    QString name;
    double points = 9.0;  // from the currency size
    int weight = FW_NORMAL;
    int charset = DEFAULT_CHARSET;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    friend bool operator==(const FontValues&, const FontValues&) = default;
};

FontValues GetFontValues(IFont* font);
ComPtr<IFont> CreateFont(const FontValues& values);
ComPtr<IFont> CreateFont(const QString& name, double points, bool bold = false, bool italic = false,
                         bool underline = false, bool strike = false, int charset = GB2312_CHARSET);
// Qt font with the pixel height -MulDiv(points, 96, 72) of a logical font.
QFont QFontFromValues(const FontValues& values);
QFont QFontFromIFont(IFont* font);

} // namespace KXPlatform
