// The detail grid's cross-tab setting: defaults, engine round trip, the
// links to fields, columns and date parameters and their upkeep.
#include "model/cross_tab.h"
#include "model/field.h"
#include "model/parameter.h"
#include "model/selection_set.h"

#include "editing/undo_manager.h"

#include "kx/designer_enums.h"

#include "detail_grid_fixture.h"

using namespace KXDesign;

namespace {

// Works on a grid whose cross-tab refers to fields, columns and parameters by object and saves
// them by name. Both directions matter in these tests: the link held by the cross-tab and its
// entry in the target's list of referrers.
class CrossTabTest : public DetailGridFixture {
protected:
    void SetUp() override
    {
        DetailGridFixture::SetUp();
        Populate();
    }

    // Fields Region, Month, Amount; columns Region, Amount, Share; parameters From, To.
    void Populate()
    {
        // Region and Amount exist as both field and column, Month as a field alone and Share as a
        // column alone. A setter that searched the wrong collection would therefore accept or
        // refuse the wrong name.
        for (const char* name : {"Region", "Month", "Amount"})
            grid->GetRecordset()->AddField()->SetNameBstr(QString::fromLatin1(name));
        for (const char* name : {"Region", "Amount", "Share"})
            grid->AddColumn(true)->SetNameBstr(QString::fromLatin1(name));
        for (const char* name : {"From", "To"})
            report->AddParameter()->SetNameBstr(QString::fromLatin1(name));
        crossTab = grid->GetCrossTab();
    }

    // These three helpers search the current report on every call, so their results stay right
    // after a reload or undo, as long as report has been refreshed. A deleted field yields null,
    // which the undo tests use.
    CDSObject* Field(const char* name) { return report->FindFieldByName(QString::fromLatin1(name)); }
    CDSObject* Column(const char* name) { return report->FindColumnByName(QString::fromLatin1(name)); }
    CDSObject* Parameter(const char* name) { return report->FindParameterByName(QString::fromLatin1(name)); }
    // Counts entries instead of testing for presence, because a target is registered once per
    // link. A column in four lists must appear four times, or removing one link would drop the
    // others' entry too.
    static int Registrations(CDSObject* target, const CDSCrossTab* referrer)
    {
        int n = 0;
        for (const CObjectAttachee* r : AttacherOf(target)->Referrers())
            n += r == referrer ? 1 : 0;
        return n;
    }
    // Undo of a delete may rebuild the design: the objects are found again.
    void UndoOnce()
    {
        designer->GetController()->GetUndoManager()->Undo();
        report = designer->GetReport();
        grid = dynamic_cast<CDSDetailGrid*>(report->DetailGrid());
        // A fatal assertion leaves this helper but not the calling test. It stands before the line
        // that uses grid, since the cast gives null when the report has no detail grid.
        ASSERT_NE(grid, nullptr);
        crossTab = grid->GetCrossTab();
    }

    // Every list filled, the date links set.
    void LinkAll()
    {
        // The names are spread so that the counts differ: column Amount sits in two lists and has
        // two registrations, field Region and both parameters have one. Share is in two lists as
        // well, so one deletion or rename has to reach both.
        crossTab->SetHCrossFields(QStringLiteral("Region;Month"));
        crossTab->SetVCrossFields(QStringLiteral("Amount"));
        crossTab->SetHPercentColumns(QStringLiteral("Amount"));
        crossTab->SetVPercentColumns(QStringLiteral("Share;Amount"));
        crossTab->SetTotalHPercentColumns(QStringLiteral("Region"));
        crossTab->SetTotalVPercentColumns(QStringLiteral("Share"));
        crossTab->AttachBeginDateParameter(QStringLiteral("From"));
        crossTab->AttachEndDateParameter(QStringLiteral("To"));
    }

    // Returns the grid's own child object, not a copy, so texts written through it change the
    // saved report. LoadsAreLenient relies on that.
    static ComPtr<KXEngine::IEngineObject> EngineCrossTab(KXEngine::IEngineReport* engine)
    {
        ComPtr<KXEngine::IEngineObject> crossTab;
        EngineGrid(engine)->GetChild(u"CrossTab", crossTab.GetAddressOf());
        return crossTab;
    }
    static QString TextOf(KXEngine::IEngineObject* engine, const OLECHAR* name)
    {
        CComBSTR text;
        engine->GetText(name, &text.m_str);
        return text.ToQString();
    }

    // Belongs to the grid and goes with it. After a load or undo it has to be fetched again from
    // the current grid before use.
    CDSCrossTab* crossTab = nullptr;
};

TEST_F(CrossTabTest, DefaultsAndIdentity)
{
    ASSERT_NE(crossTab, nullptr);
    EXPECT_EQ(crossTab->GetOwner(), grid);
    EXPECT_EQ(crossTab->GetPercentFormat(), QStringLiteral("0.##%"));
    EXPECT_FALSE(crossTab->GetHTotalAtFirst());
    EXPECT_TRUE(crossTab->GetHResort());
    EXPECT_TRUE(crossTab->GetHSortAsc());
    EXPECT_TRUE(crossTab->GetVSortAsc());
    EXPECT_TRUE(crossTab->GetGroupAutoSum());
    EXPECT_EQ(crossTab->GetListCols(), 1);
    EXPECT_EQ(crossTab->GetTotalCols(), 0);
    EXPECT_EQ(crossTab->GetSubtotalCols(), 0);
    EXPECT_EQ(crossTab->GetHCrossPeriodType(), kPeriodNone);
    for (const QString& names : {crossTab->GetHCrossFields(), crossTab->GetVCrossFields(),
                                 crossTab->GetHPercentColumns(), crossTab->GetVPercentColumns(),
                                 crossTab->GetTotalHPercentColumns(), crossTab->GetTotalVPercentColumns(),
                                 crossTab->GetBeginDateParameter(), crossTab->GetEndDateParameter()})
        EXPECT_TRUE(names.isEmpty());

    EXPECT_EQ(crossTab->GetTypeId(), 0xC);
    EXPECT_EQ(crossTab->ReferrerKind(), kReferrerCrossTab);
    EXPECT_EQ(crossTab->GetTreeImageIndex(), 4);
    EXPECT_EQ(crossTab->GetDeleteTarget(), nullptr);
    // With no name of its own, the cross-tab shows its type name instead, as the display name
    // check below confirms.
    EXPECT_TRUE(crossTab->GetName().isEmpty());
    EXPECT_EQ(crossTab->GetTypeNameEnglish(), QStringLiteral("CrossTab"));
    EXPECT_EQ(crossTab->GetTypeNameLocal(), QStringLiteral("交叉表"));
    EXPECT_EQ(crossTab->GetDisplayName(), crossTab->GetTypeDisplayName());
    ObjectPath path;
    crossTab->GetObjectPath(path);
    EXPECT_EQ(path.kind, 30);
    // A grid has one cross-tab, so the path needs no position: both indexes stay -1 and the kind
    // alone leads back to the object.
    EXPECT_EQ(path.index, -1);
    EXPECT_EQ(path.ownerIndex, -1);
    EXPECT_EQ(report->FindObjectByPath(path), crossTab);

    // Selecting it makes it the whole selection.
    CSelectionSet* selection = designer->GetController()->GetSelectionSet();
    // The grid is selected first, so a count of one proves that the cross-tab replaced its owner
    // in the selection and did not join it.
    grid->Select(false);
    crossTab->Select(true);
    EXPECT_EQ(selection->GetSelectionKind(), kxdssCrossTab);
    ASSERT_EQ(selection->GetCount(), 1);
    EXPECT_EQ(selection->GetAt(0), crossTab);
    EXPECT_EQ(grid->GetSelectionState(), kNotSelected);

    // Its engine object belongs to a scratch grid switched to cross-tab.
    KXEngine::IEngineObject* engine = crossTab->CreateEngineObject();
    ASSERT_NE(engine, nullptr);
    CComBSTR className;
    engine->get_ClassName(&className.m_str);
    EXPECT_EQ(className.ToQString(), QStringLiteral("CrossTab"));
    VARIANT_BOOL isCrossTab = VARIANT_FALSE;
    // The flag is read from the scratch report, not from the design, whose grid has not been
    // switched to cross-tab in this test. VARIANT_TRUE is -1, so the comparison uses the constant
    // and not 1.
    EngineGrid(designer->GetController()->GetScratchReport())->GetBool(u"IsCrossTab", &isCrossTab);
    EXPECT_EQ(isCrossTab, VARIANT_TRUE);
}

// Saves, loads and saves again. Every flag and number is first moved away from its default, so a
// property lost on the way would come back as the default and fail its check.
TEST_F(CrossTabTest, EngineRoundTripRelinksToTheLoadedObjects)
{
    grid->SetIsCrossTab(true);
    crossTab->SetPercentFormat(QStringLiteral("0.0%"));
    crossTab->SetHTotalAtFirst(true);
    crossTab->SetHResort(false);
    crossTab->SetHSortAsc(false);
    crossTab->SetVSortAsc(false);
    crossTab->SetGroupAutoSum(false);
    crossTab->SetListCols(2);
    crossTab->SetTotalCols(3);
    crossTab->SetSubtotalCols(4);
    crossTab->SetHCrossPeriodType(kPeriodQuarter);
    crossTab->SetTag(QStringLiteral("t"));
    LinkAll();

    ComPtr<KXEngine::IEngineReport> first = SaveDesign();
    ComPtr<KXEngine::IEngineObject> engine = EngineCrossTab(first.Get());
    // The links are stored as plain names, joined by semicolons in list order. Loading has to find
    // the objects again from these texts.
    const struct {
        const OLECHAR* key;
        const char* text;
    } texts[] = {{u"HCrossFields", "Region;Month"},  {u"VCrossFields", "Amount"},
                 {u"HPercentColumns", "Amount"},      {u"VPercentColumns", "Share;Amount"},
                 {u"TotalHPercentColumns", "Region"}, {u"TotalVPercentColumns", "Share"},
                 {u"BeginDateParameter", "From"},     {u"EndDateParameter", "To"},
                 {u"PercentFormat", "0.0%"},          {u"Tag", "t"}};
    for (const auto& row : texts)
        EXPECT_EQ(TextOf(engine.Get(), row.key), QString::fromLatin1(row.text)) << QString::fromUtf16(row.key).toStdString();
    LONG period = 0;
    engine->GetLong(u"HCrossPeriodType", &period);
    EXPECT_EQ(period, kPeriodQuarter);
    // Captured before the load, as the reference for the second save. Comparing whole captures
    // also covers properties that have no check of their own here.
    const QByteArray before = CaptureEngineObject(engine.Get());

    LoadDesign(first.Get());
    crossTab = grid->GetCrossTab();
    EXPECT_TRUE(crossTab->GetHTotalAtFirst());
    EXPECT_FALSE(crossTab->GetHResort());
    EXPECT_FALSE(crossTab->GetHSortAsc());
    EXPECT_FALSE(crossTab->GetVSortAsc());
    EXPECT_FALSE(crossTab->GetGroupAutoSum());
    EXPECT_EQ(crossTab->GetListCols(), 2);
    EXPECT_EQ(crossTab->GetTotalCols(), 3);
    EXPECT_EQ(crossTab->GetSubtotalCols(), 4);
    EXPECT_EQ(crossTab->GetHCrossPeriodType(), kPeriodQuarter);
    EXPECT_EQ(crossTab->GetTag(), QStringLiteral("t"));
    // The links point at the loaded objects and are registered with them.
    ASSERT_EQ(crossTab->HCrossFields().Targets().size(), 2u);
    // Indexing the second target checks the order as well as the link: Month must still follow
    // Region after the load. The lookups return objects of the loaded design, so a pointer left
    // from the old one would fail.
    EXPECT_EQ(crossTab->HCrossFields().Targets()[1], Field("Month"));
    EXPECT_EQ(crossTab->VPercentColumns().Targets()[0], Column("Share"));
    EXPECT_EQ(crossTab->BeginDateParameter(), Parameter("From"));
    EXPECT_EQ(crossTab->EndDateParameter(), Parameter("To"));
    EXPECT_EQ(Registrations(Field("Region"), crossTab), 1);
    // Column Amount is in both the horizontal and the vertical percent list, and loading must
    // register it once for each.
    EXPECT_EQ(Registrations(Column("Amount"), crossTab), 2);
    EXPECT_EQ(Registrations(Parameter("To"), crossTab), 1);

    ComPtr<KXEngine::IEngineReport> second = SaveDesign();
    EXPECT_EQ(CaptureEngineObject(EngineCrossTab(second.Get()).Get()), before);
}

TEST_F(CrossTabTest, SettingOffIsStillSaved)
{
    // A setting edited while the grid is no cross table is still written,
    // so that switching the cross table on later finds it.
    crossTab->SetListCols(5);
    crossTab->SetVCrossFields(QStringLiteral("Month"));
    ComPtr<KXEngine::IEngineReport> saved = SaveDesign();
    LoadDesign(saved.Get());
    // The switch itself comes back off, so the values below are not there because loading turned
    // the cross-tab on.
    EXPECT_FALSE(grid->GetIsCrossTab());
    EXPECT_EQ(grid->GetCrossTab()->GetListCols(), 5);
    EXPECT_EQ(grid->GetCrossTab()->GetVCrossFields(), QStringLiteral("Month"));
}

// A refused name must change nothing. LinkAll runs first so that every property has a value to
// lose; with empty lists, a setter that cleared before it failed would go unnoticed.
TEST_F(CrossTabTest, StrictSettersRefuseUnknownNames)
{
    LinkAll();
    // Two rows mix a known and an unknown name, once with the unknown one last and once first, so
    // a list is refused as a whole. Month and Region exist, but as the wrong kind: Month is no
    // column and Region no parameter, and the message names the kind that was searched.
    const struct {
        const char* what;
        std::function<void()> set;
        std::function<QString()> get;
        const char* message;
    } cases[] = {
        {"HCrossFields", [this] { crossTab->SetHCrossFields(QStringLiteral("Region;Nope")); },
         [this] { return crossTab->GetHCrossFields(); }, "不存在 'Nope' 字段"},
        {"VCrossFields", [this] { crossTab->SetVCrossFields(QStringLiteral("Nope")); },
         [this] { return crossTab->GetVCrossFields(); }, "不存在 'Nope' 字段"},
        {"HPercentColumns", [this] { crossTab->SetHPercentColumns(QStringLiteral("Nope;Share")); },
         [this] { return crossTab->GetHPercentColumns(); }, "不存在 'Nope' 列"},
        {"VPercentColumns", [this] { crossTab->SetVPercentColumns(QStringLiteral("Nope")); },
         [this] { return crossTab->GetVPercentColumns(); }, "不存在 'Nope' 列"},
        {"TotalHPercentColumns", [this] { crossTab->SetTotalHPercentColumns(QStringLiteral("Nope")); },
         [this] { return crossTab->GetTotalHPercentColumns(); }, "不存在 'Nope' 列"},
        {"TotalVPercentColumns", [this] { crossTab->SetTotalVPercentColumns(QStringLiteral("Month")); },
         [this] { return crossTab->GetTotalVPercentColumns(); }, "不存在 'Month' 列"},
        {"BeginDateParameter", [this] { crossTab->AttachBeginDateParameter(QStringLiteral("Nope")); },
         [this] { return crossTab->GetBeginDateParameter(); }, "不存在 'Nope' 参数"},
        {"EndDateParameter", [this] { crossTab->AttachEndDateParameter(QStringLiteral("Region")); },
         [this] { return crossTab->GetEndDateParameter(); }, "不存在 'Region' 参数"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Copied before the setter runs, since the getter is called again afterwards to compare.
        const QString old = row.get();
        EXPECT_EQ(MessageOf(row.set), QString::fromUtf8(row.message));
        EXPECT_EQ(row.get(), old);
    }
    // The registrations still mirror the links.
    EXPECT_EQ(Registrations(Field("Region"), crossTab), 1);
    // The refused lists and dates must neither add a registration nor drop one. Region also stood
    // in the refused text, so a setter that registered names as it parsed them would show up as a
    // count of two.
    EXPECT_EQ(Registrations(Parameter("From"), crossTab), 1);
}

TEST_F(CrossTabTest, ListSettersReplaceAndRegister)
{
    crossTab->SetHCrossFields(QStringLiteral("region;AMOUNT"));
    // Names match without regard to case, but the getter returns the spelling of the linked
    // objects, not the text that was passed in.
    EXPECT_EQ(crossTab->GetHCrossFields(), QStringLiteral("Region;Amount"));
    // A set replaces the list and does not append to it: Region loses its registration and Month
    // gains one. The empty text further down does the same with no new targets.
    crossTab->SetHCrossFields(QStringLiteral("Month"));
    EXPECT_EQ(Registrations(Field("Region"), crossTab), 0);
    EXPECT_EQ(Registrations(Field("Month"), crossTab), 1);
    crossTab->SetHCrossFields(QString());
    EXPECT_TRUE(crossTab->HCrossFields().Targets().empty());
    EXPECT_EQ(Registrations(Field("Month"), crossTab), 0);
}

TEST_F(CrossTabTest, DateParameterAttach)
{
    crossTab->AttachBeginDateParameter(QStringLiteral("from"));
    EXPECT_EQ(crossTab->BeginDateParameter(), Parameter("From"));
    EXPECT_EQ(crossTab->GetBeginDateParameter(), QStringLiteral("From"));
    // The same target again changes nothing.
    crossTab->AttachBeginDateParameter(QStringLiteral("FROM"));
    // Attaching the linked parameter again, in another case, must not count it twice.
    EXPECT_EQ(Registrations(Parameter("From"), crossTab), 1);
    // One parameter on both links is registered twice.
    crossTab->AttachEndDateParameter(QStringLiteral("From"));
    EXPECT_EQ(Registrations(Parameter("From"), crossTab), 2);
    // Moving the end link to To takes away one of the two registrations of From. The begin link
    // still needs the other, so removal has to drop a single entry and not all that match.
    crossTab->AttachEndDateParameter(QStringLiteral("To"));
    EXPECT_EQ(Registrations(Parameter("From"), crossTab), 1);
    EXPECT_EQ(Registrations(Parameter("To"), crossTab), 1);
    // An empty text unlinks without message.
    EXPECT_TRUE(MessageOf([this] { crossTab->AttachBeginDateParameter(QString()); }).isEmpty());
    // Clearing is different from an unknown name: it raises no error and also removes the
    // registration.
    EXPECT_EQ(crossTab->BeginDateParameter(), nullptr);
    EXPECT_TRUE(crossTab->GetBeginDateParameter().isEmpty());
    EXPECT_EQ(Registrations(Parameter("From"), crossTab), 0);
}

// Loading tolerates what the setters refuse. An unknown name is skipped and the rest of the list
// is kept, so a report with a stale reference still opens.
TEST_F(CrossTabTest, LoadsAreLenient)
{
    LinkAll();
    ComPtr<KXEngine::IEngineReport> saved = SaveDesign();
    ComPtr<KXEngine::IEngineObject> engine = EngineCrossTab(saved.Get());
    // The saved texts are altered directly in the engine object, because the setters would not
    // accept these names. The unknown name comes first here and last in the next list, so skipping
    // works in both places.
    engine->PutText(u"HCrossFields", u"Nope;Month");
    engine->PutText(u"HPercentColumns", u"Share;Nope");
    engine->PutText(u"BeginDateParameter", u"Nope");
    engine->PutText(u"EndDateParameter", u"");

    // A load into the existing setting: the old links go first.
    crossTab->LoadWithLinks(engine.Get(), false);
    EXPECT_EQ(crossTab->GetHCrossFields(), QStringLiteral("Month"));
    EXPECT_EQ(crossTab->GetHPercentColumns(), QStringLiteral("Share"));
    EXPECT_EQ(crossTab->BeginDateParameter(), nullptr);
    EXPECT_EQ(crossTab->EndDateParameter(), nullptr);
    // This text was left alone and links as before, so the stale names in the other lists did not
    // stop the load.
    EXPECT_EQ(crossTab->GetVCrossFields(), QStringLiteral("Amount"));
    EXPECT_EQ(Registrations(Field("Region"), crossTab), 0);
    // Month was linked before the load and is again after it. One registration, not two, shows
    // that the old links were released before the new ones were made. Region and both parameters
    // are no longer named and drop to zero.
    EXPECT_EQ(Registrations(Field("Month"), crossTab), 1);
    EXPECT_EQ(Registrations(Parameter("From"), crossTab), 0);
    EXPECT_EQ(Registrations(Parameter("To"), crossTab), 0);
}

// Links hold objects, and their names are read when the design is saved. A rename therefore needs
// no update in the cross-tab, and one renamed column shows up in both lists that contain it.
TEST_F(CrossTabTest, RenamedTargetsSaveTheirNewNames)
{
    LinkAll();
    Field("Month")->SetNameBstr(QStringLiteral("Period"));
    Column("Share")->SetNameBstr(QStringLiteral("Part"));
    Parameter("To")->SetNameBstr(QStringLiteral("Until"));
    ComPtr<KXEngine::IEngineReport> saved = SaveDesign();
    ComPtr<KXEngine::IEngineObject> engine = EngineCrossTab(saved.Get());
    EXPECT_EQ(TextOf(engine.Get(), u"HCrossFields"), QStringLiteral("Region;Period"));
    EXPECT_EQ(TextOf(engine.Get(), u"VPercentColumns"), QStringLiteral("Part;Amount"));
    EXPECT_EQ(TextOf(engine.Get(), u"TotalVPercentColumns"), QStringLiteral("Part"));
    EXPECT_EQ(TextOf(engine.Get(), u"EndDateParameter"), QStringLiteral("Until"));
    // And the reload links them again.
    LoadDesign(saved.Get());
    // The reload can resolve the new names because the renamed fields and parameters were saved in
    // the same report.
    EXPECT_EQ(grid->GetCrossTab()->GetHCrossFields(), QStringLiteral("Region;Period"));
    EXPECT_EQ(grid->GetCrossTab()->GetEndDateParameter(), QStringLiteral("Until"));
}

TEST_F(CrossTabTest, DeletedFieldsAndColumnsLeaveTheLists)
{
    LinkAll();
    // Deletes through the owner directly, whereas the undo tests use DeleteDesignObject. The
    // target must leave the lists on this path as well, or the cross-tab would keep a pointer to a
    // deleted object.
    grid->GetRecordset()->DeleteField(static_cast<CDSField*>(Field("Region")));
    EXPECT_EQ(crossTab->GetHCrossFields(), QStringLiteral("Month"));
    grid->DeleteColumn(static_cast<CDSColumn*>(Column("Share")), true);
    // Share was in two lists. One still has Amount, the other becomes empty, and the horizontal
    // list, which did not contain it, is unchanged.
    EXPECT_EQ(crossTab->GetVPercentColumns(), QStringLiteral("Amount"));
    EXPECT_TRUE(crossTab->GetTotalVPercentColumns().isEmpty());
    EXPECT_EQ(crossTab->GetHPercentColumns(), QStringLiteral("Amount"));
}

TEST_F(CrossTabTest, UndoOfAFieldDeleteRestoresOnlyItsOwnLists)
{
    LinkAll();
    DeleteDesignObject(Field("Month"));
    // Confirms that the field is really gone; otherwise the checks after the undo would pass
    // without anything having been restored.
    ASSERT_EQ(Field("Month"), nullptr);
    EXPECT_EQ(crossTab->GetHCrossFields(), QStringLiteral("Region"));
    UndoOnce();
    ASSERT_NE(Field("Month"), nullptr);
    EXPECT_EQ(crossTab->GetHCrossFields(), QStringLiteral("Region;Month"));
    // A field attached afresh goes into both field lists, so undo has to remember which list it
    // came from. Without that memory, Month would also turn up here after Amount.
    EXPECT_EQ(crossTab->GetVCrossFields(), QStringLiteral("Amount"));
    EXPECT_EQ(Registrations(Field("Month"), crossTab), 1);
}

// Undo must restore the role of a parameter as well as the parameter. The three parts cover the
// begin link, the end link alone and both links to one parameter, each starting from the state the
// previous undo left.
TEST_F(CrossTabTest, UndoOfParameterDeletesRelinksTheDates)
{
    LinkAll();
    DeleteDesignObject(Parameter("From"));
    EXPECT_EQ(crossTab->BeginDateParameter(), nullptr);
    EXPECT_EQ(crossTab->GetEndDateParameter(), QStringLiteral("To"));
    UndoOnce();
    EXPECT_EQ(crossTab->BeginDateParameter(), Parameter("From"));
    EXPECT_EQ(crossTab->EndDateParameter(), Parameter("To"));

    // Only the end linked: undo puts it back as the end.
    crossTab->AttachBeginDateParameter(QString());
    DeleteDesignObject(Parameter("To"));
    EXPECT_EQ(crossTab->EndDateParameter(), nullptr);
    UndoOnce();
    // A parameter attached afresh fills the empty begin link first. Here begin was empty before
    // the delete, so To must skip it and return to the end link.
    EXPECT_EQ(crossTab->BeginDateParameter(), nullptr);
    EXPECT_EQ(crossTab->EndDateParameter(), Parameter("To"));

    // One parameter linked both ways comes back on both.
    crossTab->AttachBeginDateParameter(QStringLiteral("To"));
    ASSERT_EQ(Registrations(Parameter("To"), crossTab), 2);
    DeleteDesignObject(Parameter("To"));
    EXPECT_EQ(crossTab->BeginDateParameter(), nullptr);
    EXPECT_EQ(crossTab->EndDateParameter(), nullptr);
    UndoOnce();
    EXPECT_EQ(crossTab->BeginDateParameter(), Parameter("To"));
    EXPECT_EQ(crossTab->EndDateParameter(), Parameter("To"));
    // Both links are back, and so are both registrations. With one entry missing, a later removal
    // of one link would leave the other unregistered.
    EXPECT_EQ(Registrations(Parameter("To"), crossTab), 2);
}

TEST_F(CrossTabTest, AttachToWithoutAMemoryFollowsTheKindRules)
{
    // A field offered afresh goes into both field lists, a column into all four
    // column lists; a parameter fills the begin link, then the end link.
    crossTab->AttachTo(AttacherOf(Field("Region")), PathKind::Field);
    EXPECT_EQ(crossTab->GetHCrossFields(), QStringLiteral("Region"));
    EXPECT_EQ(crossTab->GetVCrossFields(), QStringLiteral("Region"));
    // The object kind decides the targets: a field leaves the column lists alone, even though a
    // column named Region exists too.
    EXPECT_TRUE(crossTab->GetHPercentColumns().isEmpty());
    crossTab->AttachTo(AttacherOf(Column("Share")), PathKind::Column);
    for (const QString& names : {crossTab->GetHPercentColumns(), crossTab->GetVPercentColumns(),
                                 crossTab->GetTotalHPercentColumns(), crossTab->GetTotalVPercentColumns()})
        EXPECT_EQ(names, QStringLiteral("Share"));
    EXPECT_EQ(Registrations(Column("Share"), crossTab), 4);
    crossTab->AttachTo(AttacherOf(Column("Share")), PathKind::Column);
    // A second offer adds nothing, because the column is already in all four lists. The lists hold
    // a target once each, so the count stays at four.
    EXPECT_EQ(Registrations(Column("Share"), crossTab), 4);
    // The order of the calls decides the roles, not the names: To comes first and becomes the
    // begin, From becomes the end. The third call finds both links filled and leaves the single
    // registration of From as it is.
    crossTab->AttachTo(AttacherOf(Parameter("To")), PathKind::Parameter);
    crossTab->AttachTo(AttacherOf(Parameter("From")), PathKind::Parameter);
    crossTab->AttachTo(AttacherOf(Parameter("From")), PathKind::Parameter);
    EXPECT_EQ(crossTab->BeginDateParameter(), Parameter("To"));
    EXPECT_EQ(crossTab->EndDateParameter(), Parameter("From"));
    EXPECT_EQ(Registrations(Parameter("From"), crossTab), 1);
}

// Parameters belong to the report and outlive the grid, while its fields and columns go with it.
// The parameters are therefore the targets that could be left with a pointer to the destroyed
// cross-tab, and their referrer lists must be empty.
TEST_F(CrossTabTest, DestroyingTheGridUnregisters)
{
    LinkAll();
    report->DeleteDetailGrid();
    for (const char* name : {"From", "To"})
        EXPECT_TRUE(AttacherOf(Parameter(name))->Referrers().empty()) << name;
}

} // namespace
