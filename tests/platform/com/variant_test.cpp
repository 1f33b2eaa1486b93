/*
 * Checks variant conversion, date arithmetic, BSTR comparison and storage, and GUID text against
 * fixed expected values. The conversion tests go through one helper that calls VariantChangeType
 * and hands the outcome to an owning CComVariant, so a test sees the status code and the value
 * together. The date and GUID tests go in both directions, from parts or text to the binary form
 * and back. No state is shared between the tests.
 */
#include "kx/kxcom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ChangeCase {
    CComVariant source;
    VARTYPE target;
    HRESULT expected;
    CComVariant result;
};

// The status goes out through hr, which is written unconditionally and so must not be null. A
// refused conversion still returns a variant, so callers look at hr before they use the value.
CComVariant Converted(const VARIANT& src, VARTYPE vt, HRESULT* hr, WORD flags = 0)
{
    VARIANT out;
    // Gives out a valid VT_EMPTY state, so that Attach has something well formed to take over when
    // the conversion is refused.
    VariantInit(&out);
    *hr = VariantChangeType(&out, &src, flags, vt);
    // Attach moves the contents instead of copying them. A BSTR result then has one owner, which
    // is why out is not cleared here.
    CComVariant owned;
    owned.Attach(&out);
    return owned;
}

TEST(VariantChangeType, ConvertsBetweenTheDesignersTypes)
{
    // Halves round to the even neighbour, for currency too: CY{25000} is 2.5 and becomes 2. CY
    // counts ten-thousandths, so 1.23456 scales to 12345.6 and rounds to 12346. 40000.0 overflows
    // VT_I2, whose largest value is 32767. A true converts to -1 because VARIANT_TRUE has all its
    // bits set.
    const ChangeCase cases[] = {
        {CComVariant(2.5), VT_I4, S_OK, CComVariant(LONG(2))},          // half to even
        {CComVariant(3.5), VT_I4, S_OK, CComVariant(LONG(4))},
        {CComVariant(-2.5), VT_I2, S_OK, CComVariant(SHORT(-2))},
        {CComVariant(40000.0), VT_I2, DISP_E_OVERFLOW, CComVariant()},
        {CComVariant(LONG(-1)), VT_UI4, DISP_E_OVERFLOW, CComVariant()},
        {CComVariant(u" 12 "), VT_I4, S_OK, CComVariant(LONG(12))},
        {CComVariant(u"1.5"), VT_R8, S_OK, CComVariant(1.5)},
        {CComVariant(u"1,5"), VT_R8, DISP_E_TYPEMISMATCH, CComVariant()},
        {CComVariant(u""), VT_I4, DISP_E_TYPEMISMATCH, CComVariant()},
        {CComVariant(u"abc"), VT_R8, DISP_E_TYPEMISMATCH, CComVariant()},
        {CComVariant(u"true"), VT_BOOL, S_OK, CComVariant(true)},
        {CComVariant(u"0"), VT_BOOL, S_OK, CComVariant(false)},
        {CComVariant(LONG(7)), VT_BOOL, S_OK, CComVariant(true)},
        {CComVariant(true), VT_I4, S_OK, CComVariant(LONG(-1))},
        {CComVariant(0.1), VT_BSTR, S_OK, CComVariant(u"0.1")},
        {CComVariant(1e20), VT_BSTR, S_OK, CComVariant(u"1E+20")},
        {CComVariant(LONG(-42)), VT_BSTR, S_OK, CComVariant(u"-42")},
        {CComVariant(CY{12345}), VT_BSTR, S_OK, CComVariant(u"1.2345")},
        {CComVariant(CY{-50000}), VT_BSTR, S_OK, CComVariant(u"-5")},
        {CComVariant(1.23456), VT_CY, S_OK, CComVariant(CY{12346})},
        {CComVariant(u"2.5"), VT_CY, S_OK, CComVariant(CY{25000})},
        {CComVariant(CY{25000}), VT_I4, S_OK, CComVariant(LONG(2))},
        {CComVariant(float(0.5f)), VT_R8, S_OK, CComVariant(0.5)},
        {CComVariant(), VT_I4, S_OK, CComVariant(LONG(0))},
        {CComVariant(), VT_BSTR, S_OK, CComVariant(u"")},
    };
    for (const auto& c : cases) {
        HRESULT hr;
        CComVariant out = Converted(c.source, c.target, &hr);
        EXPECT_EQ(hr, c.expected) << c.source.ToString().toStdString() << " -> " << c.target;
        // In the rows that expect a failure the result column is only a filler, so it is not
        // compared.
        if (SUCCEEDED(c.expected)) {
            EXPECT_TRUE(out == c.result) << c.source.ToString().toStdString() << " gave "
                                         << out.ToString().toStdString();
        }
    }
}

TEST(VariantChangeType, NullConvertsOnlyToNullAndEmpty)
{
    // VT_NULL owns no memory, so this raw VARIANT can go out of scope without being cleared.
    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    HRESULT hr;
    CComVariant out = Converted(null, VT_I4, &hr);
    EXPECT_EQ(hr, DISP_E_TYPEMISMATCH);
    out = Converted(null, VT_BSTR, &hr);
    EXPECT_EQ(hr, DISP_E_TYPEMISMATCH);
    out = Converted(null, VT_EMPTY, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(out.vt, VT_EMPTY);
}

TEST(VariantChangeType, BooleanTextFollowsTheAlphaFlag)
{
    HRESULT hr;
    CComVariant t(true);
    CComVariant plain(Converted(t, VT_BSTR, &hr));
    // Without the flag the text is that of the stored number, which is -1 for true.
    EXPECT_EQ(plain.ToString(), u"-1");
    CComVariant alpha = Converted(t, VT_BSTR, &hr, VARIANT_ALPHABOOL);
    EXPECT_EQ(BstrToQString(alpha.bstrVal), u"True");
}

TEST(VariantChangeType, InPlaceConversionFreesTheOldText)
{
    CComVariant v(u"123");
    // With no source argument the variant converts itself, so lVal and no longer bstrVal is the
    // live member of the union afterwards.
    ASSERT_EQ(v.ChangeType(VT_I4), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 123);
}

TEST(VariantDate, CountsDaysFromThe30thOfDecember1899)
{
    struct DateCase {
        int y, mo, d, h, mi, s;
        double date;
    };
    // The whole part counts days and the fraction is the time of day, counted forward even before
    // day zero. So -1.25 is day -1, the 29th, plus a quarter day, which gives 06:00.
    const DateCase cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 2.0},
        {2000, 1, 1, 12, 0, 0, 36526.5},
        {1899, 12, 29, 6, 0, 0, -1.25},
        {1899, 12, 30, 18, 0, 0, 0.75},
    };
    for (const auto& c : cases) {
        double date = 0;
        ASSERT_TRUE(PartsToVariantTime(c.y, c.mo, c.d, c.h, c.mi, c.s, &date));
        EXPECT_DOUBLE_EQ(date, c.date);
        int y, mo, d, h, mi, s;
        ASSERT_TRUE(VariantTimeToParts(c.date, &y, &mo, &d, &h, &mi, &s));
        EXPECT_EQ(std::tie(y, mo, d, h, mi, s), std::tie(c.y, c.mo, c.d, c.h, c.mi, c.s));
    }
    VARIANT date;
    VariantInit(&date);
    // The type tag makes this a date. The same number tagged VT_R8 would be converted as a plain
    // number.
    date.vt = VT_DATE;
    date.date = 36526.5;
    HRESULT hr;
    CComVariant text(Converted(date, VT_BSTR, &hr));
    EXPECT_EQ(text.ToString(), u"2000-01-01 12:00:00");
    CComVariant back(Converted(text, VT_DATE, &hr));
    EXPECT_EQ(hr, S_OK);
    EXPECT_DOUBLE_EQ(back.date, 36526.5);
}

TEST(VarBstrCmp, ComparesWithAndWithoutCase)
{
    CComBSTR a(QStringLiteral("Field1")), b(QStringLiteral("FIELD1")), c(QStringLiteral("Field2"));
    EXPECT_EQ(VarBstrCmp(a, b, 0, NORM_IGNORECASE), VARCMP_EQ);
    EXPECT_NE(VarBstrCmp(a, b, 0, 0), VARCMP_EQ);
    EXPECT_EQ(VarBstrCmp(a, c, 0, NORM_IGNORECASE), VARCMP_LT);
    EXPECT_EQ(VarBstrCmp(nullptr, CComBSTR(QString()), 0, 0), VARCMP_EQ);
}

TEST(Bstr, NullIsTheEmptyTextAndLengthsAreKept)
{
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_TRUE(BstrToQString(nullptr).isEmpty());
    const char16_t withNul[] = {u'a', 0, u'b'};
    // The explicit length keeps the embedded NUL from ending the text: 3 units, 6 bytes, and a
    // terminator at index 3 that the length does not count.
    BSTR s = SysAllocStringLen(withNul, 3);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 6u);
    EXPECT_EQ(s[3], 0);
    SysFreeString(s);
    CComBSTR owned(QStringLiteral("报表"));
    CComBSTR copy = owned;
    EXPECT_EQ(copy.ToQString(), u"报表");
    // The copy must have its own allocation, since both destructors free their string.
    EXPECT_NE(copy.m_str, owned.m_str);
}

TEST(Guid, ParsesAndFormatsTheRegistryForm)
{
    GUID g;
    ASSERT_TRUE(GuidFromString(QStringLiteral("{f5efb38e-ebef-46e9-a9b5-051076391d75}"), &g));
    EXPECT_EQ(g.Data1, 0xF5EFB38Eu);
    EXPECT_EQ(g.Data4[7], 0x75);
    EXPECT_EQ(GuidToString(g), u"{F5EFB38E-EBEF-46E9-A9B5-051076391D75}");
    EXPECT_FALSE(GuidFromString(QStringLiteral("{F5EFB38E-EBEF-46E9-A9B5}"), &g));
    // This text has the 38 characters of a registry form GUID, so a check of the length alone
    // would let it through.
    EXPECT_FALSE(GuidFromString(QStringLiteral("not a guid at all, not at all!!!!!!!!!"), &g));
}

} // namespace
