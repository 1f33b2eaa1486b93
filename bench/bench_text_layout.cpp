// Word-wrapped layout of a long Chinese text (with Latin words and line
// breaks mixed in) into an image device context: measuring, and measuring
// with drawing, at several character and line spacings.
#include "platform/com/ole_font.h"
#include "platform/gdi/gdi.h"
#include "toolkit/text_layout.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

using namespace KXPlatform;

namespace {

// Whole paragraphs are added until the text has at least 4000 UTF-16 units, so it ends with a line
// break and can run over by less than one paragraph.
std::u16string LongChineseText()
{
    const std::u16string paragraph =
        u"报表设计器把数据库中的记录按照分组、明细和汇总的方式排列在页面上，"
        u"每一个文本框都可以设置字体、颜色、对齐方式以及字符间距和行间距。"
        u"Report designer lays out records page by page; 长文本会在单元格的宽度处自动换行，"
        u"标点符号不会出现在行首。\n";
    std::u16string text;
    while (text.size() < 4000)
        text += paragraph;
    return text;
}

// Owns the image, the device context that draws into it and the font selected there. The context
// is created on the address of m_image, and the handles are deleted once by the destructor, so a
// copy would share both; copying is therefore deleted.
class ImageContext {
public:
    ImageContext() : m_image(600, 2400, QImage::Format_RGB32)
    {
        m_image.fill(Qt::white);
        m_dc = CreateImageDC(&m_image);
        m_font = CreateFontFromIFont(CreateFont(QStringLiteral("WenQuanYi Micro Hei"), 10.5).Get());
        // The font selected before is kept, since the destructor has to put it back.
        m_previous = SelectObject(m_dc, m_font);
        SetBkMode(m_dc, TRANSPARENT);
    }
    ~ImageContext()
    {
        // A GDI object must not be deleted while it is selected, so the old font goes back first.
        // The image is still alive at DeleteDC, because members are destroyed only after this body
        // has run.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_font);
        DeleteDC(m_dc);
    }
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    HDC dc() const { return m_dc; }
    void Clear() { m_image.fill(Qt::white); }

private:
    QImage m_image;
    HDC m_dc = nullptr;
    HFONT m_font = nullptr;
    HFONT m_previous = nullptr;
};

// Spacings in hundredths of a millimetre: none, and some of both.
const int16_t kSpacings[][2] = {{0, 0}, {50, 100}, {-20, 300}};

void BM_MeasureWrappedText(benchmark::State& state)
{
    ImageContext context;
    const std::u16string text = LongChineseText();
    // The first argument is the wrap width: 200 gives right = 210 and 580 gives 590, inside the
    // 600 pixel image with its 10 pixel margin.
    const RECT rect{10, 10, 10 + int(state.range(0)), 2390};
    // The second argument picks a row of kSpacings: row 2 is -20 and 300, that is -0.2 mm and 3
    // mm.
    const int16_t* spacing = kSpacings[state.range(1)];
    for (auto _ : state) {
        const SIZE size = KXReuse::MeasureWrappedText(context.dc(), text.c_str(), int(text.size()), &rect, true,
                                                      spacing[0], spacing[1]);
        benchmark::DoNotOptimize(size);
    }
    // Items are UTF-16 units, so the reported rate is text units per second.
    state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
// Two widths times three spacing rows make six runs; the second list has to stay within the rows
// of kSpacings.
BENCHMARK(BM_MeasureWrappedText)->ArgsProduct({{200, 580}, {0, 1, 2}});

void BM_DrawWrappedText(benchmark::State& state)
{
    ImageContext context;
    const std::u16string text = LongChineseText();
    const RECT rect{10, 10, 10 + int(state.range(0)), 2390};
    const int16_t* spacing = kSpacings[state.range(1)];
    for (auto _ : state) {
        // Wiping the image keeps each pass from drawing over the last one's text; it happens
        // inside the loop, so its cost is part of the result.
        context.Clear();
        bool allDrawn = false;
        const int left = KXReuse::DrawWrappedText(context.dc(), text.c_str(), int(text.size()), &rect,
                                                  KXReuse::kAlignTopLeft, true, spacing[0], spacing[1], &allDrawn);
        benchmark::DoNotOptimize(left);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_DrawWrappedText)->ArgsProduct({{200, 580}, {0, 1, 2}});

// Centred lines without spacing take the DrawText path.
void BM_DrawWrappedTextCentred(benchmark::State& state)
{
    ImageContext context;
    const std::u16string text = LongChineseText();
    // The same 580 wide box as the larger width above, so the results can be compared with that
    // run.
    const RECT rect{10, 10, 590, 2390};
    for (auto _ : state) {
        context.Clear();
        const int left = KXReuse::DrawWrappedText(context.dc(), text.c_str(), int(text.size()), &rect,
                                                  KXReuse::kAlignMiddleCenter, true, 0, 0);
        benchmark::DoNotOptimize(left);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_DrawWrappedTextCentred);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
