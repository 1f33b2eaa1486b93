/*
 * Streams RTF or plain bytes into text documents and edit controls, streams them out again as RTF,
 * and draws them on a device context inside a rectangle. Drawing takes two steps that share one
 * window: LoadRichTextRenderer fills it, then RenderRichText draws what it holds. The drawing
 * tests judge the result by the box around the non-white pixels. The rich edit library belongs to
 * the shared module state, so the test that unloads it has to load it again.
 */
#include "toolkit/rich_text.h"

#include "kx/com/task_memory.h"
#include "platform/gdi/gdi.h"
#include "platform/richedit/rich_edit.h"
#include "platform/richedit/rich_edit_control.h"
#include "toolkit/module_state.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstring>

using namespace KXReuse;
using namespace KXPlatform;

namespace {

QByteArray Bytes(const char* text) { return QByteArray(text); }

// The bounding box of the pixels that are not white.
QRect InkBox(const QImage& image)
{
    // Uniting with a null rectangle gives the other one, so the box grows from the first inked
    // pixel and stays empty for a white image. The mask drops the alpha byte; even a faintly grey
    // pixel of a smoothed glyph counts as ink.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The library comes from the designer module's start-up, as in a host.
class RichText : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without the library.
    void SetUp() override { ASSERT_TRUE(CModuleState::Instance().IsLoaded()); }
};

// Ten words at 12 points (\fs24 counts half points) are too wide for the 100 pixel rectangles
// below and have to wrap. Callers pass sizeof minus 1 to leave out the closing zero.
constexpr char kRtf[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 WW WW WW WW WW WW WW WW WW WW\\par}";

TEST_F(RichText, StreamInPicksTheFormat)
{
    QTextDocument document;
    PrepareRichTextDocument(document);
    // The start of the bytes picks the format: a leading {\rtf is read as RTF unless plain text is
    // forced, while RTF codes further on stay literal. The bytes of the code page case are two
    // double-byte characters.
    const struct {
        const char* name;
        QByteArray bytes;
        bool plainText;
        QString text;
    } cases[] = {
        {"RTF", Bytes("{\\rtf1 Hello {\\b bold}}"), false, QStringLiteral("Hello bold")},
        {"text without a brace", Bytes("plain {\\b text}"), false, QStringLiteral("plain {\\b text}")},
        {"RTF forced to text", Bytes("{\\rtf1 Hello}"), true, QStringLiteral("{\\rtf1 Hello}")},
        {"text in the code page", QByteArray("\xC4\xE3\xBA\xC3"), false, QStringLiteral(u"你好")},
        {"empty", QByteArray(), false, QString()},
    };
    for (const auto& c : cases) {
        // The old content shows that streaming in replaces the text, also when the input is empty.
        document.setPlainText(QStringLiteral("old content"));
        EXPECT_EQ(RichEditStreamIn(&document, c.bytes.constData(), size_t(c.bytes.size()), c.plainText),
                  c.bytes.size())
            << c.name;
        EXPECT_EQ(document.toPlainText(), c.text) << c.name;
    }
    // Bold came through the RTF reader.
    const QByteArray bold("{\\rtf1 a{\\b b}}");
    RichEditStreamIn(&document, bold.constData(), size_t(bold.size()), false);
    QTextCursor cursor(&document);
    // A cursor without a selection reports the format of the character before it, so position 2 in
    // "ab" asks about the bold b.
    cursor.setPosition(2);
    EXPECT_TRUE(cursor.charFormat().fontWeight() >= QFont::Bold);
    // The cast picks the document overload. A missing target gives -1, which differs from the 0
    // for empty input.
    EXPECT_EQ(RichEditStreamIn(static_cast<QTextDocument*>(nullptr), "x", 1, false), -1);
}

TEST_F(RichText, StreamOutRoundTrips)
{
    QTextDocument source;
    PrepareRichTextDocument(source);
    const QByteArray rtf("{\\rtf1 first {\\i second}\\par third}");
    RichEditStreamIn(&source, rtf.constData(), size_t(rtf.size()), false);
    BYTE* buffer = nullptr;
    // The callee allocates the buffer and the caller owns it, to be released with CoTaskMemFree.
    const LONG count = RichEditStreamOut(&source, &buffer);
    ASSERT_NE(buffer, nullptr);
    ASSERT_GT(count, 0);
    const QByteArray out(reinterpret_cast<const char*>(buffer), count);
    EXPECT_TRUE(out.startsWith("{\\rtf"));
    // A zero follows the last byte but is not part of the count.
    EXPECT_EQ(int(std::strlen(reinterpret_cast<const char*>(buffer))), count);

    QTextDocument copy;
    PrepareRichTextDocument(copy);
    RichEditStreamIn(&copy, buffer, size_t(count), false);
    CoTaskMemFree(buffer);
    EXPECT_EQ(copy.toPlainText(), source.toPlainText());
    QTextCursor cursor(&copy);
    // "first " takes six characters, so the character before position 8 is the e of the italic
    // word.
    cursor.setPosition(8);
    EXPECT_TRUE(cursor.charFormat().fontItalic());

    // Any non-null value will do, and it is never followed: it shows that a failed call sets the
    // pointer to null.
    buffer = reinterpret_cast<BYTE*>(&copy);
    EXPECT_EQ(RichEditStreamOut(static_cast<QTextDocument*>(nullptr), &buffer), 0);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(RichEditStreamOut(&copy, nullptr), 0);
}

TEST_F(RichText, ControlsStreamAndClearTheirModifiedMark)
{
    RichEditControl control;
    // Marked as modified first, so that the cleared mark below can only come from streaming in.
    control.SetModify(true);
    const QByteArray rtf("{\\rtf1 in the control}");
    EXPECT_EQ(RichEditStreamIn(&control, rtf.constData(), size_t(rtf.size()), false), rtf.size());
    EXPECT_FALSE(control.GetModify());
    EXPECT_EQ(control.toPlainText(), QStringLiteral("in the control"));
    BYTE* buffer = nullptr;
    const LONG count = RichEditStreamOut(&control, &buffer);
    ASSERT_GT(count, 0);
    QTextDocument copy;
    RichEditStreamIn(&copy, buffer, size_t(count), false);
    CoTaskMemFree(buffer);
    EXPECT_EQ(copy.toPlainText(), QStringLiteral("in the control"));
    // Empty text empties the control.
    EXPECT_EQ(RichEditStreamIn(&control, nullptr, 0, false), 0);
    EXPECT_TRUE(control.toPlainText().isEmpty());
    EXPECT_EQ(RichEditStreamIn(static_cast<RichEditControl*>(nullptr), "x", 1, false), -1);
}

TEST_F(RichText, RenderedInsideTheRectangleOnly)
{
    ASSERT_TRUE(LoadRichTextRenderer(kRtf, sizeof kRtf - 1, false));
    QTextDocument* window = EnsureRichTextWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->toPlainText().startsWith(QStringLiteral("WW WW")));

    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    HDC dc = CreateImageDC(&image);
    // The font serves as a marker: after drawing it must still be the one selected in the dc.
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    HGDIOBJ before = SelectObject(dc, ToGdiObj(font));

    // Tall enough for all of it: the ink fills the measured height, from the top.
    const RECT tall{20, 10, 120, 190};
    // 100 is the width of the rectangle (120 - 20), so the text wraps here as it does when drawn.
    const int height = MeasureHeight(*window, 100);
    ASSERT_GT(height, 40);  // wraps onto several lines
    // 180 is the height of the rectangle (190 - 10); below that nothing is cut off.
    ASSERT_LT(height, 180);
    RenderRichText(dc, &tall);
    QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(20, 10, 100, height).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                                        << ink.height();
    // Some slack is left at both ends, since glyphs do not fill their lines: the ink must start
    // within the first 10 rows and end within about 20 of the measured bottom.
    EXPECT_LT(ink.top(), 20);
    EXPECT_GT(ink.bottom(), 10 + height - 20);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), ToGdiObj(font));

    // A short rectangle cuts the text at its bottom.
    image.fill(Qt::white);
    // 30 pixels high, less than the 40 the text was found to exceed, so part of it has to be cut.
    const RECT shortRect{20, 10, 120, 40};
    RenderRichText(dc, &shortRect);
    ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(20, 10, 100, 30).contains(ink));

    // Plain text through the renderer draws as well.
    image.fill(Qt::white);
    // Replaces the RTF loaded above; 11 is the length of the text without its closing zero.
    ASSERT_TRUE(LoadRichTextRenderer("plain words", 11, true));
    RenderRichText(dc, &shortRect);
    EXPECT_FALSE(InkBox(image).isEmpty());
    EXPECT_TRUE(QRect(20, 10, 100, 30).contains(InkBox(image)));

    // The old font goes back first, because a font must not be deleted while it is selected in a
    // dc.
    SelectObject(dc, before);
    DeleteObject(font);
    DeleteDC(dc);
}

TEST_F(RichText, MetafilesRenderThroughTheirMapping)
{
    ASSERT_TRUE(LoadRichTextRenderer(kRtf, sizeof kRtf - 1, false));
    QPicture recording;
    {
        QPainter painter(&recording);
        HDC dc = CreatePainterDC(&painter);
        ASSERT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_METAFILE);
        // The mode comes before the extents, which GDI ignores in the fixed modes. Window 2 to
        // viewport 1 halves every logical coordinate.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 2, 2, nullptr);
        SetViewportExtEx(dc, 1, 1, nullptr);
        // (20, 20)-(220, 80) logical is (10, 10)-(110, 40) on the device, then
        // 96 twips (6 pixels) more room below.
        const RECT r{20, 20, 220, 80};
        RenderRichText(dc, &r);
        // Drawing must leave the caller's mapping mode and both extents as they were.
        EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
        SIZE extent;
        GetWindowExtEx(dc, &extent);
        EXPECT_EQ(extent, (SIZE{2, 2}));
        GetViewportExtEx(dc, &extent);
        EXPECT_EQ(extent, (SIZE{1, 1}));
        // The dc goes before the painter it draws with. The painter then ends with the block,
        // which completes the recording before it is played.
        DeleteDC(dc);
    }
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawPicture(0, 0, recording);
    }
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    // 36 is the 30 device pixels of the rectangle plus the 6 extra, so ink may reach row 45.
    EXPECT_TRUE(QRect(10, 10, 100, 36).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                                    << ink.height();
    EXPECT_GT(ink.bottom(), 40);  // the extra room is used
}

TEST_F(RichText, NothingWithoutTheLibrary)
{
    // The state is shared with the other tests. Up to the Load() below only EXPECT checks are
    // used, so no failed check can leave the test early with the library unloaded.
    CModuleState::Instance().Unload();
    EXPECT_EQ(EnsureRichTextWindow(), nullptr);
    EXPECT_FALSE(LoadRichTextRenderer(kRtf, sizeof kRtf - 1, false));
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    HDC dc = CreateImageDC(&image);
    const RECT r{0, 0, 100, 100};
    RenderRichText(dc, &r);
    EXPECT_TRUE(InkBox(image).isEmpty());
    // A null dc must be tolerated; the call returning is the check.
    RenderRichText(nullptr, &r);
    DeleteDC(dc);
    CModuleState::Instance().Load();
    EXPECT_NE(EnsureRichTextWindow(), nullptr);
    // The library handle itself can be taken and freed.
    void* library = LoadRichEditLibrary();
    EXPECT_NE(library, nullptr);
    FreeRichEditLibrary(library);
}

} // namespace
