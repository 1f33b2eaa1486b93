#pragma once
// Linear barcodes: a text becomes the bars and spaces of one of 23
// symbologies, painted with an optional caption through the draw device.
#include "kx/com/bstr.h"
#include "kx/com/font.h"
#include "kx/com/types.h"
#include "toolkit/draw_device.h"

#include <QString>

#include <string>

namespace KXReuse {

// BarcodeType.
enum BarcodeSymbology : int32_t {
    kCode25_Interleaved = 1,
    kCode25_Industrial = 2,
    kCode25_Matrix = 3,
    kCode39 = 4,
    kCode39Extended = 5,
    kCode128A = 6,
    kCode128B = 7,
    kCode128C = 8,
    kCode93 = 9,
    kCode93Extended = 10,
    kCodeMSI = 11,
    kCodePostNet = 12,
    kCodeCodabar = 13,
    kCodeEAN8 = 14,
    kCodeEAN13 = 15,
    kCodeUPC_A = 16,
    kCodeUPC_E0 = 17,
    kCodeUPC_E1 = 18,
    kCodeUPC_Supp2 = 19,
    kCodeUPC_Supp5 = 20,
    kCodeEAN128A = 21,
    kCodeEAN128B = 22,
    kCodeEAN128C = 23,
};

// Alignment of the caption.
constexpr int32_t kBarcodeAlignNear = 1;
constexpr int32_t kBarcodeAlignCenter = 2;
constexpr int32_t kBarcodeAlignFar = 3;
// CaptionPosition.
constexpr int32_t kCaptionNone = 1;
constexpr int32_t kCaptionAbove = 2;
constexpr int32_t kCaptionBelow = 3;
// Direction.
constexpr int32_t kBarcodeLeftToRight = 1;
constexpr int32_t kBarcodeRightToLeft = 2;
constexpr int32_t kBarcodeTopToBottom = 3;
constexpr int32_t kBarcodeBottomToTop = 4;

// The message of a Code 93 text with a character outside its table.
inline constexpr char16_t kCode93BadData[] = u"Code93 bad Data";

class CBarcodeBaseImpl {
public:
    CBarcodeBaseImpl();
    virtual ~CBarcodeBaseImpl();
    CBarcodeBaseImpl(const CBarcodeBaseImpl&) = delete;
    CBarcodeBaseImpl& operator=(const CBarcodeBaseImpl&) = delete;

    // moduleWidth is in eighths of a pixel; below 1 fits the pattern into the
    // rectangle. Code 93 texts outside its table throw CKXException.
    void Draw(const RECT& rect, CDrawDevice* device, const OLECHAR* text, int32_t moduleWidth, IFont* font,
              COLORREF backColor, COLORREF foreColor);

    // The module pattern of the current text and symbology; the text may be
    // rewritten (leading zeros, check digits).
    std::string Encode();

    static bool IsNumericOnlyType(int32_t symbology);
    // Limits the ratio by symbology and sets the four module widths.
    void ClampRatio();
    double PatternWidth(const std::string& pattern) const;
    static int DigitSum(long long n);
    static std::string AppendEanCheckDigit(const std::string& digits);

    double m_barWidth = 0;
    double m_ratio = 2.0;
    int16_t m_checkSum = 0;
    BSTR m_text1 = nullptr;
    BSTR m_text2 = nullptr;
    int32_t m_alignment = kBarcodeAlignCenter;
    int32_t m_symbology = kCode39;
    int32_t m_captionPosition = kCaptionBelow;
    int32_t m_direction = kBarcodeLeftToRight;
    double m_moduleWidths[4] = {1.0, 2.0, 3.0, 4.0};
    // The text being encoded, in the ANSI code page.
    std::string m_text;

private:
    std::string EncodeCode25Interleaved();
    std::string EncodeCode25Industrial() const;
    std::string EncodeCode25Matrix() const;
    std::string EncodeCode39() const;
    std::string EncodeCode39Extended();
    std::string EncodeCode128();
    std::string EncodeCode93() const;
    std::string EncodeCode93Extended();
    std::string EncodeMSI() const;
    std::string EncodePostNet() const;
    std::string EncodeCodabar() const;
    std::string EncodeEAN8();
    std::string EncodeEAN13();
    std::string EncodeUPCA();
    std::string EncodeUPCE(bool inverted);
    std::string EncodeSupp5();
    std::string EncodeSupp2();

    void DrawCaption(RECT* bars, CDrawDevice* device, const QString& caption, IFont* font);
};

} // namespace KXReuse
