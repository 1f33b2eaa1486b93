// The control's four views through a designer made by ProgID and activated
// in a window: the tab strip clicked with the mouse, the refused view modes,
// the preview report saved from the design only when it changed, sample
// records for a recordset without a query, and the engine's viewers showing
// the sample report's rows and pages.
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/group.h"
#include "model/recordset.h"
#include "model/report.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "workspace/designer_toolbar_wnd.h"
#include "workspace/kx_designer.h"
#include "workspace/layout_frame_wnd.h"

#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"
#include "kx/engine/viewer.h"

#include <QApplication>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace KXDesign;

namespace {

// A host site that accepts every notification, keeps the ids passed to OnChanged in call order and
// answers the user mode from a public field. A test sets userMode before Open, because Open hands
// the site to the control.
class ViewSite final : public ComObjectImpl<IKXDesignerSite> {
public:
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }
    HRESULT OnChanged(DISPID id) override
    {
        changed.push_back(id);
        return S_OK;
    }
    HRESULT GetAmbientUserMode(VARIANT_BOOL* mode) override
    {
        *mode = userMode;
        return S_OK;
    }
    HRESULT OnViewChange() override { return S_OK; }
    HRESULT OnDataChange() override { return S_OK; }
    std::vector<DISPID> changed;
    VARIANT_BOOL userMode = VARIANT_TRUE;
};

// A grid over a text field City, a float field Region and an integer Qty,
// grouped by Region and then by City; no query.
ComPtr<KXEngine::IEngineReport> GroupedReport()
{
    // The report is built through a throwaway designer that loads a blank engine report, so the
    // grid, fields and groups come from the same model code the control uses.
    CKXDesigner draft;
    ComPtr<KXEngine::IEngineReport> blank;
    KXEngine::CreateEngineReport(blank.GetAddressOf());
    draft.LoadDesign(blank.Get());
    CDSReport* report = draft.GetReport();
    auto* grid = static_cast<CDSDetailGrid*>(report->InsertDetailGrid());
    grid->AddColumn(true);
    const std::pair<const char*, int> fields[] = {{"City", 1}, {"Region", 3}, {"Qty", 2}};
    for (const auto& [name, type] : fields) {
        CDSField* field = grid->GetRecordset()->AddField();
        field->SetName(QString::fromLatin1(name));
        field->SetType(type);
    }
    // The order of the two calls sets the nesting: Region becomes the outer group and City the
    // inner one. SampleRecordsRunByGroupWeight relies on this, expecting weight 2 for Region and 1
    // for City.
    grid->AddGroup()->SetByFields(QStringLiteral("Region"));
    grid->AddGroup()->SetByFields(QStringLiteral("City"));
    ComPtr<KXEngine::IEngineReport> engine;
    KXEngine::CreateEngineReport(engine.GetAddressOf());
    // The design is saved into a second, fresh engine report, which is what the caller gets; the
    // draft designer goes away with this function.
    report->Save(engine.Get(), true);
    return engine;
}

// Null when the report is null, has no detail grid or its grid gives no Recordset child, so
// callers assert on the result before reading records.
ComPtr<KXEngine::IEngineObject> RecordsetOf(KXEngine::IEngineReport* report)
{
    ComPtr<KXEngine::IEngineObject> grid, recordset;
    if (report && SUCCEEDED(report->GetDetailGrid(grid.GetAddressOf())) && grid)
        grid->GetChild(u"Recordset", recordset.GetAddressOf());
    return recordset;
}

// Converts through a BSTR so that text, float and integer values can be compared as strings. A
// value that can't be converted gives an empty string.
QString Text(const VARIANT& value)
{
    CComVariant text;
    VariantChangeType(&text, &value, 0, VT_BSTR);
    return text.vt == VT_BSTR ? BstrToQString(text.bstrVal) : QString();
}

class ViewModesTest : public ::testing::Test {
protected:
    void SetUp() override { KXTest::ResetScriptableServices(); }
    void TearDown() override
    {
        // Deactivation has to come before the members are destroyed: they go in reverse order, so
        // the host widget would otherwise disappear while the designer is still active in it.
        if (designer)
            designer.As<IKXControl>()->Deactivate();
        KXTest::ResetScriptableServices();
    }

    // Brings up a control in the order the tests depend on: site and view style first, then the
    // report, then activation in a host window that is already exposed. A null engine skips
    // put_Report and leaves the designer with what it starts with.
    void Open(KXEngine::IEngineReport* engine, LONG viewStyle = kxvsNomalPagePrintDisplay)
    {
        designer = KXTest::CreateDesignerByProgId();
        ASSERT_TRUE(designer);
        designer.As<IKXControl>()->SetClientSite(site.Get());
        ASSERT_EQ(designer->put_ViewStyle(viewStyle), S_OK);
        if (engine) {
            ASSERT_EQ(designer->put_Report(engine), S_OK);
        }
        host.resize(900, 700);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ASSERT_EQ(designer.As<IKXControl>()->Activate(&host), S_OK);
        ASSERT_EQ(designer.As<IKXControl>()->GetWindow(&window), S_OK);
        window->resize(900, 700);
        QApplication::processEvents();
        // A borrowed pointer to the same object as designer, for looking at internals the
        // interface doesn't offer. It must not be used after designer is replaced or released.
        impl = static_cast<CKXDesigner*>(designer.Get());
    }

    LONG Mode() const
    {
        LONG mode = 0;
        designer->get_ViewMode(&mode);
        return mode;
    }
    // Counts tabs whose rectangle has a width. A view the style leaves out keeps its entry in
    // Tabs() with an empty rectangle, so the size of the list would not tell how many are shown.
    int VisibleTabs() const
    {
        int count = 0;
        for (const ViewTab& tab : impl->Tabs())
            count += tab.rect.right > tab.rect.left ? 1 : 0;
        return count;
    }
    void ClickTab(int index)
    {
        const RECT r = impl->Tabs()[size_t(index)].rect;
        ASSERT_GT(r.right, r.left) << "tab " << index << " not laid out";
        // The tab rectangle is in the control window's coordinates, while the click is sent to the
        // host's native window, so the centre is mapped across. A tab from 10 to 90 and 0 to 24 is
        // hit at (50, 12) before mapping.
        const QPoint at = window->mapTo(&host, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }

    ComPtr<ViewSite> site{new ViewSite()};
    ComPtr<IKXDesigner> designer;
    QWidget host;
    QWidget* window = nullptr;
    CKXDesigner* impl = nullptr;
};

TEST_F(ViewModesTest, ViewStylesShapeTheStripAndRefuseOtherModes)
{
    struct Case {
        LONG style;
        bool strip;
        int tabs;
    };
    // The style is a set of mode bits. 1 and 2 each allow a single view and so need no strip; 3 is
    // 1 + 2 and gives two tabs; 15 is 1 + 2 + 4 + 8 and gives four.
    const Case cases[] = {{1, false, 0}, {2, false, 0}, {3, true, 2}, {15, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The cases share one host widget, so the control of the previous case leaves it before
        // Open replaces designer.
        if (designer)
            designer.As<IKXControl>()->Deactivate();
        Open(GroupedReport().Get(), c.style);
        EXPECT_EQ(impl->StripExists(), c.strip);
        EXPECT_EQ(VisibleTabs(), c.tabs);
        // The design windows take the height the strip leaves.
        QWidget* design = impl->GetMainSplitter();
        ASSERT_NE(design, nullptr);
        const int toolbar = impl->GetToolbar() ? impl->GetToolbar()->height() : 0;
        EXPECT_EQ(design->height(), window->height() - toolbar - (c.strip ? impl->StripHeight() : 0));
        const LONG before = Mode();
        // None of these is a single known mode: 0 has no bit, 3 and 5 combine two, 16 lies past
        // the last one and -1 has all bits set. They are refused under every style, even 15.
        for (LONG mode : {0L, 3L, 5L, 16L, -1L})
            EXPECT_EQ(designer->put_ViewMode(mode), E_INVALIDARG) << mode;
        // Single modes are refused when the style lacks their bit: style 3 turns down 4 and 8,
        // style 1 turns down 2, 4 and 8, and style 15 leaves nothing to try here.
        for (LONG mode : {1L, 2L, 4L, 8L})
            if ((c.style & mode) == 0) {
                EXPECT_EQ(designer->put_ViewMode(mode), E_INVALIDARG) << mode;
            }
        EXPECT_EQ(Mode(), before);
        // A refused preview mode must fail before any preparation, so no preview report may exist
        // by now.
        EXPECT_EQ(impl->GetPreviewReport(), nullptr);
    }
}

TEST_F(ViewModesTest, TabClicksSwitchViewsLikeThePropertyAndPrepareThePreviewOnce)
{
    Open(GroupedReport().Get());
    ASSERT_EQ(VisibleTabs(), 4);
    // Notifications sent while the control was opened are dropped, so the counts below start from
    // zero.
    site->changed.clear();
    ClickTab(2);
    EXPECT_EQ(Mode(), kxvmInPrint);
    EXPECT_EQ(impl->SelectedTab(), 2);
    EXPECT_EQ(std::count(site->changed.begin(), site->changed.end(), KXDesignerDispId::ViewMode), 1);
    ASSERT_NE(impl->GetPrintViewerHost(), nullptr);
    EXPECT_TRUE(impl->GetPrintViewerHost()->isVisible());
    EXPECT_FALSE(impl->GetDisplayViewerHost()->isVisible());
    EXPECT_EQ(impl->PreviewSaveCount(), 1);
    // The second click hits the selected tab.
    ClickTab(2);
    // Clicking the selected tab again must neither save the design nor notify the site, hence both
    // counts stay at 1.
    EXPECT_EQ(impl->PreviewSaveCount(), 1);
    EXPECT_EQ(std::count(site->changed.begin(), site->changed.end(), KXDesignerDispId::ViewMode), 1);

    // Back and forth without a change saves nothing more.
    ClickTab(0);
    EXPECT_EQ(Mode(), kxvmInNormalDesign);
    EXPECT_FALSE(impl->GetPrintViewerHost()->isVisible());
    ClickTab(3);
    EXPECT_EQ(Mode(), kxvmInDisplay);
    EXPECT_TRUE(impl->GetDisplayViewerHost()->isVisible());
    // Both viewers use the one preview report, so the display view opened after the print view
    // finds it up to date and the count stays at 1.
    EXPECT_EQ(impl->PreviewSaveCount(), 1);
    ClickTab(1);
    EXPECT_EQ(Mode(), kxvmInPageDesign);

    // A design change is saved into the preview report at the next preview.
    static_cast<CDSDetailGrid*>(impl->GetReport()->DetailGrid())->GetRecordset()->AddField()->SetName(QStringLiteral("Added"));
    // The field was added straight through the model, so the test marks the design dirty itself.
    // The next preview then saves a second time.
    ASSERT_EQ(designer->put_Dirty(VARIANT_TRUE), S_OK);
    ClickTab(3);
    EXPECT_EQ(impl->PreviewSaveCount(), 2);
    LONG columns = 0;
    impl->GetDisplayViewer()->get_ColumnCount(&columns);
    // The three fields from GroupedReport plus Added.
    EXPECT_EQ(columns, 4);
}

TEST_F(ViewModesTest, SampleRecordsRunByGroupWeight)
{
    Open(GroupedReport().Get());
    ClickTab(3);
    LONG rows = 0;
    ASSERT_EQ(impl->GetDisplayViewer()->get_RowCount(&rows), S_OK);
    EXPECT_EQ(rows, 100);
    ComPtr<KXEngine::IEngineObject> recordset = RecordsetOf(impl->GetPreviewReport());
    ASSERT_TRUE(recordset);
    LONG count = 0;
    recordset->get_RecordCount(&count);
    ASSERT_EQ(count, 100);
    std::vector<QString> region, city;
    // Record numbers start at 1 while the vectors start at 0, so city[9] below is record 10 and
    // region[18] is record 19.
    for (LONG k = 1; k <= count; ++k) {
        CComVariant r, c;
        recordset->GetRecordValue(k, u"Region", &r);
        recordset->GetRecordValue(k, u"City", &c);
        region.push_back(Text(r));
        city.push_back(Text(c));
    }
    // The seeds fix the values: Region (weight 2) keeps its first value for
    // 18 records, City (weight 1) for 9.
    CComVariant qty;
    recordset->GetRecordValue(1, u"Qty", &qty);
    EXPECT_EQ(Text(qty), QStringLiteral("2719"));
    EXPECT_EQ(city[0], QStringLiteral("City 1"));
    EXPECT_EQ(city[9], QStringLiteral("City 2"));
    EXPECT_DOUBLE_EQ(region[0].toDouble(), 0.41);
    EXPECT_DOUBLE_EQ(region[18].toDouble(), 0.45);
    // Runs: every complete run of a group value is a multiple of its weight,
    // and a float group field does change.
    const auto runs = [](const std::vector<QString>& values, int weight) {
        int length = 1;
        std::set<QString> distinct{values[0]};
        for (size_t i = 1; i < values.size(); ++i) {
            distinct.insert(values[i]);
            if (values[i] == values[i - 1]) {
                ++length;
                continue;
            }
            EXPECT_EQ(length % weight, 0) << "run ending at " << i;
            length = 1;
        }
        return distinct.size();
    };
    EXPECT_GT(runs(region, 2), 2u);
    EXPECT_GT(runs(city, 1), 2u);
}

TEST_F(ViewModesTest, HostDesignModeHidesEveryWindow)
{
    site->userMode = VARIANT_FALSE;
    Open(GroupedReport().Get());
    ASSERT_EQ(designer->EnableAllOptions(), S_OK);
    // Direct children are enough, because a hidden widget hides everything inside it. All options
    // were enabled just before, so the windows stay hidden because of the user mode and not
    // because an option is off.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(child->isVisible()) << child->metaObject()->className();
    // The mode change itself still succeeds; the viewer's host just stays hidden.
    ASSERT_EQ(designer->put_ViewMode(kxvmInPrint), S_OK);
    EXPECT_FALSE(impl->GetPrintViewerHost()->isVisible());
}

TEST_F(ViewModesTest, PreviewsOfTheSampleReportShowItsRowsAndPages)
{
    ComPtr<KXEngine::IEngineReport> engine;
    KXEngine::CreateEngineReport(engine.GetAddressOf());
    VARIANT_BOOL loaded = VARIANT_FALSE;
    CComBSTR path(QStringLiteral(KX_SAMPLE_REPORT));
    ASSERT_EQ(engine->LoadFromFile(path, &loaded), S_OK);
    ASSERT_EQ(loaded, VARIANT_TRUE);
    Open(engine.Get());

    ClickTab(3);
    KXEngine::IDisplayViewer* display = impl->GetDisplayViewer();
    ASSERT_NE(display, nullptr);
    CComBSTR error;
    display->get_ErrorText(&error);
    // Checked ahead of the row count so that a failed load reports its own message and not just a
    // wrong number.
    EXPECT_TRUE(error.ToQString().isEmpty()) << error.ToQString().toStdString();
    // As many rows as the query gives against the database beside the report.
    ComPtr<KXEngine::IEngineObject> recordset = RecordsetOf(engine.Get());
    CComBSTR sql;
    recordset->GetText(u"QuerySQL", &sql);
    LONG expected = 0;
    {
        // A named connection keeps this check apart from the default one. The enclosing block ends
        // the life of db and query before removeDatabase, which Qt requires of a connection that
        // is being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("view_modes_check"));
        db.setDatabaseName(QStringLiteral(KX_SAMPLE_DATABASE));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(sql.ToQString()));
        // Rows are counted by stepping through them, as Qt's SQLite driver can't report the size
        // of a result.
        while (query.next())
            ++expected;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("view_modes_check"));
    LONG rows = 0;
    display->get_RowCount(&rows);
    // Without this, an empty query and an empty viewer would agree at 0 and the comparison would
    // prove nothing.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(rows, expected);

    ClickTab(2);
    KXEngine::IPrintViewer* print = impl->GetPrintViewer();
    ASSERT_NE(print, nullptr);
    LONG pages = 0;
    print->get_PageCount(&pages);
    EXPECT_GE(pages, 1);
    LONG w = 0, h = 0;
    print->GetPageSize(&w, &h);
    QImage page(int(w), int(h), QImage::Format_ARGB32);
    // The image starts with undefined pixels, so it is filled with white; whatever differs from
    // white afterwards was drawn by RenderPage.
    page.fill(Qt::white);
    ASSERT_EQ(print->RenderPage(1, &page), S_OK);
    int ink = 0;
    // Looks at every second pixel in both directions, a quarter of the page, which is enough to
    // tell a drawn page from a blank one.
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            ink += page.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GT(ink, 100);
}

} // namespace
