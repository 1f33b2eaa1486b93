// A report taller than the layout view: after scrolling to its far end the
// view paints the controls of the last section where they now show.
#include "model/band_cell.h"
#include "model/control.h"
#include "model/report.h"
#include "model/section.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "workspace/band_container_wnd.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_panel_wnd.h"

#include "engine/schema/schema_row.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace KXDesign;
using namespace KXEngine;

constexpr int kSections = 5;
constexpr OLE_COLOR kRed = 0x0000FF;
constexpr OLE_COLOR kBlue = 0xFF0000;

ComPtr<IEngineObject> AddTo(IEngineObject* owner, const char16_t* collection, const char16_t* className)
{
    ComPtr<IEngineCollection> items;
    owner->GetCollection(collection, items.GetAddressOf());
    ComPtr<IEngineObject> item;
    if (items)
        items->AddOfClass(className, item.GetAddressOf());
    return item;
}

// An opaque static box at (left, top) in report units.
void AddBox(IEngineObject* section, double left, double top, OLE_COLOR color)
{
    ComPtr<IEngineObject> box = AddTo(section, u"Controls", ControlClassForType(1));
    ASSERT_TRUE(box);
    box->PutDouble(u"Left", left);
    box->PutDouble(u"Top", top);
    box->PutDouble(u"Width", 3.0);
    box->PutDouble(u"Height", 1.0);
    box->PutLong(u"BackStyle", kBackStyleNormal);
    box->PutColor(u"BackColor", color);
    box->PutText(u"Text", u"");
}

// Report headers of 25 units each; the first holds a blue box near its top,
// the last a red one below its middle.
ComPtr<IEngineReport> TallReport()
{
    ComPtr<IEngineReport> report;
    EXPECT_EQ(CreateEngineReport(report.GetAddressOf()), S_OK);
    for (int s = 0; s < kSections; ++s) {
        ComPtr<IEngineObject> section = AddTo(report.Get(), u"Sections", u"ReportHeader");
        EXPECT_TRUE(section);
        section->PutDouble(u"Height", 25.0);
        if (s == 0)
            AddBox(section.Get(), 1.0, 1.0, kBlue);
        if (s == kSections - 1)
            AddBox(section.Get(), 2.0, 18.0, kRed);
    }
    return report;
}

// The colour the view shows near the bottom right inside the section's first control.
QColor ColorAtControl(CLayoutPanelWnd* panel, const QImage& view, CDSSection* section)
{
    const RECT r = section->GetCell(0)->GetControl(0)->GetSectionRect();
    const QPoint inside = section->mapTo(panel, QPoint(r.right - 4, r.bottom - 4));
    EXPECT_TRUE(panel->GetClientRect().contains(inside));
    return view.pixelColor(inside);
}

TEST(FarSectionPaint, TheControlsOfTheLastSectionPaintAfterScrollingToTheEnd)
{
    ComPtr<IEngineReport> engine = TallReport();
    ComPtr<IKXDesigner> designer = KXTest::CreateDesignerByProgId();
    ASSERT_TRUE(designer);
    QWidget host;
    QWidget* window = KXTest::ActivateDesigner(designer.Get(), engine.Get(), host, QSize(900, 700));
    ASSERT_NE(window, nullptr);
    auto* panel = KXTest::FindDesignerWindow<CLayoutPanelWnd>(window);
    ASSERT_NE(panel, nullptr);
    CBandContainerWnd* container = panel->GetBandContainer();
    CDSReport* report = static_cast<CKXDesigner*>(designer.Get())->GetReport();
    ASSERT_EQ(int(report->ReportHeaders().size()), kSections);
    auto* first = static_cast<CDSSection*>(report->ReportHeaders().front().get());
    auto* last = static_cast<CDSSection*>(report->ReportHeaders().back().get());
    ASSERT_GT(container->height(), 4 * panel->GetClientRect().height());

    EXPECT_EQ(ColorAtControl(panel, panel->grab().toImage(), first), QColor(0, 0, 255));

    container->setFocus();
    QTest::keyClick(container, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_GT(panel->GetScrollPos(KXReuse::SB_VERT), 0);
    EXPECT_EQ(panel->GetScrollPos(KXReuse::SB_VERT), panel->GetScrollLimit(KXReuse::SB_VERT));
    EXPECT_EQ(ColorAtControl(panel, panel->grab().toImage(), last), QColor(255, 0, 0));

    designer.As<IKXControl>()->Deactivate();
}

} // namespace
