// The designer control: creation by ProgID, its properties, the host-site
// protocol, events, persistence, activation, and attach, reload, post and
// sub-report design against the real engine.
#include "workspace/kx_designer.h"

#include "editing/undo_manager.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "platform/com/class_registry.h"
#include "platform/com/memory_stream.h"
#include "platform/com/property_bag.h"
#include "platform/win/posted_message.h"
#include "property/property_catalog.h"
#include "model/sub_report_design.h"
#include "tests/support/test_environment.h"
#include "platform/win/popup_menu.h"
#include "workspace/design_controller.h"

#include "kx/designer.h"
#include "kx/engine/engine.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace KXDesign;

namespace {

// Uses EXPECT instead of ASSERT because an ASSERT returns without a value and so cannot stand in a
// function that returns one. If creation fails, the test is marked failed and the caller gets an
// empty pointer, so a test that can't go on without a designer has to check it itself.
ComPtr<IKXDesigner> CreateDesigner()
{
    ComPtr<IKXDesigner> designer;
    EXPECT_EQ(CoCreateInstance(CLSID_KXDesigner, nullptr, CLSCTX_ALL, IKXDesigner::kIID,
                               designer.ReleaseAndGetVoidAddress()),
              S_OK);
    return designer;
}

// An unchecked downcast. It holds because the tests pass in designers created in this process from
// CLSID_KXDesigner, whose implementing class is CKXDesigner. No reference is added, so the result
// is valid just as long as the caller's ComPtr.
CKXDesigner* Impl(IKXDesigner* designer) { return static_cast<CKXDesigner*>(designer); }

// The result of CreateEngineReport is not looked at here; a failure would show up as an empty
// pointer in the test that uses it.
ComPtr<KXEngine::IEngineReport> NewReport()
{
    ComPtr<KXEngine::IEngineReport> report;
    KXEngine::CreateEngineReport(report.GetAddressOf());
    return report;
}

std::vector<QString> ParameterNames(CDSReport* report)
{
    std::vector<QString> names;
    for (const auto& parameter : report->Parameters())
        names.push_back(parameter->GetName());
    return names;
}

// The parameters an engine report holds, as a fresh designer loads them.
std::vector<QString> ParametersOf(KXEngine::IEngineReport* engine)
{
    // A separate designer on the stack does the reading, so looking at what an engine report holds
    // leaves the state, the dirty flag and the events of the designer under test alone.
    CKXDesigner reader;
    reader.LoadDesign(engine);
    return ParameterNames(reader.GetReport());
}

// Records what the control tells its site; refuses edits of one DISPID.
class RecordingSite final : public ComObjectImpl<IKXDesignerSite> {
public:
    HRESULT OnRequestEdit(DISPID id) override
    {
        // Logged before the answer is chosen, so a refused edit leaves its "request" line too.
        // With ShowToolbar refused, the log reads "request 38" and nothing more.
        log.push_back("request " + std::to_string(id));
        return id == refused ? S_FALSE : S_OK;
    }
    HRESULT OnChanged(DISPID id) override
    {
        log.push_back("changed " + std::to_string(id));
        return S_OK;
    }
    // The one site call that is not logged: the tests compare the whole log, and a question about
    // the ambient mode would add entries that have nothing to do with a change.
    HRESULT GetAmbientUserMode(VARIANT_BOOL* mode) override
    {
        *mode = userMode;
        return S_OK;
    }
    HRESULT OnViewChange() override
    {
        log.push_back("view");
        return S_OK;
    }
    HRESULT OnDataChange() override
    {
        log.push_back("data");
        return S_OK;
    }
    std::vector<std::string> log;
    // No property the tests change has the DISPID -1, so with this value each edit is allowed.
    DISPID refused = -1;
    VARIANT_BOOL userMode = VARIANT_TRUE;
};

// An event sink writing "<name>:<dispid>" into a shared log.
class EventSink final : public ComObjectImpl<IDispatch> {
public:
    // The log is borrowed and has to outlive the sink. Several sinks share one log, which is what
    // makes the order between them visible.
    EventSink(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    HRESULT Invoke(DISPID id, WORD, DISPPARAMS*, VARIANT*) override
    {
        // The flags and arguments of the event are ignored; the entry shows who was called and
        // with which DISPID, for example "A:4".
        m_log->push_back(m_name + ":" + std::to_string(id));
        return S_OK;
    }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// Each test gets a new fixture object and so a fresh designer with its initial values, loaded with
// no design and not activated.
class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override { designer = CreateDesigner(); }
    ComPtr<IKXDesigner> designer;
};

// A plain TEST instead of the fixture, because the fixture would already hold a designer and the
// module could then not report itself unloadable at the start.
TEST(DesignerModule, CreatesByProgIdAndRefusesUnloadWhileAlive)
{
    for (const OLECHAR* progId : {kKXDesignerProgId, kKXDesignerVersionIndependentProgId}) {
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_KXDesigner);
    }
    // The starting point for the counts below. It needs every module object made earlier in this
    // process to be gone, so a designer leaked by another test can make this line fail.
    ASSERT_EQ(DllCanUnloadNow(), S_OK);
    {
        // The inner block ends the designer's life, so the check after it sees the module with no
        // object left.
        ComPtr<IKXDesigner> designer = CreateDesigner();
        ASSERT_TRUE(designer);
        EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
        // The control is reached through several unrelated interfaces by containers and by the
        // persistence code, so each of them has to be found from the main one. The pointer is
        // local to the loop, which releases every reference again before the unload check.
        for (const IID& iid : {IID_IDispatch, IKXControl::kIID, IConnectionPointContainer::kIID,
                               IPersistPropertyBag::kIID, IPersistStreamInit::kIID, IPersist::kIID}) {
            ComPtr<IUnknown> other;
            EXPECT_EQ(designer->QueryInterface(iid, other.ReleaseAndGetVoidAddress()), S_OK);
        }
    }
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(DllGetClassObject(CLSID_KXDesigner, IClassFactory::kIID, factory.ReleaseAndGetVoidAddress()), S_OK);
    // The factory pointer is still held when the module reports S_OK after the unlock. So it is
    // the server lock that keeps the module loaded, while a held class factory does not count.
    factory->LockServer(TRUE);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    factory->LockServer(FALSE);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    ComPtr<IClassFactory> none;
    // A class ID the module doesn't serve must be told apart from a missing interface, hence this
    // exact error code and not just any failure.
    EXPECT_EQ(DllGetClassObject(CLSID{0x3C8A5DFF, 0x7E21, 0x4B6F, {0x8D, 0x42, 0x5A, 0x19, 0xC3, 0x70, 0x2E, 0xFF}}, IClassFactory::kIID, none.ReleaseAndGetVoidAddress()),
              CLASS_E_CLASSNOTAVAILABLE);
}

TEST(DesignerModule, ServesThePropertyPageByProgId)
{
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"kxdes.DesignerProps", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_DesignerProps);
    ComPtr<IKXPropertyPage> page;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IKXPropertyPage::kIID, page.ReleaseAndGetVoidAddress()),
              S_OK);
    ComPtr<IKXDesigner> designer;
    ASSERT_EQ(CoCreateInstance(CLSID_KXDesigner, nullptr, CLSCTX_ALL, IKXDesigner::kIID,
                               designer.ReleaseAndGetVoidAddress()),
              S_OK);
    // Set before the page reads its object, and away from its initial value of false, so the check
    // at the end shows that Apply kept it.
    ASSERT_EQ(designer->put_OnlyLayout(VARIANT_TRUE), S_OK);
    IUnknown* objects[] = {designer.Get()};
    ASSERT_EQ(page->SetObjects(1, objects), S_OK);
    // Declared after the page, so it is destroyed before it. The Deactivate at the end therefore
    // runs while the parent widget still exists.
    QWidget sheet;
    ASSERT_EQ(page->Activate(&sheet), S_OK);
    // Filling the boxes from the designer must not count as a user's edit.
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    // Apply writes every setting back and keeps the bits without a box.
    ASSERT_EQ(designer->put_EnableQuickEdit(VARIANT_FALSE), S_OK);
    // Quick edit was turned off after the page had loaded its values. That it is still off
    // afterwards shows that Apply did not put back the value it had read at activation.
    ASSERT_EQ(page->Apply(), S_OK);
    VARIANT_BOOL quick = VARIANT_TRUE;
    designer->get_EnableQuickEdit(&quick);
    EXPECT_EQ(quick, VARIANT_FALSE);
    VARIANT_BOOL onlyLayout = VARIANT_FALSE;
    designer->get_OnlyLayout(&onlyLayout);
    EXPECT_EQ(onlyLayout, VARIANT_TRUE);
    EXPECT_EQ(page->Deactivate(), S_OK);
}

TEST(DesignerModule, RegistersAndUnregistersExactlyItsEntriesInTheRegistryFile)
{
    using KXPlatform::RegistryFile;
    // Another server's entries, one under a key the module also writes to.
    ASSERT_TRUE(RegistryFile::WriteValues({{QStringLiteral("AppID/other.DLL/AppID"), QStringLiteral("{other}")},
                                           {QStringLiteral("ProgID/other.server/CLSID"), QStringLiteral("{other}")}}));
    // Taken after the foreign entries are in place, so they are part of the state that
    // unregistering has to restore. The module must not be registered yet: its names would then be
    // in this list, be taken out of the difference below and be missed there.
    const QStringList before = RegistryFile::AllValueNames();

    ASSERT_EQ(DllRegisterServer(), S_OK);
    const auto entry = RegistryFile::FindProgId(QString::fromUtf16(kKXDesignerProgId));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->clsid, CLSID_KXDesigner);
    const QString module = entry->modulePath;
    EXPECT_FALSE(module.isEmpty());
    // The text form of a GUID is 38 characters, 36 of them between braces, so mid(1, 36) drops the
    // braces. The registry keys use the bare form, while values such as CLSID and AppID keep the
    // braces.
    const QString control = QStringLiteral("CLSID/") + GuidToString(CLSID_KXDesigner).mid(1, 36);
    const QString page = QStringLiteral("CLSID/") + GuidToString(CLSID_DesignerProps).mid(1, 36);
    const QString lib = GuidToString(LIBID_kxdesLib);
    const QString bareLib = lib.mid(1, 36);
    const QString controlText = QStringLiteral("KorvexReport Designer 5.0");
    const QString pageText = QStringLiteral("DesignerProps 5.0 Class");
    const QString controlClass = GuidToString(CLSID_KXDesigner);
    const QString pageClass = GuidToString(CLSID_DesignerProps);
    // The complete set of entries, names and data, for the control, the property page and the type
    // library. ProgID keys are in lower case, while the data that refers to them keeps the mixed
    // case. The flags under MiscStatus/1 are stored in decimal: 1 + 16 + 128 + 256 + 131072 gives
    // "131473". An entry added to or dropped from registration has to be changed here as well.
    const std::map<QString, QString> expected = {
        {QStringLiteral("AppID/") + bareLib + QStringLiteral("/Default"), QStringLiteral("kxdes50")},
        {QStringLiteral("AppID/kxdes50.DLL/AppID"), lib},
        {QStringLiteral("ProgID/kxpro.kxdesigner.50/Default"), controlText},
        {QStringLiteral("ProgID/kxpro.kxdesigner.50/CLSID"), controlClass},
        {QStringLiteral("ProgID/kxpro.kxdesigner.50/Insertable"), QString()},
        {QStringLiteral("ProgID/kxpro.kxdesigner/Default"), controlText},
        {QStringLiteral("ProgID/kxpro.kxdesigner/CLSID"), controlClass},
        {QStringLiteral("ProgID/kxpro.kxdesigner/CurVer"), QStringLiteral("kxpro.KXDesigner.50")},
        {control + QStringLiteral("/Description"), controlText},
        {control + QStringLiteral("/ProgID"), QStringLiteral("kxpro.KXDesigner.50")},
        {control + QStringLiteral("/VersionIndependentProgID"), QStringLiteral("kxpro.KXDesigner")},
        {control + QStringLiteral("/Programmable"), QString()},
        {control + QStringLiteral("/InprocServer32"), module},
        {control + QStringLiteral("/InprocServer32/ThreadingModel"), QStringLiteral("Apartment")},
        {control + QStringLiteral("/AppID"), lib},
        {control + QStringLiteral("/Control"), QString()},
        {control + QStringLiteral("/ToolboxBitmap32"), module + QStringLiteral(", 102")},
        {control + QStringLiteral("/MiscStatus"), QStringLiteral("0")},
        {control + QStringLiteral("/MiscStatus/1"), QString::number(0x1 | 0x10 | 0x80 | 0x100 | 0x20000)},
        {control + QStringLiteral("/TypeLib"), lib},
        {control + QStringLiteral("/Version"), QStringLiteral("5.0")},
        {control + QStringLiteral("/Insertable"), QString()},
        {QStringLiteral("ProgID/kxdes.designerprops.50/Default"), pageText},
        {QStringLiteral("ProgID/kxdes.designerprops.50/CLSID"), pageClass},
        {QStringLiteral("ProgID/kxdes.designerprops/Default"), pageText},
        {QStringLiteral("ProgID/kxdes.designerprops/CLSID"), pageClass},
        {QStringLiteral("ProgID/kxdes.designerprops/CurVer"), QStringLiteral("kxdes.DesignerProps.50")},
        {page + QStringLiteral("/Description"), pageText},
        {page + QStringLiteral("/ProgID"), QStringLiteral("kxdes.DesignerProps.50")},
        {page + QStringLiteral("/VersionIndependentProgID"), QStringLiteral("kxdes.DesignerProps")},
        {page + QStringLiteral("/InprocServer32"), module},
        {page + QStringLiteral("/InprocServer32/ThreadingModel"), QStringLiteral("Apartment")},
        {page + QStringLiteral("/AppID"), lib},
        {page + QStringLiteral("/TypeLib"), lib},
        {QStringLiteral("TypeLib/") + bareLib + QStringLiteral("/Version"), QStringLiteral("5.0")},
        {QStringLiteral("TypeLib/") + bareLib + QStringLiteral("/Path"), module},
        {QStringLiteral("TypeLib/") + bareLib + QStringLiteral("/Description"),
         QStringLiteral("KorvexReport Designer5.0 Type Library)")},
    };
    // What is left after taking out the earlier names is what registration added. This way one
    // extra entry fails the test just as a missing one does.
    QStringList added = RegistryFile::AllValueNames();
    for (const QString& name : before)
        added.removeOne(name);
    QStringList expectedNames;
    for (const auto& [name, data] : expected)
        expectedNames << name;
    // The list comparison depends on order, and just the expected side is sorted here, so it also
    // relies on AllValueNames returning its names in sorted order.
    expectedNames.sort();
    EXPECT_EQ(added, expectedNames);
    // Opened after registration, so it reads the finished file directly and not through the class
    // that wrote it. Entries with empty data, such as Programmable, would compare equal even if
    // absent, because a missing value also reads as an empty string; the name comparison above
    // covers those.
    QSettings file(RegistryFile::Path(), QSettings::IniFormat);
    for (const auto& [name, data] : expected)
        EXPECT_EQ(file.value(name).toString(), data) << name.toStdString();

    EXPECT_EQ(DllUnregisterServer(), S_OK);
    // Equality with the earlier list checks both directions: all the module's entries are gone and
    // the other server's are still there, although one of them lies under the AppID key that the
    // module also uses.
    EXPECT_EQ(RegistryFile::AllValueNames(), before);
    EXPECT_FALSE(RegistryFile::FindClass(CLSID_KXDesigner).has_value());
    EXPECT_FALSE(RegistryFile::FindClass(CLSID_DesignerProps).has_value());
    // Removes the two foreign entries this test wrote, since the registry file outlives the test.
    RegistryFile::RemoveValues({{QStringLiteral("AppID/other.DLL/AppID"), {}}, {QStringLiteral("ProgID/other.server/CLSID"), {}}});
}

TEST_F(DesignerTest, PropertiesStartWithTheirInitialValues)
{
    // The value is 64 bits wide so that one field can hold both a VARIANT_TRUE, which is -1, and
    // an unsigned 0xFFFFFFFF, which is 4294967295.
    struct Case {
        DISPID id;
        VARTYPE type;
        int64_t value;
    };
    const Case cases[] = {
        {KXDesignerDispId::Dirty, VT_BOOL, 0},          {KXDesignerDispId::DesignGridColor, VT_UI4, 0x80000010},
        {KXDesignerDispId::DesignEdgeColor, VT_UI4, 0x8000000F}, {KXDesignerDispId::AsFormUI, VT_BOOL, 0},
        {KXDesignerDispId::ViewFloatSection, VT_BOOL, 0}, {KXDesignerDispId::ShowToolbar, VT_BOOL, -1},
        {KXDesignerDispId::ShowExplorer, VT_BOOL, -1},   {KXDesignerDispId::ShowInspector, VT_BOOL, -1},
        {KXDesignerDispId::OnlyLayout, VT_BOOL, 0},      {KXDesignerDispId::EnableQuickEdit, VT_BOOL, -1},
        {KXDesignerDispId::AsNativeUI, VT_BOOL, -1},     {KXDesignerDispId::Options, VT_UI4, 0xFFFFFFFF},
        {KXDesignerDispId::Published, VT_UI4, 0xFFFFFFFF}, {KXDesignerDispId::WindowLayout, VT_I4, 1},
        {KXDesignerDispId::ViewMode, VT_I4, 1},          {KXDesignerDispId::ViewStyle, VT_I4, 15},
        {KXDesignerDispId::IsBlank, VT_BOOL, -1},        {KXDesignerDispId::IsInsertingControl, VT_BOOL, 0},
    };
    for (const Case& c : cases) {
        // Adds the DISPID to the failure message, as the same lines serve all the table's
        // properties.
        SCOPED_TRACE(c.id);
        CComVariant value;
        // A property read without arguments may pass a null DISPPARAMS, and the designer has to
        // accept that.
        ASSERT_EQ(designer->Invoke(c.id, DISPATCH_PROPERTYGET, nullptr, &value), S_OK);
        ASSERT_EQ(value.vt, c.type);
        // Each type is read from its own member of the union. Reading 0x80000010 through ulVal
        // gives 2147483664; through lVal it would be negative and not match the table.
        if (c.type == VT_BOOL)
            EXPECT_EQ(value.boolVal, c.value);
        else if (c.type == VT_UI4)
            EXPECT_EQ(int64_t(value.ulVal), c.value);
        else
            EXPECT_EQ(value.lVal, c.value);
    }
    CComVariant report;
    // A null report still counts as a successful read, so callers have to test the pointer and not
    // the HRESULT.
    ASSERT_EQ(designer->Invoke(KXDesignerDispId::Report, DISPATCH_PROPERTYGET, nullptr, &report), S_OK);
    EXPECT_EQ(report.punkVal, nullptr);
}

TEST_F(DesignerTest, NullOutPointersAndBadArgumentsFail)
{
    IKXDesigner* d = designer.Get();
    EXPECT_EQ(d->get_AsFormUI(nullptr), E_POINTER);
    EXPECT_EQ(d->get_ShowToolbar(nullptr), E_POINTER);
    EXPECT_EQ(d->get_ShowExplorer(nullptr), E_POINTER);
    EXPECT_EQ(d->get_ShowInspector(nullptr), E_POINTER);
    EXPECT_EQ(d->get_OnlyLayout(nullptr), E_POINTER);
    EXPECT_EQ(d->get_EnableQuickEdit(nullptr), E_POINTER);
    EXPECT_EQ(d->get_AsNativeUI(nullptr), E_POINTER);
    EXPECT_EQ(d->get_Options(nullptr), E_POINTER);
    EXPECT_EQ(d->get_Published(nullptr), E_POINTER);
    EXPECT_EQ(d->get_WindowLayout(nullptr), E_POINTER);
    EXPECT_EQ(d->GetOptionValue(1, nullptr), E_POINTER);
    EXPECT_EQ(d->GetPublishedValue(1, nullptr), E_POINTER);
    EXPECT_EQ(d->get_Report(nullptr), E_POINTER);
    EXPECT_EQ(d->GetObjectName(0, nullptr), E_POINTER);

    EXPECT_EQ(d->put_Report(nullptr), E_INVALIDARG);
    // A live COM object that is not an engine report: it shows that put_Report checks what kind of
    // object it gets and not just for null.
    ComPtr<KXPlatform::CPropertyBag> notAReport(new KXPlatform::CPropertyBag());
    EXPECT_EQ(d->put_Report(notAReport.Get()), E_INVALIDARG);
    EXPECT_EQ(d->put_WindowLayout(3), E_INVALIDARG);
    // The view modes are single bits, 1, 2, 4 and 8 in these tests, so 16 is the next bit up and
    // names no view.
    EXPECT_EQ(d->put_ViewMode(16), E_INVALIDARG);
    EXPECT_EQ(d->PrepareInsertControl(13), E_INVALIDARG);

    // Loading from null gives the designer an empty design without an engine report and without a
    // window, which is enough for the selection calls that follow.
    Impl(d)->LoadDesign(nullptr);
    LONG count = -1;
    ASSERT_EQ(d->GetObjectCount(&count), S_OK);
    EXPECT_EQ(count, 1); // the report
    CComBSTR name;
    // Indexes start at zero, so with one selected object the count itself, 1, is already out of
    // range, as is -1, while 0 names the report.
    EXPECT_EQ(d->GetObjectName(count, &name), E_INVALIDARG);
    EXPECT_EQ(d->GetObjectName(-1, &name), E_INVALIDARG);
    EXPECT_EQ(d->GetObjectName(0, &name), S_OK);
    KXSelectionObjectType kind{};
    ASSERT_EQ(d->GetObjectType(&kind), S_OK);
    EXPECT_EQ(kind, kxdssReport);
}

TEST_F(DesignerTest, OptionsPublishedAndViewFlags)
{
    IKXDesigner* d = designer.Get();
    ASSERT_EQ(d->DisableAllOptions(), S_OK);
    // Output variables in this test start with a value other than the expected one, so a getter
    // that returns without writing is noticed.
    ULONG options = 1;
    d->get_Options(&options);
    EXPECT_EQ(options, 0u);
    for (ULONG bit : {kxdoShowRuler, kxdoCanPopupMenu, kxdoShowInspector, kxdoShowToolbar, kxdoShowExplorer,
                      kxdoEnableQuickEdit, kxdoShowDetailGridToolbar, kxdoCanModifyDBSettings}) {
        VARIANT_BOOL on = VARIANT_TRUE;
        d->GetOptionValue(bit, &on);
        EXPECT_EQ(on, VARIANT_FALSE) << bit;
    }
    // The Show properties have no storage of their own: ShowToolbar reads a bit of Options, so
    // disabling all the options turns it off too.
    VARIANT_BOOL toolbar = VARIANT_TRUE;
    d->get_ShowToolbar(&toolbar);
    EXPECT_EQ(toolbar, VARIANT_FALSE);
    // The first argument is a mask, and both bits are set by one call. Starting from zero, the
    // result has to be exactly these two.
    d->SetOptionValue(kxdoShowToolbar | kxdoShowRuler, VARIANT_TRUE);
    d->get_Options(&options);
    EXPECT_EQ(options, ULONG(kxdoShowToolbar | kxdoShowRuler));
    // The same link the other way: writing the property sets its bit in Options and leaves the
    // ruler and toolbar bits as they were.
    d->put_ShowExplorer(VARIANT_TRUE);
    d->get_Options(&options);
    EXPECT_EQ(options, ULONG(kxdoShowToolbar | kxdoShowRuler | kxdoShowExplorer));
    d->EnableAllOptions();
    d->get_Options(&options);
    EXPECT_EQ(options, 0xFFFFFFFFu);

    // Clears a single category while the rest are still at their initial all-ones value.
    d->SetPublishedValue(kxpcEvent, VARIANT_FALSE);
    VARIANT_BOOL shown = VARIANT_TRUE;
    d->GetPublishedValue(kxpcEvent, &shown);
    EXPECT_EQ(shown, VARIANT_FALSE);
    d->DisableAllPublished();
    ULONG published = 1;
    d->get_Published(&published);
    EXPECT_EQ(published, 0u);
    d->EnableAllPublished();
    d->get_Published(&published);
    EXPECT_EQ(published, 0xFFFFFFFFu);

    // AsFormUI switches between the two design views; the float section forces page view.
    LONG mode = 0;
    d->put_AsFormUI(VARIANT_TRUE);
    d->get_ViewMode(&mode);
    EXPECT_EQ(mode, 2);
    d->put_AsFormUI(VARIANT_FALSE);
    d->get_ViewMode(&mode);
    EXPECT_EQ(mode, 1);
    d->put_ViewFloatSection(VARIANT_TRUE);
    d->get_ViewMode(&mode);
    EXPECT_EQ(mode, 2);
    // Leaving page view also turns the float section off, because it can't be shown in normal
    // view. Without this the two properties would contradict each other.
    d->put_AsFormUI(VARIANT_FALSE);
    VARIANT_BOOL floatShown = VARIANT_TRUE;
    d->get_ViewFloatSection(&floatShown);
    EXPECT_EQ(floatShown, VARIANT_FALSE);

    // Dirty false after true leaves the preview stale.
    Impl(d)->SetPreviewStale(false);
    d->put_Dirty(VARIANT_TRUE);
    d->put_Dirty(VARIANT_FALSE);
    VARIANT_BOOL dirty = VARIANT_TRUE;
    d->get_Dirty(&dirty);
    EXPECT_EQ(dirty, VARIANT_FALSE);
    EXPECT_TRUE(Impl(d)->IsPreviewStale());

    // Colours are translated for painting.
    d->put_DesignGridColor(0x00123456);
    EXPECT_EQ(Impl(d)->DesignGridRgb(), 0x00123456u);
}

TEST_F(DesignerTest, PropertyChangeProtocolAgainstTheSite)
{
    ComPtr<RecordingSite> site(new RecordingSite());
    ComPtr<IKXControl> control = designer.As<IKXControl>();
    ASSERT_TRUE(control);
    // From here on the designer asks this site before a change and reports to it afterwards.
    control->SetClientSite(site.Get());

    site->refused = KXDesignerDispId::ShowToolbar;
    // S_FALSE means the site said no. It is not a failure code, so a caller testing with SUCCEEDED
    // alone would miss that the value did not change.
    EXPECT_EQ(designer->put_ShowToolbar(VARIANT_FALSE), S_FALSE);
    VARIANT_BOOL toolbar = VARIANT_FALSE;
    designer->get_ShowToolbar(&toolbar);
    EXPECT_EQ(toolbar, VARIANT_TRUE);
    EXPECT_EQ(site->log, (std::vector<std::string>{"request 38"}));
    // This dirty state belongs to the persisted properties and is separate from the designer's
    // Dirty property, which is about the design. A refused edit must not set it.
    ComPtr<IPersistStreamInit> persist = designer.As<IPersistStreamInit>();
    EXPECT_EQ(persist->IsDirty(), S_FALSE);

    site->log.clear();
    site->refused = -1;
    EXPECT_EQ(designer->put_ShowToolbar(VARIANT_FALSE), S_OK);
    // The full order for one accepted change: ask, store, report the property, then the view and
    // the data. The site is asked while the old value is still in place, which is why a refusal
    // needs no rollback.
    EXPECT_EQ(site->log, (std::vector<std::string>{"request 38", "changed 38", "view", "data"}));
    EXPECT_EQ(persist->IsDirty(), S_OK);

    // An unchanged value tells the site nothing; OnlyLayout has a data change only.
    site->log.clear();
    // Even the request is left out when the value stays the same, so a host is not asked about an
    // edit that would do nothing.
    EXPECT_EQ(designer->put_ShowToolbar(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(site->log.empty());
    designer->put_OnlyLayout(VARIANT_TRUE);
    EXPECT_EQ(site->log, (std::vector<std::string>{"request 32", "changed 32", "data"}));

    // Frozen events: no request edit and no changed notification.
    site->log.clear();
    // While events are frozen the site is not asked, so the refusal set up on the next line has no
    // effect and the value becomes 3. View and data notifications still go out.
    control->FreezeEvents(TRUE);
    site->refused = KXDesignerDispId::ViewStyle;
    EXPECT_EQ(designer->put_ViewStyle(3), S_OK);
    EXPECT_EQ(site->log, (std::vector<std::string>{"view", "data"}));
    control->FreezeEvents(FALSE);
    // With events live again the same refusal works: 7 is turned down and the value stays at the 3
    // that was stored while frozen.
    EXPECT_EQ(designer->put_ViewStyle(7), S_FALSE);
    LONG style = 0;
    designer->get_ViewStyle(&style);
    EXPECT_EQ(style, 3);

    // ViewMode: request edit before the switch, the rest after it.
    site->log.clear();
    site->refused = -1;
    EXPECT_EQ(designer->put_ViewMode(2), S_OK);
    EXPECT_EQ(site->log, (std::vector<std::string>{"request 44", "changed 44", "view", "data"}));
    // The fixture's designer outlives this local site, so the site is detached before the test
    // gives it up.
    control->SetClientSite(nullptr);
}

TEST_F(DesignerTest, EventsReachEverySinkInAdviseOrder)
{
    // Declared before the sinks, because they hold a pointer to it.
    std::vector<std::string> log;
    ComPtr<EventSink> first(new EventSink("A", &log));
    ComPtr<EventSink> second(new EventSink("B", &log));
    DWORD cookieA = 0, cookieB = 0;
    ASSERT_EQ(AtlAdvise(designer.Get(), first.Get(), DIID__IKXDesignerEvents, &cookieA), S_OK);
    ASSERT_EQ(AtlAdvise(designer.Get(), second.Get(), DIID__IKXDesignerEvents, &cookieB), S_OK);
    ComPtr<IConnectionPointContainer> container = designer.As<IConnectionPointContainer>();
    ComPtr<IConnectionPoint> point;
    // The container has to refuse an interface it offers no events for, instead of handing out its
    // one event source.
    EXPECT_EQ(container->FindConnectionPoint(IID_IUnknown, point.GetAddressOf()), CONNECT_E_NOCONNECTION);

    // A view switch refreshes the command state: InspectorChange.
    designer->put_ViewMode(2);
    EXPECT_EQ(log, (std::vector<std::string>{"A:4", "B:4"}));

    // An undo push: DataChange, InspectorChange, and only then Dirty.
    Impl(designer.Get())->LoadDesign(nullptr);
    log.clear();
    // The smallest undo record that can be pushed. It changes nothing when undone or redone, so
    // what the test sees comes from the push alone.
    struct Record final : KXUndoRedo::CMemento {
        int32_t GetWeight() const override { return KXUndoRedo::kFixedMementoWeight; }
        void Undo(IDesignHost*) override {}
        void Redo(IDesignHost*) override {}
    };
    Impl(designer.Get())->GetController()->GetUndoManager()->Push(std::make_unique<Record>());
    // One event reaches all sinks before the next event starts, hence A:5, B:5, A:4, B:4 and not
    // A:5, A:4, B:5, B:4. Both arrive during the push, without a message loop.
    EXPECT_EQ(log, (std::vector<std::string>{"A:5", "B:5", "A:4", "B:4"}));
    VARIANT_BOOL dirty = VARIANT_FALSE;
    designer->get_Dirty(&dirty);
    EXPECT_EQ(dirty, VARIANT_TRUE);

    log.clear();
    // Removing the first sink must leave the second one's connection and its cookie valid.
    ASSERT_EQ(AtlUnadvise(designer.Get(), DIID__IKXDesignerEvents, cookieA), S_OK);
    designer->put_ViewMode(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B:4"}));
    AtlUnadvise(designer.Get(), DIID__IKXDesignerEvents, cookieB);
    log.clear();
    // With no sink left a view switch still has to work; it just reports to nobody.
    designer->put_ViewMode(2);
    EXPECT_TRUE(log.empty());
}

// Non-default values of the eleven persisted properties.
void SetPersistedValues(IKXDesigner* d)
{
    // Ten properties are written here. The eleventh, Options, follows from them, since switches
    // such as ShowExplorer and ShowToolbar are bits inside it. Each value differs from its initial
    // one, so a property skipped by save or load shows up as a mismatch.
    d->put_ShowExplorer(VARIANT_FALSE);
    d->put_ShowInspector(VARIANT_FALSE);
    d->put_OnlyLayout(VARIANT_TRUE);
    d->put_AsNativeUI(VARIANT_FALSE);
    d->put_Published(0x2F);
    d->put_WindowLayout(2);
    d->put_ShowToolbar(VARIANT_FALSE);
    d->put_EnableQuickEdit(VARIANT_FALSE);
    d->put_ViewMode(2);
    // The style is a mask of the allowed view modes: 3 is 1 + 2, so the page view chosen on the
    // line before stays allowed.
    d->put_ViewStyle(3);
}

std::vector<int64_t> PersistedValues(IKXDesigner* d)
{
    // The values are returned in the fixed order of the list below, so two designers can be
    // compared as a whole. After SetPersistedValues the result is 0, 0, -1, 0, the options, 47, 2,
    // 0, 0, 2, 3.
    std::vector<int64_t> values;
    for (DISPID id : {KXDesignerDispId::ShowExplorer, KXDesignerDispId::ShowInspector, KXDesignerDispId::OnlyLayout,
                      KXDesignerDispId::AsNativeUI, KXDesignerDispId::Options, KXDesignerDispId::Published,
                      KXDesignerDispId::WindowLayout, KXDesignerDispId::ShowToolbar, KXDesignerDispId::EnableQuickEdit,
                      KXDesignerDispId::ViewMode, KXDesignerDispId::ViewStyle}) {
        CComVariant value;
        d->Invoke(id, DISPATCH_PROPERTYGET, nullptr, &value);
        // Brings all three types into one signed 64-bit form: booleans stay 0 or -1, and unsigned
        // values are widened without a sign, so a full mask of 0xFFFFFFFF does not turn into -1.
        values.push_back(value.vt == VT_BOOL ? value.boolVal : value.vt == VT_UI4 ? int64_t(value.ulVal) : value.lVal);
    }
    return values;
}

TEST_F(DesignerTest, PersistedPropertiesRoundTripThroughABag)
{
    SetPersistedValues(designer.Get());
    ComPtr<KXPlatform::CPropertyBag> bag(new KXPlatform::CPropertyBag());
    ComPtr<IPersistPropertyBag> persist = designer.As<IPersistPropertyBag>();
    ASSERT_EQ(persist->Save(bag.Get(), TRUE, TRUE), S_OK);
    // The count catches a property saved in addition to the expected ones; the names below it are
    // a sample.
    EXPECT_EQ(bag->Count(), 11u);
    for (const char16_t* name : {u"ShowExplorer", u"Options", u"ViewStyle", u"EnableQuickEdit"})
        EXPECT_TRUE(bag->Contains(QString::fromUtf16(name)));
    CComVariant options;
    bag->Read(u"Options", &options, nullptr);
    // Options has to be stored as unsigned, because the mask can use its top bit.
    EXPECT_EQ(options.vt, VT_UI4);

    ComPtr<IKXDesigner> other = CreateDesigner();
    ASSERT_EQ(other.As<IPersistPropertyBag>()->Load(bag.Get(), nullptr), S_OK);
    EXPECT_EQ(PersistedValues(other.Get()), PersistedValues(designer.Get()));

    // A value of the wrong type fails the load and changes nothing.
    CComVariant text(QStringLiteral("not a number"));
    // Replaces one entry and leaves the other ten valid and different from their initial values. A
    // load that stored each property as it read it would therefore change the third designer
    // before failing.
    bag->Write(u"WindowLayout", &text);
    ComPtr<IKXDesigner> third = CreateDesigner();
    const auto before = PersistedValues(third.Get());
    EXPECT_EQ(third.As<IPersistPropertyBag>()->Load(bag.Get(), nullptr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(PersistedValues(third.Get()), before);
}

TEST_F(DesignerTest, PersistedPropertiesRoundTripThroughAStream)
{
    SetPersistedValues(designer.Get());
    ComPtr<KXPlatform::CMemoryStream> stream(new KXPlatform::CMemoryStream());
    ComPtr<IPersistStreamInit> persist = designer.As<IPersistStreamInit>();
    ASSERT_EQ(persist->Save(stream.Get(), TRUE), S_OK);
    // The TRUE passed to Save asks it to clear the dirty state, which the property writes above
    // had set.
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    ULARGE_INTEGER size{};
    persist->GetSizeMax(&size);
    // The announced size is exact, not just an upper limit, so a property added to the stream has
    // to be added to the size as well.
    EXPECT_EQ(qsizetype(size.QuadPart), stream->Data().size());

    ComPtr<IKXDesigner> other = CreateDesigner();
    // A new stream over the same bytes starts reading at the beginning, whereas the one just
    // written stands at its end.
    ComPtr<KXPlatform::CMemoryStream> input(new KXPlatform::CMemoryStream(stream->Data()));
    ASSERT_EQ(other.As<IPersistStreamInit>()->Load(input.Get()), S_OK);
    EXPECT_EQ(PersistedValues(other.Get()), PersistedValues(designer.Get()));

    // A truncated stream fails and leaves every value as it was.
    ComPtr<IKXDesigner> third = CreateDesigner();
    const auto before = PersistedValues(third.Get());
    // Twenty bytes are too few for the whole record, so the load runs out of data. Values read
    // before that point must be dropped and not applied.
    ComPtr<KXPlatform::CMemoryStream> cut(new KXPlatform::CMemoryStream(stream->Data().left(20)));
    EXPECT_EQ(third.As<IPersistStreamInit>()->Load(cut.Get()), E_FAIL);
    EXPECT_EQ(PersistedValues(third.Get()), before);
}

TEST_F(DesignerTest, ActivatesIntoAHostWidget)
{
    ComPtr<IKXControl> control = designer.As<IKXControl>();
    // There is nothing to put the window into, and the control has to stay inactive so that the
    // real activation below still works.
    EXPECT_EQ(control->Activate(nullptr), E_INVALIDARG);
    // Persisted page view with only normal view allowed starts in normal view.
    designer->put_ViewMode(2);
    // The style now allows mode 1 alone while the mode is still 2. Activation settles the
    // conflict, as the mode check further down shows.
    designer->put_ViewStyle(1);
    QWidget host;
    host.resize(400, 300);
    ASSERT_EQ(control->Activate(&host), S_OK);
    QWidget* window = nullptr;
    ASSERT_EQ(control->GetWindow(&window), S_OK);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &host);
    // The window fills the host from the start, without waiting for a resize of the host.
    EXPECT_EQ(window->size(), host.size());
    CKXDesigner* impl = Impl(designer.Get());
    // No report was put, so the designer made an engine report of its own on activation and loaded
    // a design from it.
    EXPECT_NE(impl->GetEngineReport(), nullptr);
    ASSERT_NE(impl->GetReport(), nullptr);
    LONG mode = 0;
    designer->get_ViewMode(&mode);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(impl->SelectedTab(), 0);
    EXPECT_EQ(impl->Tabs().size(), 4u);

    // Navigation keys are taken by the control; others are left to the host.
    EXPECT_EQ(control->TranslateAccelerator(Qt::Key_PageDown), S_OK);
    EXPECT_EQ(control->TranslateAccelerator(Qt::Key_Left), S_OK);
    EXPECT_EQ(control->TranslateAccelerator(Qt::Key_A), S_FALSE);

    ASSERT_EQ(control->Deactivate(), S_OK);
    // After deactivation the call fails and also clears the pointer, so a caller is not left with
    // the address of a window that is gone.
    EXPECT_EQ(control->GetWindow(&window), E_FAIL);
    EXPECT_EQ(window, nullptr);
    // The window is destroyed and not just hidden; otherwise the host would still list it as a
    // child.
    EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty());
}

TEST_F(DesignerTest, ReportPutBeforeActivationLoadsAtCreation)
{
    auto engine = NewReport();
    {
        // A temporary designer writes two parameters into the engine report. It is gone by the end
        // of the block, so the design has to come from the engine report alone.
        CKXDesigner writer;
        // Needed before GetReport, which returns null on a designer that has loaded nothing.
        writer.LoadDesign(nullptr);
        writer.GetReport()->AddParameter();
        writer.GetReport()->AddParameter();
        writer.SaveDesignTo(engine.Get());
    }
    ASSERT_EQ(designer->put_Report(engine.Get()), S_OK);
    CKXDesigner* impl = Impl(designer.Get());
    // Putting a report into an inactive control just holds it. The design is read when the window
    // is created, so it must not be expected before Activate.
    EXPECT_EQ(impl->GetReport(), nullptr);
    ComPtr<IUnknown> held;
    designer->get_Report(held.GetAddressOf());
    ComPtr<IUnknown> given;
    // COM guarantees one IUnknown pointer per object, so identity is compared through it. Pointers
    // to two other interfaces of the same object may differ.
    engine->QueryInterface(IID_IUnknown, given.ReleaseAndGetVoidAddress());
    EXPECT_EQ(held.Get(), given.Get());

    QWidget host;
    designer.As<IKXControl>()->Activate(&host);
    ASSERT_NE(impl->GetReport(), nullptr);
    // These are the default names the writer's AddParameter gave out, numbered from 1.
    EXPECT_EQ(ParameterNames(impl->GetReport()),
              (std::vector<QString>{QStringLiteral("Parameter1"), QStringLiteral("Parameter2")}));
    VARIANT_BOOL blank = VARIANT_TRUE;
    designer->get_IsBlank(&blank);
    EXPECT_EQ(blank, VARIANT_FALSE);
}

TEST_F(DesignerTest, PostWritesTheDesignIntoTheEngineReport)
{
    auto engine = NewReport();
    designer->put_Report(engine.Get());
    QWidget host;
    designer.As<IKXControl>()->Activate(&host);
    CKXDesigner* impl = Impl(designer.Get());
    impl->GetReport()->AddParameter();
    // Renamed from the default Parameter2, so the comparison with the second designer covers an
    // edited name as well as a generated one.
    impl->GetReport()->AddParameter()->SetName(QStringLiteral("Region"));
    VARIANT_BOOL dirty = VARIANT_FALSE;
    designer->get_Dirty(&dirty);
    ASSERT_EQ(dirty, VARIANT_TRUE);
    EXPECT_TRUE(ParametersOf(engine.Get()).empty()); // nothing is written while editing
    // Writes the design and clears Dirty. The engine report is what a second designer reads, so
    // edits are invisible to others until this call.
    ASSERT_EQ(designer->Post(), S_OK);
    designer->get_Dirty(&dirty);
    EXPECT_EQ(dirty, VARIANT_FALSE);

    // A new designer loading the engine report sees the same design.
    ComPtr<IKXDesigner> second = CreateDesigner();
    second->put_Report(engine.Get());
    QWidget otherHost;
    second.As<IKXControl>()->Activate(&otherHost);
    EXPECT_EQ(ParameterNames(Impl(second.Get())->GetReport()), ParameterNames(impl->GetReport()));

    // Post with Dirty clear writes nothing.
    impl->GetReport()->AddParameter();
    // The design now has three parameters and the report two. With the flag taken back by hand,
    // Post sees nothing to save and the report stays at two, so Dirty alone decides whether edits
    // are written.
    designer->put_Dirty(VARIANT_FALSE);
    designer->Post();
    EXPECT_EQ(ParametersOf(engine.Get()).size(), 2u);
}

TEST_F(DesignerTest, ReloadClearsTheUndoHistoryAndDropsUnpostedEdits)
{
    auto engine = NewReport();
    designer->put_Report(engine.Get());
    QWidget host;
    designer.As<IKXControl>()->Activate(&host);
    CKXDesigner* impl = Impl(designer.Get());
    struct Record final : KXUndoRedo::CMemento {
        int32_t GetWeight() const override { return KXUndoRedo::kFixedMementoWeight; }
        void Undo(IDesignHost*) override {}
        void Redo(IDesignHost*) override {}
    };
    auto* undo = impl->GetController()->GetUndoManager();
    undo->Push(std::make_unique<Record>());
    impl->GetReport()->AddParameter();
    // Still 1 after the parameter was added: AddParameter changes the model without recording an
    // undo step, so the history holds just the record pushed above.
    ASSERT_EQ(undo->GetCount(), 1);
    impl->SetPreviewStale(false);
    ASSERT_EQ(designer->Reload(), S_OK);
    // The same undo manager is asked before and after, so Reload empties it and does not replace
    // it. It has to be emptied because its records describe a design that no longer exists.
    EXPECT_EQ(undo->GetCount(), 0);
    // The engine report never received the parameter, so reading the design again loses it.
    // Callers wanting to keep edits must Post first.
    EXPECT_TRUE(ParameterNames(impl->GetReport()).empty());
    VARIANT_BOOL dirty = VARIANT_TRUE;
    designer->get_Dirty(&dirty);
    EXPECT_EQ(dirty, VARIANT_FALSE);
    EXPECT_TRUE(impl->IsPreviewStale());
}

// Enabled once parameters select themselves (their Select is still the base one).
TEST_F(DesignerTest, RebuildDesignReselectsByPath)
{
    CKXDesigner* impl = Impl(designer.Get());
    impl->LoadDesign(nullptr);
    CDSReport* report = impl->GetReport();
    for (int i = 0; i < 4; ++i)
        report->AddParameter();
    CSelectionSet* selection = impl->GetController()->GetSelectionSet();
    // The second argument decides between replacing the selection (false) and adding to it (true).
    // The objects are picked as fourth, first, third, an order that differs from the model's, so a
    // rebuild that reselected in model order would be noticed.
    selection->SelectParameter(report->Parameters()[3].get(), false);
    selection->SelectParameter(report->Parameters()[0].get(), true);
    selection->SelectParameter(report->Parameters()[2].get(), true);
    // Cleared so that the last check can tell whether the rebuild itself marks the design as
    // changed.
    impl->SetDirty(false);
    // Rebuilding replaces the objects of the design, so pointers taken before it, including
    // report, must not be used afterwards. The names below are read through the selection, which
    // by then holds the new objects.
    impl->RebuildDesign();
    std::vector<QString> names;
    for (CDSObject* object : selection->Objects())
        names.push_back(object->GetName());
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Parameter4"), QStringLiteral("Parameter1"),
                                           QStringLiteral("Parameter3")}));
    EXPECT_EQ(selection->GetSelectionKind(), kxdssParameter);
    EXPECT_FALSE(impl->IsDesignDirty());
}

// A sub-report stand-in found at the cross-tab path of each design, holding
// the one engine report that the parent level's engine objects would refer to.
class FakeSubReport final : public CDSObject, public ISubReportDesign {
public:
    // The engine pointer refers to the fixture's ComPtr and not to a copy. Every rebuilt level
    // gets a new fake, and all of them have to see the same engine report, even one created later
    // by another fake.
    FakeSubReport(CDSReport* report, ComPtr<KXEngine::IEngineReport>* engine)
        : CDSObject(report, report->GetDesigner()), m_engine(engine)
    {
    }
    void GetObjectPath(ObjectPath& path) const override { path = MakePath(PathKind::CrossTab); }
    KXEngine::IEngineReport* GetSubReportEngineReport() const override { return m_engine->Get(); }
    void OpenForDesign() override
    {
        // Created at the first opening and reused afterwards, which is how edits made in the
        // sub-report are still there when it is opened again.
        if (!*m_engine)
            KXEngine::CreateEngineReport(m_engine->ReleaseAndGetAddressOf());
        GetDesigner()->EnterSubReportDesign(this);
    }

private:
    ComPtr<KXEngine::IEngineReport>* m_engine;
};

class SubReportTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        // Set before the finder is registered, because the finder is a static function and gets at
        // the fixture through this pointer.
        s_fixture = this;
        RegisterPathKind(PathKind::CrossTab, &FindFake, nullptr);
        host = NewReport();
        // Put before activation, so the design is loaded from this report and the tests can later
        // check what reached it.
        designer->put_Report(host.Get());
        designer.As<IKXControl>()->Activate(&widget);
        impl = Impl(designer.Get());
    }
    void TearDown() override
    {
        // The order matters here: the control lets go of its window while the host widget exists,
        // the global registration is removed so it can't reach a finished fixture, and the fakes
        // go before the designer they point into.
        designer.As<IKXControl>()->Deactivate();
        RegisterPathKind(PathKind::CrossTab, nullptr, nullptr);
        // The fakes reach their designer's controller when they go.
        fakes.clear();
        designer.Reset();
        s_fixture = nullptr;
    }
    static CDSObject* FindFake(CDSReport& report, const ObjectPath&)
    {
        // Each design gets its own fake, keyed by the report's address and made on first request.
        // After a rebuild the new report finds a new fake, while the old one stays in the map
        // until TearDown.
        auto& fake = s_fixture->fakes[&report];
        if (!fake)
            fake = std::make_unique<FakeSubReport>(&report, &s_fixture->subEngine);
        return fake.get();
    }
    FakeSubReport* CurrentFake() { return static_cast<FakeSubReport*>(FindFake(*impl->GetReport(), {})); }
    void OpenSubReport()
    {
        // The request is posted and not carried out at once, so the designer enters the sub-report
        // during ProcessPostedMessages. A failed ASSERT leaves just this helper, so tests check
        // the depth themselves.
        ASSERT_TRUE(impl->PostDesignSubReport(CurrentFake()));
        KXPlatform::ProcessPostedMessages();
    }

    static SubReportTest* s_fixture;
    QWidget widget;
    ComPtr<KXEngine::IEngineReport> host;
    ComPtr<KXEngine::IEngineReport> subEngine;
    std::map<CDSReport*, std::unique_ptr<FakeSubReport>> fakes;
    CKXDesigner* impl = nullptr;
};
SubReportTest* SubReportTest::s_fixture = nullptr;

TEST_F(SubReportTest, EnterAndLeaveKeepTheEditsOfEveryLevel)
{
    impl->GetReport()->AddParameter()->SetName(QStringLiteral("MainLevel"));
    OpenSubReport();
    ASSERT_EQ(impl->SubReportDepth(), 1u);
    ASSERT_NE(impl->GetRootCopy(), nullptr);
    ASSERT_TRUE(subEngine);
    // While a sub-report is open, the current engine report is the sub-report's and no longer the
    // host's.
    EXPECT_EQ(impl->GetCurrentEngineReport(), subEngine.Get());
    EXPECT_TRUE(ParameterNames(impl->GetReport()).empty());
    // Entering saves the level being left. It goes into the designer's root copy, which keeps the
    // edit across the switch without touching the host's report.
    EXPECT_EQ(ParametersOf(impl->GetRootCopy()), (std::vector<QString>{QStringLiteral("MainLevel")}));

    impl->GetReport()->AddParameter()->SetName(QStringLiteral("InSub"));
    // Changed inside the sub-report to show that leaving brings back the view the parent level
    // had, mode 1, and does not carry over the current one.
    designer->put_ViewMode(2);
    impl->ExitSubReportDesign();
    EXPECT_EQ(impl->SubReportDepth(), 0u);
    EXPECT_NE(impl->GetRootCopy(), nullptr); // kept until the next reload
    LONG mode = 0;
    designer->get_ViewMode(&mode);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(ParameterNames(impl->GetReport()), (std::vector<QString>{QStringLiteral("MainLevel")}));
    // Leaving wrote the sub-report's edits into its own engine report without a Post.
    EXPECT_EQ(ParametersOf(subEngine.Get()), (std::vector<QString>{QStringLiteral("InSub")}));

    // Entering again from the root copy shows the sub-report's edits.
    OpenSubReport();
    EXPECT_EQ(ParameterNames(impl->GetReport()), (std::vector<QString>{QStringLiteral("InSub")}));
    impl->ExitSubReportDesign();

    // Nothing reached the host's report; Post copies the root copy into it.
    EXPECT_TRUE(ParametersOf(host.Get()).empty());
    // Set by hand because Post does nothing while Dirty is clear, and this check is about where
    // the data goes, not about the flag.
    designer->put_Dirty(VARIANT_TRUE);
    designer->Post();
    EXPECT_EQ(ParametersOf(host.Get()), (std::vector<QString>{QStringLiteral("MainLevel")}));
}

// Action 309 and its context-menu item: live only inside a sub-report, and
// leaving it there.
TEST_F(SubReportTest, ExitActionLeavesTheSubReportAndItsMenuItemIsLiveThere)
{
    VARIANT_BOOL enabled = VARIANT_TRUE;
    ASSERT_EQ(designer->IsActionEnabled(kxdaExitSubReportDesign, &enabled), S_OK);
    EXPECT_EQ(enabled, VARIANT_FALSE);
    OpenSubReport();
    ASSERT_EQ(impl->SubReportDepth(), 1u);
    designer->IsActionEnabled(kxdaExitSubReportDesign, &enabled);
    EXPECT_EQ(enabled, VARIANT_TRUE);
    ASSERT_EQ(designer->DoAction(kxdaExitSubReportDesign), S_OK);
    // Unlike entering, leaving through the action takes effect at once, with no message to
    // process.
    EXPECT_EQ(impl->SubReportDepth(), 0u);
    designer->IsActionEnabled(kxdaExitSubReportDesign, &enabled);
    EXPECT_EQ(enabled, VARIANT_FALSE);

    // The menu answers only an enabled command.
    KXTest::ResetScriptableServices();
    KXTest::PopupMenus().QueueAnswer(kxdaExitSubReportDesign);
    impl->GetController()->ShowContextMenu(10, 10);
    ASSERT_NE(KXTest::PopupMenus().Last(), nullptr);
    // The exit command was chosen, but it is disabled at the top level, so the menu returns 0,
    // meaning no choice.
    EXPECT_EQ(KXTest::PopupMenus().Last()->answer, 0u);
    OpenSubReport();
    ASSERT_EQ(impl->SubReportDepth(), 1u);
    KXTest::PopupMenus().QueueAnswer(kxdaExitSubReportDesign);
    impl->GetController()->ShowContextMenu(10, 10);
    EXPECT_EQ(KXTest::PopupMenus().Last()->answer, UINT(kxdaExitSubReportDesign));
    // Showing the menu also carries out the command that was picked, so the depth is already back
    // to 0 when the call returns.
    EXPECT_EQ(impl->SubReportDepth(), 0u);
}

TEST_F(SubReportTest, PostInsideASubReportSavesItsLevelAndStays)
{
    OpenSubReport();
    impl->GetReport()->AddParameter()->SetName(QStringLiteral("Posted"));
    // Dirty clear: nothing is written even with a sub-report open.
    designer->put_Dirty(VARIANT_FALSE);
    designer->Post();
    EXPECT_TRUE(ParametersOf(subEngine.Get()).empty());
    designer->put_Dirty(VARIANT_TRUE);
    designer->Post();
    // Post saves the open level without leaving it, so the user can go on editing the sub-report.
    EXPECT_EQ(impl->SubReportDepth(), 1u);
    EXPECT_EQ(ParametersOf(subEngine.Get()), (std::vector<QString>{QStringLiteral("Posted")}));
    EXPECT_EQ(impl->GetController()->GetUndoManager()->GetCount(), 0);
}

TEST_F(SubReportTest, ReloadDropsTheStackAndTheRootCopy)
{
    impl->GetReport()->AddParameter();
    // Gives the host's report one parameter, which is what Reload is expected to find below.
    designer->Post();
    OpenSubReport();
    impl->GetReport()->AddParameter();
    designer->Reload();
    EXPECT_EQ(impl->SubReportDepth(), 0u);
    EXPECT_EQ(impl->GetRootCopy(), nullptr);
    // Reload goes back to the host's report however deep the designer was, so the one parameter is
    // that of the main level and not the one added inside the sub-report.
    EXPECT_EQ(ParameterNames(impl->GetReport()).size(), 1u);
    // The sub-report's edits are dropped and not saved on the way out, in contrast to
    // ExitSubReportDesign.
    EXPECT_TRUE(ParametersOf(subEngine.Get()).empty());
}

TEST_F(SubReportTest, MessageForAnOlderDesignIsDropped)
{
    // Posted but deliberately not processed, so the message is still waiting when the design is
    // replaced.
    ASSERT_TRUE(impl->PostDesignSubReport(CurrentFake()));
    impl->RebuildDesign(); // the posted object is gone with the old design
    KXPlatform::ProcessPostedMessages();
    EXPECT_EQ(impl->SubReportDepth(), 0u);
    // The message was dropped before anything was entered, so no root copy was made either.
    EXPECT_EQ(impl->GetRootCopy(), nullptr);
}

// The designer's own catalog, as its main inspector built it: Tag for every
// object and Name for the named classes.
TEST(DesignerCatalog, ShowClassAndOneProperty)
{
    ComPtr<IKXDesigner> designer = CreateDesigner();
    KXProperty::CPropertyCatalog* catalog = Impl(designer.Get())->GetPropertyCatalog();
    ASSERT_NE(catalog, nullptr);
    const auto& entries = catalog->Entries();
    // Looks an entry up by the class it is declared for together with its English name. Both are
    // needed: Name occurs for controls and again for parameters. The pointer refers into the
    // catalog, so it sees later changes to the hidden list.
    const auto entryOf = [&](ClassTypeCode key, const char16_t* name) -> const KXProperty::CPropertyEntry* {
        for (const auto& entry : entries)
            if (entry.classKey == key && QString::fromUtf16(entry.property->GetEnglishName()) == QString::fromUtf16(name))
                return &entry;
        return nullptr;
    };
    const auto* tag = entryOf(TypeCode::Object, u"Tag");
    const auto* controlName = entryOf(TypeCode::Control, u"Name");
    const auto* parameterName = entryOf(TypeCode::Parameter, u"Name");
    ASSERT_TRUE(tag && controlName && parameterName);

    CComBSTR fieldBox(u"FieldBox"), name(u"Name"), lower(u"name"), unknown(u"NoSuchClass"), report(u"Report"),
        tagKey(u"Tag"), textBox(u"TextBox");
    EXPECT_EQ(designer->ShowClassProperty(unknown, VARIANT_FALSE), E_FAIL);
    // TextBox does have a type code, used further down, yet it is refused as a class name here
    // just like an unknown one.
    EXPECT_EQ(designer->ShowClassProperty(textBox, VARIANT_FALSE), E_FAIL);
    // Property names are matched with their case, so "name" does not find Name.
    EXPECT_EQ(designer->ShowOneProperty(fieldBox, lower, VARIANT_FALSE), E_FAIL);
    // The class is known but has no Name entry in this catalog, and that is a failure too, not a
    // silent success.
    EXPECT_EQ(designer->ShowOneProperty(report, name, VARIANT_FALSE), E_FAIL);
    ASSERT_EQ(designer->ShowOneProperty(fieldBox, name, VARIANT_FALSE), S_OK);
    // The Name entry is shared by all controls, so it is not switched off as such. The class code
    // goes on the entry's hidden list, and other controls keep the property.
    EXPECT_EQ(controlName->hiddenCodes, (std::vector<ClassTypeCode>{TypeCode::FieldBox}));
    EXPECT_TRUE(tag->hiddenCodes.empty());

    ASSERT_EQ(designer->ShowClassProperty(fieldBox, VARIANT_FALSE), S_OK);
    // Hiding a whole class marks every entry that applies to it: Tag, declared for all objects,
    // and Name, declared for controls. The parameters' Name does not apply to a field box and
    // stays untouched.
    EXPECT_EQ(tag->hiddenCodes, (std::vector<ClassTypeCode>{TypeCode::FieldBox}));
    EXPECT_EQ(controlName->hiddenCodes.size(), 1u); // not appended twice
    EXPECT_TRUE(parameterName->hiddenCodes.empty());
    EXPECT_FALSE(tag->IsShownFor(TypeCode::FieldBox));
    EXPECT_FALSE(tag->IsShownFor(TypeCode::TextBox)); // a hidden class derived from the selection's
    EXPECT_TRUE(tag->IsShownFor(TypeCode::StaticBox));
    // Showing the class again takes its code off both lists, including the one that
    // ShowOneProperty had added first.
    ASSERT_EQ(designer->ShowClassProperty(fieldBox, VARIANT_TRUE), S_OK);
    EXPECT_TRUE(tag->hiddenCodes.empty());
    EXPECT_TRUE(controlName->hiddenCodes.empty());
    ASSERT_EQ(designer->ShowOneProperty(report, tagKey, VARIANT_FALSE), S_OK);
    EXPECT_EQ(tag->hiddenCodes, (std::vector<ClassTypeCode>{TypeCode::Report}));
}

TEST_F(DesignerTest, DoActionInPreviewViewsDoesNothing)
{
    CKXDesigner* impl = Impl(designer.Get());
    impl->LoadDesign(nullptr);
    struct Record final : KXUndoRedo::CMemento {
        int32_t GetWeight() const override { return KXUndoRedo::kFixedMementoWeight; }
        void Undo(IDesignHost*) override {}
        void Redo(IDesignHost*) override {}
    };
    auto* undo = impl->GetController()->GetUndoManager();
    undo->Push(std::make_unique<Record>());
    for (LONG mode : {4, 8}) {
        impl->SetViewMode(mode);
        // The call reports success although nothing was undone, so the HRESULT can't tell a caller
        // whether the action ran. The undo history shows it.
        EXPECT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
        EXPECT_TRUE(undo->CanUndo()) << mode;
    }
    impl->SetViewMode(1);
    VARIANT_BOOL enabled = VARIANT_FALSE;
    designer->IsActionEnabled(kxdaEditUndo, &enabled);
    // Back in normal view the undo is tried when the designer reports it as enabled; otherwise
    // this last part is skipped.
    if (enabled != VARIANT_FALSE) {
        designer->DoAction(kxdaEditUndo);
        EXPECT_FALSE(undo->CanUndo());
    }
}

} // namespace

namespace {

// Invokes a member of the designer with its arguments in natural order.
HRESULT InvokeMember(IKXDesigner* designer, DISPID id, WORD flags, std::vector<CComVariant> args, VARIANT* result)
{
    // IDispatch takes its arguments last first: for SetOptionValue(bit, on), element 0 is on and
    // element 1 is bit. The copies are shallow, so strings still belong to args, which lives until
    // the call has returned.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{};
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = UINT(reversed.size());
    // A call without arguments passes null instead of an empty structure. Property puts go through
    // here as well, with their value as a plain argument and no named one.
    return designer->Invoke(id, flags, params.cArgs ? &params : nullptr, result);
}

CComVariant Text(const char16_t* text) { return CComVariant(text); }
CComVariant Flag(bool on) { return CComVariant(on); }

} // namespace

TEST_F(DesignerTest, InvokeReachesEveryMember)
{
    namespace D = KXDesignerDispId;
    // The temporary pointer is gone at the end of this line, so the Report, Post and Reload cases
    // depend on the reference the designer holds itself.
    ASSERT_EQ(designer->put_Report(NewReport().Get()), S_OK);
    // The expected result code comes last and has a default, so rows that should succeed leave it
    // out.
    struct Case {
        DISPID id;
        WORD flags;
        std::vector<CComVariant> args;
        VARTYPE result; // VT_EMPTY: none
        HRESULT hr = S_OK;
    };
    // The catalog of this designer may lack the property: the member's own answer.
    CComBSTR fieldBox(u"FieldBox"), text(u"Text");
    // The direct call is made first and its answer becomes the expected result of the same call
    // through Invoke, which may be a failure.
    const HRESULT showOne = designer->ShowOneProperty(fieldBox, text, VARIANT_TRUE);
    const WORD get = DISPATCH_PROPERTYGET, put = DISPATCH_PROPERTYPUT, call = DISPATCH_METHOD;
    // The rows run in order on one designer, so some undo the one before: an insertion is prepared
    // and then cancelled, and DisableAll is followed by EnableAll so later rows and checks start
    // with all bits set. No design is loaded before the first row and the control is not
    // activated.
    const std::vector<Case> cases = {
        {D::Report, get, {}, VT_UNKNOWN},
        {D::Dirty, put, {Flag(false)}, VT_EMPTY},
        {D::Dirty, get, {}, VT_BOOL},
        {D::DesignGridColor, get, {}, VT_UI4},
        {D::DesignGridColor, put, {CComVariant(ULONG(0x808080))}, VT_EMPTY},
        {D::DesignEdgeColor, get, {}, VT_UI4},
        {D::DesignEdgeColor, put, {CComVariant(ULONG(0x404040))}, VT_EMPTY},
        {D::AsFormUI, get, {}, VT_BOOL},
        {D::AsFormUI, put, {Flag(false)}, VT_EMPTY},
        {D::ViewFloatSection, get, {}, VT_BOOL},
        {D::ViewFloatSection, put, {Flag(false)}, VT_EMPTY},
        {D::DefaultAction, put, {Flag(true)}, VT_EMPTY},
        {D::IsBlank, get, {}, VT_BOOL},
        {D::IsInsertingControl, get, {}, VT_BOOL},
        {D::ShowToolbar, get, {}, VT_BOOL},
        {D::ShowToolbar, put, {Flag(true)}, VT_EMPTY},
        {D::ShowExplorer, get, {}, VT_BOOL},
        {D::ShowExplorer, put, {Flag(true)}, VT_EMPTY},
        {D::ShowInspector, get, {}, VT_BOOL},
        {D::ShowInspector, put, {Flag(true)}, VT_EMPTY},
        {D::OnlyLayout, get, {}, VT_BOOL},
        {D::OnlyLayout, put, {Flag(false)}, VT_EMPTY},
        {D::EnableQuickEdit, get, {}, VT_BOOL},
        {D::EnableQuickEdit, put, {Flag(true)}, VT_EMPTY},
        {D::AsNativeUI, get, {}, VT_BOOL},
        {D::AsNativeUI, put, {Flag(true)}, VT_EMPTY},
        {D::Options, get, {}, VT_UI4},
        {D::Published, get, {}, VT_UI4},
        {D::WindowLayout, get, {}, VT_I4},
        {D::ViewMode, get, {}, VT_I4},
        {D::ViewStyle, get, {}, VT_I4},
        {D::Post, call, {}, VT_EMPTY},
        {D::Reload, call, {}, VT_EMPTY},
        {D::PrepareInsertControl, call, {CComVariant(SHORT(1))}, VT_EMPTY},
        {D::IsInsertControlEnabled, call, {}, VT_BOOL},
        {D::CancelInsertControl, call, {}, VT_EMPTY},
        {D::DoAction, call, {CComVariant(LONG(kxdaEditSelectAll))}, VT_EMPTY},
        {D::IsActionEnabled, call, {CComVariant(LONG(kxdaEditSelectAll))}, VT_BOOL},
        {D::UpdateLanguage, call, {}, VT_EMPTY},
        {D::GetOptionValue, call, {CComVariant(ULONG(kxdoShowRuler))}, VT_BOOL},
        {D::SetOptionValue, call, {CComVariant(ULONG(kxdoShowRuler)), Flag(true)}, VT_EMPTY},
        {D::EnableAllOptions, call, {}, VT_EMPTY},
        {D::DisableAllOptions, call, {}, VT_EMPTY},
        {D::EnableAllOptions, call, {}, VT_EMPTY},
        {D::GetPublishedValue, call, {CComVariant(ULONG(kxpcLayout))}, VT_BOOL},
        {D::SetPublishedValue, call, {CComVariant(ULONG(kxpcLayout)), Flag(true)}, VT_EMPTY},
        {D::EnableAllPublished, call, {}, VT_EMPTY},
        {D::DisableAllPublished, call, {}, VT_EMPTY},
        {D::EnableAllPublished, call, {}, VT_EMPTY},
        {D::ShowClassProperty, call, {Text(u"FieldBox"), Flag(true)}, VT_EMPTY},
        {D::ShowOneProperty, call, {Text(u"FieldBox"), Text(u"Text"), Flag(true)}, VT_EMPTY, showOne},
        {D::GetObjectFontName, call, {}, VT_BSTR},
        {D::SetObjectFontName, call, {Text(u"DejaVu Sans")}, VT_EMPTY},
        {D::GetObjectFontPoint, call, {}, VT_R4},
        {D::SetObjectFontPoint, call, {CComVariant(12.0f)}, VT_EMPTY},
        {D::GetObjectFontBold, call, {}, VT_BOOL},
        {D::GetObjectFontItalic, call, {}, VT_BOOL},
        {D::GetObjectFontUnderline, call, {}, VT_BOOL},
        {D::GetObjectFontStrikethrough, call, {}, VT_BOOL},
        {D::IsSetObjectFontEnabled, call, {}, VT_BOOL},
        {D::SetObjectForeColor, call, {CComVariant(ULONG(0xFF))}, VT_EMPTY},
        {D::SetObjectBackColor, call, {CComVariant(ULONG(0xFF00))}, VT_EMPTY},
        {D::IsSetObjectForeColorEnabled, call, {}, VT_BOOL},
        {D::IsSetObjectBackColorEnabled, call, {}, VT_BOOL},
        {D::GetObjectTextAlign, call, {}, VT_I4},
        {D::GetObjectTextOrientation, call, {}, VT_I4},
        {D::GetObjectCount, call, {}, VT_I4},
        {D::GetObjectType, call, {}, VT_I4},
        {D::GetObjectName, call, {CComVariant(LONG(0))}, VT_EMPTY, E_INVALIDARG}, // nothing selected
    };
    // A set, because reading and writing a property share a DISPID and should count once.
    std::set<DISPID> reached;
    for (const Case& c : cases) {
        CComVariant value;
        EXPECT_EQ(InvokeMember(designer.Get(), c.id, c.flags, c.args, &value), c.hr) << std::hex << c.id;
        // A failed call must leave the result empty too, as the GetObjectName row expects VT_EMPTY
        // together with E_INVALIDARG.
        EXPECT_EQ(value.vt, c.result) << std::hex << c.id;
        reached.insert(c.id);
    }
    // Every DISPID of the interface is reached.
    EXPECT_EQ(reached.size(), 56u);

    // The values are the interface's own.
    CComVariant value;
    // Written through Invoke and read back directly. This also proves the argument order, since
    // swapped arguments would not clear the ruler bit.
    ASSERT_EQ(InvokeMember(designer.Get(), D::SetOptionValue, call, {CComVariant(ULONG(kxdoShowRuler)), Flag(false)},
                           nullptr),
              S_OK);
    VARIANT_BOOL on = VARIANT_TRUE;
    designer->GetOptionValue(kxdoShowRuler, &on);
    EXPECT_EQ(on, VARIANT_FALSE);
    // The same value again the other way round, this time read through Invoke.
    ASSERT_EQ(InvokeMember(designer.Get(), D::GetOptionValue, call, {CComVariant(ULONG(kxdoShowRuler))}, &value), S_OK);
    EXPECT_EQ(value.boolVal, VARIANT_FALSE);
    ASSERT_EQ(InvokeMember(designer.Get(), D::SetPublishedValue, call, {CComVariant(ULONG(kxpcLayout)), Flag(false)},
                           nullptr),
              S_OK);
    designer->GetPublishedValue(kxpcLayout, &on);
    EXPECT_EQ(on, VARIANT_FALSE);
    KXSelectionObjectType kind{};
    designer->GetObjectType(&kind);
    ASSERT_EQ(InvokeMember(designer.Get(), D::GetObjectType, call, {}, &value), S_OK);
    // The enumeration travels as a 32-bit integer, so it is compared in that form.
    EXPECT_EQ(value.lVal, LONG(kind));
    // A missing argument is refused, an unknown DISPID is not a member.
    EXPECT_EQ(InvokeMember(designer.Get(), D::SetOptionValue, call, {CComVariant(ULONG(kxdoShowRuler))}, nullptr),
              DISP_E_BADPARAMCOUNT);
    // An unknown member has its own error code, so a script host can tell it from a known member
    // called with too few arguments.
    EXPECT_EQ(InvokeMember(designer.Get(), 0x7F, call, {}, nullptr), DISP_E_MEMBERNOTFOUND);
}
