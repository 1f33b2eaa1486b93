/*
 * Paints panel backgrounds into a small image and reads single pixels back to check solid colours,
 * shades and gradient directions; two further tests check how locale separators are chosen and
 * what loading and unloading the module creates and frees. The painters take their colour and
 * gradient switch from the shared CModuleState, so a test sets the scheme first and paints
 * afterwards. The fixture puts the scheme back after each test, and the load test leaves the
 * module loaded for the tests that follow.
 */
#include "toolkit/module_state.h"
#include "toolkit/panel_painters.h"

#include "platform/gdi/gdi.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace KXReuse;
using namespace KXPlatform;

namespace {

class PanelPainters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Twice as wide as high, so the full rectangle counts as a horizontal bar. The magenta
        // fill makes unpainted pixels easy to tell.
        m_image = QImage(40, 20, QImage::Format_RGB32);
        m_image.fill(Qt::magenta);
        m_dc = CreateImageDC(&m_image);
    }
    void TearDown() override
    {
        // The context draws into m_image, so it goes while the image still exists.
        DeleteDC(m_dc);
        CModuleState::Instance().SetPanelScheme(0, true);
    }
    // QRgb keeps red in the high byte and COLORREF in the low one, so the components are moved one
    // by one; comparing the raw values would swap red and blue.
    COLORREF At(int x, int y) const
    {
        const QRgb p = m_image.pixel(x, y);
        return RGB(static_cast<BYTE>(qRed(p)), static_cast<BYTE>(qGreen(p)), static_cast<BYTE>(qBlue(p)));
    }
    QImage m_image;
    HDC m_dc = nullptr;
    // Right and bottom are exclusive: the last pixel painted is (39, 19).
    const RECT m_all{0, 0, 40, 20};
};

TEST_F(PanelPainters, PanelColourFollowsOverrideAndGradientSwitch)
{
    // An override of 0 means none, and then the gradient switch picks between two system colours.
    CModuleState::Instance().SetPanelScheme(0, false);
    FillPanelColorRect(m_dc, m_all);
    EXPECT_EQ(At(5, 5), GetSysColor(COLOR_BTNFACE));
    CModuleState::Instance().SetPanelScheme(0, true);
    FillPanelColorRect(m_dc, m_all);
    EXPECT_EQ(At(5, 5), GetSysColor(COLOR_3DLIGHT));
    CModuleState::Instance().SetPanelScheme(RGB(10, 20, 30), false);
    FillPanelColorRect(m_dc, m_all);
    EXPECT_EQ(At(39, 19), RGB(10, 20, 30));
}

TEST_F(PanelPainters, DarkAndLightShadesScaleEachComponent)
{
    CModuleState::Instance().SetPanelScheme(RGB(200, 200, 200), false);
    FillPanelDarkRect(m_dc, m_all);
    // 200 * 80 / 100 = 160.
    EXPECT_EQ(At(1, 1), RGB(160, 160, 160));
    // Black cannot be an override (0 means none), so take a near-black panel.
    CModuleState::Instance().SetPanelScheme(RGB(1, 0, 0), false);
    FillPanelLightRect(m_dc, m_all);
    // Each component is lightened by itself: 1 becomes 128 and 0 becomes 127.
    EXPECT_EQ(At(1, 1), RGB(128, 127, 127));
    EXPECT_EQ(LightColor(RGB(0, 0, 0)), RGB(127, 127, 127));
    // Fractions are cut off, not rounded: 101 * 80 / 100 = 80.8 gives 80, and 2.4 gives 2.
    EXPECT_EQ(ScaleColor(RGB(255, 101, 3), 80), RGB(204, 80, 2));
}

TEST_F(PanelPainters, GradientsRunAcrossTheShortSideOfABar)
{
    CModuleState::Instance().SetPanelScheme(RGB(250, 200, 100), true);
    const COLORREF start = RGB(250, 200, 100);
    // The gradient runs towards (200, 160, 80). The last row need not reach it exactly, so the
    // checks below only ask for a red between 200 and 250.
    const COLORREF end = ScaleColor(start, 80);
    FillPanelBarRect(m_dc, m_all);  // wider than high: top to bottom
    EXPECT_EQ(At(0, 0), start);
    EXPECT_EQ(At(39, 0), start);
    EXPECT_NE(At(0, 19), start);
    EXPECT_LE(GetRValue(At(0, 19)), GetRValue(start));
    EXPECT_GE(GetRValue(At(0, 19)), GetRValue(end));

    const RECT tall{0, 0, 10, 20};
    // Clears the first gradient, so that the pixel just right of the narrow bar can show whether
    // it was touched.
    m_image.fill(Qt::magenta);
    FillPanelBarRect(m_dc, tall);  // higher than wide: left to right
    EXPECT_EQ(At(0, 0), start);
    EXPECT_EQ(At(0, 19), start);
    EXPECT_NE(At(9, 0), start);
    EXPECT_EQ(At(10, 0), RGB(255, 0, 255)) << "nothing painted outside";

    CModuleState::Instance().SetPanelScheme(RGB(250, 200, 100), false);
    FillPanelGradientRect(m_dc, m_all);
    EXPECT_EQ(At(0, 19), start) << "gradients off paint solid";
}

TEST_F(PanelPainters, LightGradientIgnoresTheSwitch)
{
    CModuleState::Instance().SetPanelScheme(RGB(100, 100, 100), false);
    FillLightGradientRect(m_dc, m_all);
    // The run goes from left to right although the rectangle is wider than high, and its first
    // column has the full light colour.
    EXPECT_EQ(At(0, 10), LightColor(RGB(100, 100, 100)));
    EXPECT_NE(At(39, 10), At(0, 10));
}

TEST(ModuleState, LocaleSeparatorsFollowTheLanguageRule)
{
    const QLocale zh(QLocale::Chinese, QLocale::China);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    bool switched = false;
    // System Chinese, thread English: currency from the system, the rest from the user.
    LocaleSeparators s = ReadLocaleSeparators(zh, us, de, kLanguageRecords[0], &switched);
    EXPECT_TRUE(switched);
    EXPECT_EQ(s.currency, zh.currencySymbol());
    EXPECT_EQ(s.decimal, u",");
    EXPECT_EQ(s.thousands, u".");
    EXPECT_EQ(s.date, u".");
    EXPECT_EQ(s.time, u":");
    // Same languages: everything from the user locale.
    s = ReadLocaleSeparators(zh, zh, de, kLanguageRecords[0], &switched);
    EXPECT_FALSE(switched);
    EXPECT_EQ(s.currency, de.currencySymbol());
    // The language alone is not enough: Chinese for China and for Taiwan have different ids.
    EXPECT_EQ(LanguageIdOf(zh), 0x0804);
    EXPECT_EQ(LanguageIdOf(QLocale(QLocale::Chinese, QLocale::Taiwan)), 0x0404);
}

TEST(ModuleState, LoadCreatesTheSharedDrawingStateAndUnloadFreesIt)
{
    CModuleState& state = CModuleState::Instance();
    // Unloading first makes the test start from the same state whichever test ran before.
    state.Unload();
    state.Load();
    EXPECT_TRUE(state.IsLoaded());
    EXPECT_NE(state.MeasuringDC(), nullptr);
    // A stock font belongs to the system, so the module must not count it as its own to delete.
    EXPECT_EQ(state.UIFont(), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_FALSE(state.OwnsUIFont());
    EXPECT_NE(state.RichEditLibrary(), nullptr);
    EXPECT_EQ(state.CurrentLanguage().languageId, 0x0804);
    EXPECT_EQ(state.CurrentLanguage().codePage, 936u);
    EXPECT_FALSE(state.Separators().decimal.isEmpty());
    state.Unload();
    EXPECT_EQ(state.MeasuringDC(), nullptr);
    EXPECT_EQ(state.RichEditLibrary(), nullptr);
    // Other tests expect a loaded module; the number format fixture, for one, stops without it.
    state.Load();
}

} // namespace
