/*
 * Tests a property page of tick boxes that edits the settings of one or more designers. A test
 * hands the objects over with SetObjects and then activates the page in a host sheet, after which
 * the boxes show the settings of the first object. Clicks make the page dirty, and Apply writes
 * the boxes back to the designers in the list and clears that mark. Expected values come partly
 * from the page's own box table, which ties a box id to its label and to the bit it stands for.
 */
#include "workspace/designer_props.h"

#include "toolkit/resource_strings.h"
#include "workspace/kx_designer.h"

#include "kx/designer_enums.h"

#include <QCheckBox>
#include <QWidget>

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

// The cast names the IKXDesigner base, so the IUnknown handed out is the one reached through that
// interface.
IUnknown* AsUnknown(CKXDesigner* designer) { return static_cast<IKXDesigner*>(designer); }

// An object that is not a designer.
class NotADesigner final : public ComObjectImpl<IDispatch> {
public:
    HRESULT Invoke(DISPID, WORD, DISPPARAMS*, VARIANT*) override { return E_NOTIMPL; }
};

class DesignerPropsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = new CKXDesigner();
        second = new CKXDesigner();
        QString error;
        page = DesignerProps::Create(nullptr, &error);
        ASSERT_TRUE(page) << error.toStdString();
    }
    void SetObjects(std::vector<IUnknown*> objects)
    {
        // An empty vector passes a count of 0, which the page must accept whatever data() returns.
        ASSERT_EQ(page->SetObjects(ULONG(objects.size()), objects.data()), S_OK);
    }
    bool Ticked(int id) const { return page->IsDlgButtonChecked(id) == BST_CHECKED; }

    ComPtr<CKXDesigner> first;
    ComPtr<CKXDesigner> second;
    // The host's sheet outlives the page shown in it.
    QWidget sheet;
    // Declared last so that it is destroyed first. Activate makes the page a child of sheet, and a
    // QWidget deletes its children, so with the order reversed the page would be deleted twice.
    std::unique_ptr<DesignerProps> page;
};

} // namespace

TEST_F(DesignerPropsTest, PageIsLabelledFromTheStringTable)
{
    // The size is given in dialog units and turned into pixels with the page's own base units, so
    // the check holds for whichever dialog font is in use.
    const QRect size = MapDialogRect(QRect(0, 0, 371, 134), page->BaseUnits());
    EXPECT_EQ(page->size(), size.size());
    SetObjects({AsUnknown(first.Get())});
    ASSERT_EQ(page->Activate(&sheet), S_OK);
    EXPECT_EQ(page->parentWidget(), &sheet);
    EXPECT_EQ(page->GetDlgItemText(1004), QStringLiteral("显示为中文界面"));
    EXPECT_EQ(page->GetDlgItemText(1016), QStringLiteral("允许改变数据源连接串与查询SQL"));
    EXPECT_EQ(page->GetDlgItemText(1019), QStringLiteral("公开对象杂项类别属性"));
    ASSERT_EQ(DesignerPropsBoxes().size(), 25u);
    for (const DesignerPropsBox& box : DesignerPropsBoxes()) {
        EXPECT_EQ(page->GetDlgItemText(box.id), KXReuse::GetResString(box.stringId)) << box.id;
        EXPECT_FALSE(page->GetDlgItemText(box.id).isEmpty()) << box.id;
        auto* check = page->Item<QCheckBox>(box.id);
        ASSERT_NE(check, nullptr) << box.id;
        // Every box lies inside the page.
        EXPECT_TRUE(QRect(QPoint(0, 0), page->size()).contains(check->geometry())) << box.id;
    }
}

TEST_F(DesignerPropsTest, BoxesShowTheFirstObject)
{
    // Three option bits are cleared but four option boxes are expected unticked, because 1024 and
    // 1025 both follow the toolbar bit. The two cleared categories account for 1007 and 1022, and
    // the native UI setting for 1004.
    first->put_Options(0xFFFFFFFFu & ~ULONG(kxdoShowRuler | kxdoShowToolbar | kxdoCanModifyDBSettings));
    first->put_Published(0xFFFFFFFFu & ~ULONG(kxpcEvent | kxpcLayout));
    first->put_OnlyLayout(VARIANT_TRUE);
    first->put_AsNativeUI(VARIANT_FALSE);
    first->put_WindowLayout(kxdwlLayoutAtRight);
    // The second designer has no option set, so a page that mixed the objects or showed the last
    // one would fail the table below.
    second->put_Options(0);
    SetObjects({AsUnknown(first.Get()), AsUnknown(second.Get())});
    page->Activate(&sheet);
    const struct {
        int id;
        bool ticked;
    } expected[] = {
        {1004, false}, {1018, false}, {1024, false}, {1025, false}, {1001, true},  {1002, true},  {1008, false},
        {1013, true},  {1010, true},  {1014, true},  {1015, true},  {1011, true},  {1012, true},  {1017, true},
        {1016, false}, {1003, true},  {1023, true},  {1005, true},  {1020, true},  {1006, true},  {1007, false},
        {1009, true},  {1021, true},  {1022, false}, {1019, true},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Ticked(e.id), e.ticked) << e.id;
    // Filling the boxes from the object must not count as a change by the user.
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
}

// The Options bits that have a box of their own.
ULONG BoxedOptions()
{
    // Bits are joined with OR, so two boxes on the same bit add it once.
    ULONG boxed = 0;
    for (const DesignerPropsBox& box : DesignerPropsBoxes())
        if (box.target == DesignerPropsBox::Option)
            boxed |= box.bit;
    return boxed;
}

TEST_F(DesignerPropsTest, ApplyWritesEveryObject)
{
    // The bits without a box differ between the objects; each keeps its own.
    first->put_Options(0xFFFFFFFFu);
    second->put_Options(BoxedOptions());
    SetObjects({AsUnknown(first.Get()), AsUnknown(second.Get())});
    page->Activate(&sheet);
    // Every box starts ticked but the page-mode, layout-only and right-layout ones.
    EXPECT_TRUE(Ticked(1008));
    EXPECT_FALSE(Ticked(1018));
    // A click flips the box. 1018 and 1023 become ticked and the others unticked: 1008, 1005 and
    // 1015 clear option bits, 1009 and 1019 clear published categories, and 1004 turns the native
    // UI off.
    for (int id : {1008, 1005, 1015, 1009, 1019, 1018, 1023, 1004})
        ASSERT_TRUE(page->ClickDlgButton(id)) << id;
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    for (CKXDesigner* designer : {first.Get(), second.Get()}) {
        // The first designer started with all bits set and must keep those without a box; the
        // second started with none of them and must not gain any from the first.
        const ULONG unboxed = designer == first.Get() ? ~BoxedOptions() : 0u;
        ULONG options = 0, published = 0;
        LONG layout = 0;
        // These start as the opposite of what is expected, so a getter that wrote nothing would
        // fail the test.
        VARIANT_BOOL formUI = VARIANT_FALSE, nativeUI = VARIANT_TRUE, onlyLayout = VARIANT_TRUE;
        designer->get_Options(&options);
        designer->get_Published(&published);
        designer->get_WindowLayout(&layout);
        designer->get_AsFormUI(&formUI);
        designer->get_AsNativeUI(&nativeUI);
        designer->get_OnlyLayout(&onlyLayout);
        EXPECT_EQ(options, (BoxedOptions() & ~ULONG(kxdoShowRuler | kxdoCanPopupMenu | kxdoShowDetailGridColumnRuler))
                               | unboxed);
        EXPECT_EQ(published, 0xFFFFFFFFu & ~ULONG(kxpcData | kxpcMisc));
        EXPECT_EQ(layout, kxdwlLayoutAtRight);
        EXPECT_EQ(formUI, VARIANT_TRUE);
        EXPECT_EQ(nativeUI, VARIANT_FALSE);
        EXPECT_EQ(onlyLayout, VARIANT_FALSE);
    }
}

TEST_F(DesignerPropsTest, BitsWithoutABoxKeepTheirValueAndTheMenuBoxIsNotApplied)
{
    // Quick editing and the object picker have no box: apply leaves them as they are.
    first->put_Options(0x80000020u | kxdoShowInspectorObjectPicker);
    first->put_EnableQuickEdit(VARIANT_FALSE);
    SetObjects({AsUnknown(first.Get())});
    page->Activate(&sheet);
    EXPECT_TRUE(Ticked(1025));
    // The menu box only shows the toolbar bit: unticking it changes nothing.
    page->ClickDlgButton(1025);
    EXPECT_FALSE(Ticked(1025));
    EXPECT_EQ(page->Apply(), S_OK);
    VARIANT_BOOL quickEdit = VARIANT_TRUE;
    first->get_EnableQuickEdit(&quickEdit);
    EXPECT_EQ(quickEdit, VARIANT_FALSE);
    ULONG options = 0;
    first->get_Options(&options);
    // With the boxed bits masked out, just the two unboxed bits set above may remain.
    EXPECT_EQ(options & ~BoxedOptions(), 0x80000000u | kxdoShowInspectorObjectPicker);
    EXPECT_TRUE(options & kxdoShowToolbar);
}

TEST_F(DesignerPropsTest, ObjectsThatAreNotDesignersAreRefused)
{
    // A count of 2 without an array is refused before any object is read.
    EXPECT_EQ(page->SetObjects(2, nullptr), E_POINTER);
    ULONG before = 0;
    first->get_Options(&before);
    ComPtr<NotADesigner> other(new NotADesigner());
    SetObjects({static_cast<IUnknown*>(other.Get()), AsUnknown(first.Get())});
    page->Activate(&sheet);
    // The first object gives the boxes; it is not a designer, so none is ticked.
    EXPECT_FALSE(Ticked(1008));
    page->ClickDlgButton(1008);
    // The failure is reported, yet the loop over the objects must not stop at the first one.
    EXPECT_EQ(page->Apply(), E_NOINTERFACE);
    // The designer among them is still written.
    ULONG options = 0;
    first->get_Options(&options);
    EXPECT_EQ(options & ~BoxedOptions(), before & ~BoxedOptions());
    // Of the option boxes only 1008 was ticked, so the ruler bit stays set while the bits listed
    // here are cleared, whatever the designer had before.
    EXPECT_EQ(options & BoxedOptions(), BoxedOptions() & ~ULONG(kxdoShowToolbar | kxdoShowInspector | kxdoShowExplorer |
                                            kxdoShowSectionLine | kxdoShowMarginLine | kxdoShowDetailGridToolbar |
                                            kxdoShowDetailGridColumnRuler | kxdoCanResizeSection |
                                            kxdoCanChangeMargin | kxdoCanDeleteObject | kxdoCanModifyDBSettings |
                                            kxdoCanPopupMenu));
    // No objects: nothing to write.
    SetObjects({});
    EXPECT_EQ(page->Apply(), S_OK);
}
