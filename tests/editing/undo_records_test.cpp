/*
 * Runs each kind of undo record against a real designer and compares the whole design as bytes
 * before and after. A test pushes a record, makes the change, and cycles undo and redo twice. Most
 * records swap: they put the held state into the object and keep the state they replaced, so one
 * record serves both directions. Records find their object by path, which lets them outlive a
 * rebuilt object and do nothing when the path leads nowhere. The Probe class stands in for an
 * object that refers to a parameter, and its list is shared by the path lookup and the fixture.
 */
#include "editing/add_memento.h"
#include "editing/column_width_memento.h"
#include "editing/delete_memento.h"
#include "editing/detail_grid_memento.h"
#include "editing/font_memento.h"
#include "editing/macro_memento.h"
#include "editing/memento_text.h"
#include "editing/order_memento.h"
#include "editing/property_memento.h"
#include "editing/report_memento.h"
#include "editing/section_height_memento.h"
#include "editing/text_align_memento.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/control_factory.h"
#include "model/kept_object.h"
#include "model/object_link.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "model/static_box.h"
#include "platform/com/ole_font.h"
#include "toolkit/kx_exception.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/com/task_memory.h"
#include "kx/engine/engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <cstring>
#include <vector>

using namespace KXDesign;
using namespace KXDesign::KXUndoRedo;

namespace {

// A design object that selects itself through the selection set, refers to
// parameters by name and can be told to fail its load. Probes live at the
// cross-tab path kind, which the tests take over for them.
class Probe : public CDSObject, public CObjectAttachee {
public:
    // The same object is registered as a design object, as a referrer of the cross-tab kind and as
    // the owner of its link, so all three are given this pointer.
    Probe(CDSReport* report, CKXDesigner* designer)
        : CDSObject(report, designer), CObjectAttachee(kReferrerCrossTab, this), link(this)
    {
    }
    ~Probe() override { link.Detach(); }

    // Makes an engine object for the probe by adding an item to the parameters of the controller's
    // scratch report. The local references are released on return, so the caller gets a pointer it
    // does not own and which depends on the collection holding the item. Null is returned when
    // either call fails.
    KXEngine::IEngineObject* CreateEngineObject() override
    {
        ComPtr<KXEngine::IEngineCollection> items;
        ComPtr<KXEngine::IEngineObject> item;
        KXEngine::IEngineReport* scratch = GetController()->GetScratchReport();
        if (FAILED(scratch->GetCollection(u"Parameters", items.GetAddressOf())) ||
            FAILED(items->Add(item.GetAddressOf())))
            return nullptr;
        return item.Get();
    }
    void GetObjectPath(ObjectPath& path) const override;
    void Select(bool add) override { GetController()->GetSelectionSet()->AddObject(this, add); }
    // The base class loads first and the failure comes after it, so the object has already taken
    // new values when the exception leaves. That is the harder case for a record that must leave
    // it as it was.
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override
    {
        CDSObject::LoadFromEngine(engine, full);
        if (failLoad)
            throw KXReuse::CKXException(24214);
    }
    void OnAttacherGone(CObjectAttacher* attacher) override { link.ClearIf(attacher); }
    // Kinds other than a parameter are ignored, as the probe has a single link to fill.
    void AttachTo(CObjectAttacher* attacher, int32_t kind) override
    {
        if (kind == PathKind::Parameter)
            link.Set(attacher->AttacherObject());
    }
    void ReattachAll() override { link.Reattach(); }
    void DetachAll() override { link.Detach(); }

    bool failLoad = false;
    CSingleLink link;
};

// Position in this list is the index in a probe's path. The list is static and so outlives each
// test, which is why TearDown empties it.
std::vector<std::unique_ptr<Probe>>& Probes()
{
    static std::vector<std::unique_ptr<Probe>> probes;
    return probes;
}

// Searches the list for this object, so the path follows the probe's present position. A probe
// that is not in the list keeps the index that MakePath gives by default.
void Probe::GetObjectPath(ObjectPath& path) const
{
    path = MakePath(PathKind::CrossTab);
    for (size_t i = 0; i < Probes().size(); ++i)
        if (Probes()[i].get() == this)
            path.index = int32_t(i);
}

// The reverse of GetObjectPath. The bounds check makes a negative or outdated index give null,
// which the records take as nothing to do.
CDSObject* FindProbe(CDSReport&, const ObjectPath& path)
{
    return path.index >= 0 && size_t(path.index) < Probes().size() ? Probes()[size_t(path.index)].get() : nullptr;
}

class UndoRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        designer = std::make_unique<CKXDesigner>();
        designer->LoadDesign(nullptr);
        manager = designer->GetController()->GetUndoManager();
        selection = designer->GetController()->GetSelectionSet();
        ASSERT_TRUE(manager && selection);
        // Teaches the path lookup to find probes. The registration is not tied to the designer, so
        // TearDown has to take it back.
        RegisterPathKind(PathKind::CrossTab, FindProbe, nullptr);
    }
    void TearDown() override
    {
        // The probes hold raw pointers to the report and the designer and detach their link when
        // destroyed, so they must go before the designer does.
        Probes().clear();
        RegisterPathKind(PathKind::CrossTab, nullptr, nullptr);
        designer.reset();
    }
    CDSReport* Report() const { return designer->GetReport(); }
    // The list owns the probe and the caller borrows it. The first one added gets path index 0,
    // the next 1, and so on.
    Probe* AddProbe()
    {
        Probes().push_back(std::make_unique<Probe>(Report(), designer.get()));
        return Probes().back().get();
    }

    // The whole design as the engine's capture text of a report saved from it.
    QByteArray Snapshot() const
    {
        // Saving into a new engine report each time keeps earlier snapshots out of the result, so
        // equal designs can be compared byte by byte.
        ComPtr<KXEngine::IEngineReport> engine;
        KXEngine::CreateEngineReport(engine.GetAddressOf());
        Report()->Save(engine.Get(), true);
        return CaptureEngineObject(engine.Get());
    }

    // Undo and redo the newest step twice, comparing the design each time.
    void CycleTwice(const QByteArray& before, const QByteArray& after)
    {
        // Without a visible difference the comparisons below would pass even if the record did
        // nothing.
        ASSERT_NE(before, after);
        // The second round matters because the first leaves the record with swapped contents. The
        // cycle ends after a redo, so callers find the design in its changed state.
        for (int round = 0; round < 2; ++round) {
            manager->Undo();
            EXPECT_EQ(Snapshot(), before) << "undo, round " << round;
            manager->Redo();
            EXPECT_EQ(Snapshot(), after) << "redo, round " << round;
        }
    }

    std::unique_ptr<CKXDesigner> designer;
    CUndoManager* manager = nullptr;
    CSelectionSet* selection = nullptr;
};

TEST_F(UndoRecordsTest, PropertyRecordsSwapTheObjectText)
{
    Report()->AddReportHeader();
    Report()->AddParameter();
    // The object is given as a function and not as a pointer, so each row looks it up in the
    // design as the rows before it left it.
    struct Case {
        const char* what;
        std::function<CDSObject*()> object;
        std::function<void(CDSObject*)> change;
    };
    const Case cases[] = {
        {"report title", [&] { return static_cast<CDSObject*>(Report()); },
         [&](CDSObject*) { Report()->SetTitle(QStringLiteral("Sales")); }},
        {"report grid", [&] { return static_cast<CDSObject*>(Report()); },
         [&](CDSObject*) { Report()->SetGridColsPerUnit(9); }},
        {"header name", [&] { return Report()->ReportHeaders()[0].get(); },
         [](CDSObject* o) { o->SetNameBstr(QStringLiteral("Head")); }},
        {"parameter tag", [&] { return Report()->Parameters()[0].get(); },
         [](CDSObject* o) { o->SetTag(QStringLiteral("t1")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = Snapshot();
        CDSObject* object = c.object();
        // Must come before the change: the record captures the object's text at this moment, and
        // that is what undo brings back.
        object->RecordPropertyChange(kRefreshAppearance);
        c.change(object);
        const QByteArray after = Snapshot();
        auto* record = dynamic_cast<CObjectPropertyMemento*>(manager->GetAt(manager->GetCurrentIndex()));
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->GetText().IsEmpty());
        // The weight is the number of captured bytes plus a fixed 4, so large objects use up the
        // weight limit of the history sooner.
        EXPECT_EQ(record->GetWeight(), record->GetText().Length() + 4);
        CycleTwice(before, after);
    }
}

TEST_F(UndoRecordsTest, PropertyRecordOfAnObjectWhoseLoadThrowsLeavesItAsItWas)
{
    Probe* probe = AddProbe();
    probe->SetTag(QStringLiteral("old"));
    probe->RecordPropertyChange(kRefreshAppearance);
    probe->SetTag(QStringLiteral("new"));
    auto* record = dynamic_cast<CObjectPropertyMemento*>(manager->GetAt(0));
    ASSERT_NE(record, nullptr);
    // A deep copy of the bytes, so the comparison is not against the record's own buffer after it
    // has been used.
    const QByteArray held(reinterpret_cast<const char*>(record->GetText().Data()), record->GetText().Length());

    probe->failLoad = true;
    // Applied directly and not through the manager, so the current index stays put. The exception
    // of the load must be handled inside the record, as nothing here catches it.
    record->Undo(designer.get());
    EXPECT_EQ(probe->GetTag(), QStringLiteral("new"));
    // The held text must survive the failed attempt, since the same record has to work once
    // loading succeeds again.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(record->GetText().Data()), record->GetText().Length()), held);
    record->Redo(designer.get());
    EXPECT_EQ(probe->GetTag(), QStringLiteral("new"));

    probe->failLoad = false;
    // With loading possible again, the untouched record still restores "old" and then "new".
    manager->Undo();
    EXPECT_EQ(probe->GetTag(), QStringLiteral("old"));
    manager->Redo();
    EXPECT_EQ(probe->GetTag(), QStringLiteral("new"));
}

TEST_F(UndoRecordsTest, OrderRecordsSwapPositions)
{
    // Three of each kind leave room for a move across the list and not just between neighbours.
    for (int i = 0; i < 3; ++i) {
        Report()->AddReportHeader();
        Report()->AddReportFooter();
        Report()->AddParameter();
    }
    struct Case {
        const char* what;
        std::function<CDSObject*()> object;
        std::function<void(CDSObject*, int)> move;
        std::function<std::unique_ptr<CMemento>(CDSObject*, int)> record;
    };
    const Case cases[] = {
        {"report header", [&] { return Report()->ReportHeaders()[2].get(); },
         [&](CDSObject* o, int i) { Report()->MoveReportHeader(o, i); },
         [](CDSObject* o, int old) { return std::make_unique<CReportHeaderOrderMemento>(o, old); }},
        {"report footer", [&] { return Report()->ReportFooters()[0].get(); },
         [&](CDSObject* o, int i) { Report()->MoveReportFooter(o, i); },
         [](CDSObject* o, int old) { return std::make_unique<CReportFooterOrderMemento>(o, old); }},
        {"parameter", [&] { return Report()->Parameters()[1].get(); },
         [&](CDSObject* o, int i) { Report()->MoveParameter(o, i); },
         [](CDSObject* o, int old) { return std::make_unique<CParameterOrderMemento>(o, old); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = Snapshot();
        CDSObject* object = c.object();
        ObjectPath path;
        object->GetObjectPath(path);
        const int old = path.index;
        // Picks an end that differs from the present position: index 2 goes to 0, index 0 goes to
        // 2 and index 1 goes to 0.
        const int target = old == 0 ? 2 : 0;
        c.move(object, target);
        // Built after the move, so the path names the object where it is now and the old index
        // says where undo must put it.
        manager->Push(c.record(object, old));
        auto* record = dynamic_cast<CObjectOrderMemento*>(manager->GetAt(manager->GetCurrentIndex()));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetPath().index, target);
        EXPECT_EQ(record->GetOldIndex(), old);
        // Only a position is held, so the weight is the fixed 4 however large the object is.
        EXPECT_EQ(record->GetWeight(), 4);
        CycleTwice(before, Snapshot());
    }
}

TEST_F(UndoRecordsTest, AddRecordDeletesAndRecreates)
{
    Report()->AddReportHeader()->SetNameBstr(QStringLiteral("First"));
    Report()->AddParameter();
    struct Case {
        const char* what;
        std::function<CDSObject*()> add;
    };
    const Case cases[] = {
        {"report header", [&] {
             CDSObject* header = Report()->AddReportHeader();
             // Moving the new header in front of the existing one makes the position count: a redo
             // that just appended it would give another snapshot.
             Report()->MoveReportHeader(header, 0);
             header->SetTag(QStringLiteral("added"));
             return header;
         }},
        {"parameter", [&] {
             CDSObject* parameter = Report()->AddParameter();
             parameter->SetTag(QStringLiteral("p"));
             return parameter;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = Snapshot();
        CDSObject* object = c.add();
        // Made once the object is finished and in place, because the path taken here is what undo
        // uses to find it.
        auto record = std::make_unique<CAddObjectMemento>(object);
        CAddObjectMemento* raw = record.get();
        manager->Push(std::move(record));
        // While the object exists the record needs no copy of it. The text is captured by undo,
        // just before the object is deleted, and the weight grows with it.
        EXPECT_EQ(raw->GetWeight(), 4);
        const QByteArray after = Snapshot();
        manager->Undo();
        EXPECT_FALSE(raw->GetText().IsEmpty()); // held only while undone
        EXPECT_EQ(raw->GetWeight(), raw->GetText().Length() + 4);
        manager->Redo();
        // Redo gives the text up again after recreating the object, so the weight falls back as
        // well.
        EXPECT_TRUE(raw->GetText().IsEmpty());
        CycleTwice(before, after);
    }
}

TEST_F(UndoRecordsTest, DeleteRecordRecreatesAndRelinks)
{
    // A first parameter puts the deleted one at index 1, so its position has to be restored along
    // with its contents.
    Report()->AddParameter();
    CDSObject* parameter = Report()->AddParameter();
    parameter->SetTag(QStringLiteral("bound"));
    Probe* probe = AddProbe();
    ASSERT_TRUE(probe->link.Set(parameter));
    const QByteArray before = Snapshot();

    // This call both records and deletes, so the newest record is fetched from the manager instead
    // of being built here.
    DeleteDesignObject(parameter);
    EXPECT_FALSE(probe->link.IsSet());
    auto* record = dynamic_cast<CDeleteObjectMemento*>(manager->GetAt(manager->GetCurrentIndex()));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetLinks().size(), 1u);
    // The referrer is stored as a path and not as a pointer, so it can be found again even if the
    // object was rebuilt in between.
    EXPECT_EQ(record->GetLinks()[0].referrers, std::vector<ObjectPath>{MakePath(PathKind::CrossTab, 0)});
    const QByteArray after = Snapshot();

    for (int round = 0; round < 2; ++round) {
        manager->Undo();
        EXPECT_EQ(Snapshot(), before);
        // The old pointer went with the deletion. The recreated parameter is a new object and has
        // to be looked up by path.
        CDSObject* back = Report()->FindObjectByPath(MakePath(PathKind::Parameter, 1));
        ASSERT_NE(back, nullptr);
        // The links were handed back (the refresh then rebuilds the tree,
        // whose referrers re-link by name as they load).
        EXPECT_TRUE(record->GetLinks().empty());
        EXPECT_TRUE(record->GetText().IsEmpty());
        // The probe is not part of the report's own tree, so the link is set by hand to be sure
        // that the following redo finds a referrer to capture.
        probe->link.Set(back);
        manager->Redo();
        EXPECT_EQ(Snapshot(), after);
        EXPECT_FALSE(record->GetText().IsEmpty());
        EXPECT_FALSE(probe->link.IsSet());
        ASSERT_EQ(record->GetLinks().size(), 1u); // captured again with the delete
        EXPECT_EQ(record->GetLinks()[0].referrers, std::vector<ObjectPath>{MakePath(PathKind::CrossTab, 0)});
    }

    // A section goes the same way.
    CDSObject* header = Report()->AddReportHeader();
    header->SetTag(QStringLiteral("h"));
    const QByteArray withHeader = Snapshot();
    DeleteDesignObject(header);
    CycleTwice(withHeader, Snapshot());
}

TEST_F(UndoRecordsTest, FontRecordSwapsFonts)
{
    ComPtr<IFont> first = KXPlatform::CreateFont(QStringLiteral("Arial"), 9);
    Report()->SetFont(first.Get());
    const QByteArray before = Snapshot();
    // Pushed before the second font is set, so it holds the first one. The font is passed by the
    // caller and the object is named by its path.
    manager->Push(std::make_unique<CObjectFontMemento>(MakePath(PathKind::Report), Report()->GetFont()));
    ComPtr<IFont> second = KXPlatform::CreateFont(QStringLiteral("Arial"), 14, true);
    Report()->SetFont(second.Get());
    const QByteArray after = Snapshot();
    CycleTwice(before, after);
    auto* record = dynamic_cast<CObjectFontMemento*>(manager->GetAt(0));
    ASSERT_NE(record, nullptr);
    // After the cycle the design has the second font again, so the record must hold values equal
    // to the first.
    EXPECT_EQ(KXPlatform::GetFontValues(record->GetFont()), KXPlatform::GetFontValues(first.Get()));
    // The record keeps its own font: a change in place of the object's font does not reach it.
    Report()->GetFont()->put_Bold(FALSE);
    EXPECT_TRUE(KXPlatform::GetFontValues(record->GetFont()) == KXPlatform::GetFontValues(first.Get()));
}

TEST_F(UndoRecordsTest, ReportRecordSwapsTheWholeReport)
{
    Report()->SetTitle(QStringLiteral("Old"));
    Report()->AddReportHeader()->SetTag(QStringLiteral("h"));
    Report()->AddParameter();
    const QByteArray before = Snapshot();
    // Taken while the old report is still loaded; it captures the title, the header and the
    // parameter as one text.
    manager->Push(std::make_unique<CReportMemento>(Report()));

    ComPtr<KXEngine::IEngineReport> source;
    KXEngine::CreateEngineReport(source.GetAddressOf());
    // The new report is filled directly through the engine interface, so loading it replaces
    // everything in the design, as a paste of a whole report would.
    source->PutText(u"Title", u"Pasted");
    ComPtr<KXEngine::IEngineCollection> sections;
    source->GetCollection(u"Sections", sections.GetAddressOf());
    ComPtr<KXEngine::IEngineObject> footer;
    sections->AddOfClass(u"ReportFooter", footer.GetAddressOf());
    designer->LoadDesign(source.Get());
    const QByteArray after = Snapshot();
    CycleTwice(before, after);
    EXPECT_EQ(Report()->Title(), QStringLiteral("Pasted"));
    // The final redo replaced the objects that could have been selected, and the selection ends on
    // the report alone.
    EXPECT_TRUE(selection->IsReportAlone());
}

TEST_F(UndoRecordsTest, RecordsWhosePathNoLongerResolvesDoNothing)
{
    Report()->AddReportHeader();
    Report()->AddParameter();
    Probe* probe = AddProbe();
    probe->SetTag(QStringLiteral("kept"));
    // Kept outside the manager, so each record can be applied by hand, in both directions,
    // whatever the others do.
    std::vector<std::unique_ptr<CMemento>> records;
    // The records are built while their objects exist, because the constructors read the path and
    // some also read present values.
    records.push_back(std::make_unique<CObjectPropertyMemento>(probe, kRefreshAppearance));
    records.push_back(std::make_unique<CParameterOrderMemento>(Report()->Parameters()[0].get(), 0));
    records.push_back(std::make_unique<CDeleteObjectMemento>(probe));
    records.push_back(std::make_unique<CAddObjectMemento>(probe));
    records.push_back(std::make_unique<CObjectFontMemento>(MakePath(PathKind::CrossTab, 0), nullptr));
    records.push_back(std::make_unique<CObjectTextAlignMemento>(MakePath(PathKind::CrossTab, 0), 1));
    records.push_back(std::make_unique<CColumnWidthMemento>(MakePath(PathKind::Column, 0, 0), 40));
    records.push_back(std::make_unique<CSectionHeightMemento>(Report()->ReportHeaders()[0].get()));
    // The objects the records name go, as if a record before them had failed.
    Report()->DeleteParameter(Report()->Parameters()[0].get());
    // With the list empty, index 0 is out of range for FindProbe and each record naming the probe
    // gets null.
    Probes().clear();
    Report()->DeleteReportHeader(Report()->ReportHeaders()[0].get());
    const QByteArray before = Snapshot();
    for (auto& record : records) {
        record->Undo(designer.get());
        record->Redo(designer.get());
        // Checked after each record, so a failure points at the one that changed the design.
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(UndoRecordsTest, RecordsOfKindsTheObjectDoesNotHaveDoNothing)
{
    // Text alignment and control order name objects of other classes; on a
    // report header they change nothing.
    CDSObject* header = Report()->AddReportHeader();
    const QByteArray before = Snapshot();
    // The path resolves here, but to an object without a text alignment, so the record must check
    // what it found before using it.
    CObjectTextAlignMemento align(MakePath(PathKind::ReportHeader, 0), 2);
    align.Undo(designer.get());
    CControlOrderMemento control(header, 0);
    control.Undo(designer.get());
    EXPECT_EQ(Snapshot(), before);
    // The held value is still 2: with nothing changed, nothing was swapped into the record.
    EXPECT_EQ(align.GetTextAlign(), 2);
}

TEST_F(UndoRecordsTest, RestoredObjectsFollowUndoAddToSelection)
{
    Probe* probes[3] = {AddProbe(), AddProbe(), AddProbe()};
    // The group makes one step of the three records, which is what lets the selection build up
    // across them.
    manager->BeginMacro();
    for (Probe* probe : probes) {
        probe->RecordPropertyChange(kRefreshAppearance);
        probe->SetTag(QStringLiteral("changed"));
    }
    manager->EndMacro();
    // Starts from a selection without probes, so what is found after undo was put there by the
    // records.
    selection->SelectReport();

    manager->Undo();
    // The last child is applied first and replaces the selection; the others join it.
    ASSERT_EQ(selection->GetCount(), 3);
    EXPECT_EQ(selection->GetAt(0), probes[2]);
    EXPECT_EQ(selection->GetAt(1), probes[1]);
    EXPECT_EQ(selection->GetAt(2), probes[0]);
    for (Probe* probe : probes)
        EXPECT_TRUE(probe->GetTag().isEmpty());

    selection->SelectReport();
    manager->Redo();
    ASSERT_EQ(selection->GetCount(), 3);
    // Redo applies the children in recording order, so the selection is now built from the first
    // probe to the last.
    EXPECT_EQ(selection->GetAt(0), probes[0]);
    EXPECT_EQ(selection->GetAt(2), probes[2]);

    // Already selected objects are not selected again.
    manager->Undo();
    // Undo starts with the last probe, which would come first if it were selected anew. As it is
    // selected already, the order left by redo stays.
    EXPECT_EQ(selection->GetAt(0), probes[0]);
    EXPECT_TRUE(UndoAddToSelection);
}

// Controls of a report header: a static box, a field box and a line, in that z-order.
class ControlRecordsTest : public UndoRecordsTest {
protected:
    void SetUp() override
    {
        UndoRecordsTest::SetUp();
        // The dynamic_cast and the assertions stop the setup early, so later code can use header
        // and cell without checking them.
        header = dynamic_cast<CDSSection*>(Report()->AddReportHeader());
        ASSERT_NE(header, nullptr);
        cell = header->GetCell(0);
        ASSERT_NE(cell, nullptr);
        const int16_t types[] = {ControlType::StaticBox, ControlType::FieldBox, ControlType::Line};
        // The controls are created back to front and get the indexes 0, 1 and 2 that the tests
        // rely on.
        for (int16_t type : types)
            ASSERT_NE(cell->CreateControl(type, true), nullptr);
        Box()->SetText(QStringLiteral("Title"));
        cell->GetControl(0)->SetBounds(5, 6, 70, 20);
        cell->GetControl(1)->SetBounds(80, 6, 60, 20);
        cell->GetControl(2)->SetBounds(0, 30, 140, 2);
    }
    // Re-read through the cell: undo and redo may rebuild the controls.
    CDSBandCell* Cell() const { return dynamic_cast<CDSSection*>(Report()->ReportHeaders()[0].get())->GetCell(0); }
    // Returns the first static box in z-order, or null when there is none, which the delete test
    // uses to see that the box is gone.
    CDSStaticBox* Box() const
    {
        for (int i = 0; i < Cell()->GetControlCount(); ++i)
            if (auto* box = dynamic_cast<CDSStaticBox*>(Cell()->GetControl(i)))
                return box;
        return nullptr;
    }
    // Describes the z-order by control kind. Unlike pointers, the kinds can still be compared
    // after the controls have been rebuilt.
    std::vector<int16_t> Kinds() const
    {
        std::vector<int16_t> kinds;
        for (int i = 0; i < Cell()->GetControlCount(); ++i)
            kinds.push_back(Cell()->GetControl(i)->GetControlKind());
        return kinds;
    }

    // These two are the objects found in SetUp. Tests that may cause a rebuild use Cell() and
    // Box() instead.
    CDSSection* header = nullptr;
    CDSBandCell* cell = nullptr;
};

TEST_F(ControlRecordsTest, ControlOrderRecordSwapsTheZOrder)
{
    using KindList = std::vector<int16_t>;
    struct Case {
        const char* what;
        int from;
        int to;
        KindList after;
    };
    const Case cases[] = {
        {"to the back", 2, 0, {ControlType::Line, ControlType::StaticBox, ControlType::FieldBox}},
        {"to the front", 0, 2, {ControlType::FieldBox, ControlType::Line, ControlType::StaticBox}},
    };
    const KindList start{ControlType::StaticBox, ControlType::FieldBox, ControlType::Line};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row ends with an undo, which brings the fixture's order back for the next one. The
        // push in that next row then drops the undone record.
        ASSERT_EQ(Kinds(), start);
        const QByteArray before = Snapshot();
        CDSControl* control = Cell()->GetControl(c.from);
        Cell()->MoveControl(control, c.to);
        // Built after the move, so its path carries the new index while the old one is passed
        // separately. Taking the line from 2 to 0 gives path index 0 and old index 2.
        manager->Push(std::make_unique<CControlOrderMemento>(control, c.from));
        auto* record = dynamic_cast<CControlOrderMemento*>(manager->GetAt(manager->GetCurrentIndex()));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetPath().index, c.to);
        EXPECT_EQ(record->GetPath().kind, PathKind::ReportHeaderControl);
        EXPECT_EQ(Kinds(), c.after);
        CycleTwice(before, Snapshot());
        EXPECT_EQ(Kinds(), c.after);
        // Undo and redo have run equally often by now, so the path and the old index are back to
        // the values they were built with.
        EXPECT_EQ(record->GetPath().index, c.to);
        EXPECT_EQ(record->GetOldIndex(), c.from);
        manager->Undo();
        EXPECT_EQ(Kinds(), start);
        // The moved control is selected again.
        EXPECT_EQ(selection->GetAt(0), Cell()->GetControl(c.from));
    }
}

TEST_F(ControlRecordsTest, SectionHeightRecordSwapsTheHeight)
{
    const int32_t old = header->GetHeightInPixels();
    const QByteArray before = Snapshot();
    // Reads the height from the section by itself, so it must be pushed before the height is
    // changed.
    manager->Push(std::make_unique<CSectionHeightMemento>(header));
    auto* record = dynamic_cast<CSectionHeightMemento*>(manager->GetAt(0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetHeight(), old);
    EXPECT_EQ(record->GetWeight(), 4);
    ASSERT_TRUE(header->SetHeightInPixels(old + 37));
    CycleTwice(before, Snapshot());
    EXPECT_EQ(header->GetHeightInPixels(), old + 37);
    EXPECT_EQ(record->GetHeight(), old);
    manager->Undo();
    EXPECT_EQ(header->GetHeightInPixels(), old);
    // Shows the swap directly: after undo the section has the old height and the record holds old
    // + 37, ready for the redo.
    EXPECT_EQ(record->GetHeight(), old + 37);
    // Compared with the pointer from SetUp, so restoring a height must leave the section object in
    // place.
    EXPECT_EQ(selection->GetAt(0), header);
}

TEST_F(ControlRecordsTest, TextAlignRecordSwapsTheAlignmentOfAStaticBox)
{
    CDSStaticBox* box = Box();
    ObjectPath path;
    box->GetObjectPath(path);
    const int32_t old = box->TextAlign();
    // Chooses a value that surely differs from the present one: 2 becomes 1 and anything else
    // becomes 2.
    const int32_t changed = old == 2 ? 1 : 2;
    const QByteArray before = Snapshot();
    // Here the caller supplies the old value, unlike the height record, so pushing before or after
    // the change would hold the same alignment.
    manager->Push(std::make_unique<CObjectTextAlignMemento>(path, old));
    box->SetTextAlign(changed);
    auto* record = dynamic_cast<CObjectTextAlignMemento*>(manager->GetAt(0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetWeight(), 4);
    CycleTwice(before, Snapshot());
    EXPECT_EQ(Box()->TextAlign(), changed);
    EXPECT_EQ(record->GetTextAlign(), old);
    manager->Undo();
    EXPECT_EQ(Box()->TextAlign(), old);
    EXPECT_EQ(record->GetTextAlign(), changed);
}

TEST_F(ControlRecordsTest, PropertyRecordOfAControlSwapsItsText)
{
    struct Case {
        const char* what;
        std::function<void(CDSControl*)> change;
    };
    // The rows build on each other: each leaves its change in place, so the box ends with new
    // bounds, colour and text.
    const Case cases[] = {
        {"bounds", [](CDSControl* c) { c->SetBounds(12, 14, 90, 33); }},
        {"back colour", [](CDSControl* c) { c->SetBackColor(0x00FF00); }},
        {"static text", [](CDSControl* c) { dynamic_cast<CDSStaticBox*>(c)->SetText(QStringLiteral("Other")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = Snapshot();
        // Fetched anew for each row, because the cycle of the previous row may have replaced the
        // control.
        CDSControl* box = Box();
        box->RecordPropertyChange(kRefreshAppearance);
        c.change(box);
        auto* record = dynamic_cast<CObjectPropertyMemento*>(manager->GetAt(manager->GetCurrentIndex()));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetPath().kind, PathKind::ReportHeaderControl);
        CycleTwice(before, Snapshot());
    }
    // Takes back the last row alone. The text returns to "Title", while left 12 and width 90 from
    // the first row remain.
    manager->Undo();
    EXPECT_EQ(Box()->GetText(), QStringLiteral("Title"));
    const RECT bounds = Box()->GetBoundsRect();
    EXPECT_EQ(bounds.left, 12);
    EXPECT_EQ(bounds.right - bounds.left, 90);
}

TEST_F(ControlRecordsTest, AddRecordOfAControlDeletesAndRecreatesIt)
{
    const QByteArray before = Snapshot();
    CDSControl* added = Cell()->CreateControl(ControlType::StaticBox, true);
    ASSERT_NE(added, nullptr);
    dynamic_cast<CDSStaticBox*>(added)->SetText(QStringLiteral("Added"));
    added->SetBounds(40, 40, 50, 16);
    // Put between the existing controls, so redo must insert the control at index 1; appending it
    // would place it at 3.
    Cell()->MoveControl(added, 1);
    auto record = std::make_unique<CAddObjectMemento>(added);
    CAddObjectMemento* raw = record.get();
    manager->Push(std::move(record));
    const QByteArray after = Snapshot();
    manager->Undo();
    EXPECT_EQ(Cell()->GetControlCount(), 3);
    EXPECT_FALSE(raw->GetText().IsEmpty());
    manager->Redo();
    ASSERT_EQ(Cell()->GetControlCount(), 4);
    // Looked up again by position, since the control first added was deleted by the undo.
    auto* back = dynamic_cast<CDSStaticBox*>(Cell()->GetControl(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetText(), QStringLiteral("Added"));
    EXPECT_TRUE(raw->GetText().IsEmpty());
    CycleTwice(before, after);
}

TEST_F(ControlRecordsTest, DeleteRecordOfAControlRecreatesIt)
{
    const QByteArray before = Snapshot();
    DeleteDesignObject(Box());
    // The fixture creates a single static box, so null here means that this box was deleted.
    EXPECT_EQ(Box(), nullptr);
    auto* record = dynamic_cast<CDeleteObjectMemento*>(manager->GetAt(manager->GetCurrentIndex()));
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->GetText().IsEmpty());
    // The record remembers the place in the z-order, 0 for the rearmost control, and undo uses it
    // to put the box back behind the other two.
    EXPECT_EQ(record->GetPath().index, 0);
    const QByteArray after = Snapshot();
    CycleTwice(before, after);
    manager->Undo();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Cell()->GetControl(0), Box());
    EXPECT_EQ(Box()->GetText(), QStringLiteral("Title"));
    // The recreated box is also selected, although it is a new object and the selection was made
    // on the old one.
    EXPECT_EQ(selection->GetAt(0), Box());
}

TEST(MementoText, OwnsItsBuffer)
{
    CMementoText text;
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(text.Length(), 0);
    // Allocated with the COM task allocator because Adopt takes the buffer over; the test must not
    // free it afterwards.
    auto* buffer = static_cast<BYTE*>(CoTaskMemAlloc(3));
    memcpy(buffer, "abc", 3);
    text.Adopt(buffer, 3);
    EXPECT_EQ(text.Length(), 3);
    CMementoText other;
    // The buffers change places without copying. The other text was empty, so this one is empty
    // now and the 3 bytes have a single owner.
    other.Swap(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(other.Length(), 3);
    // A null buffer counts as empty whatever length comes with it, so the 5 is dropped and the 3
    // bytes held before are gone.
    other.Adopt(nullptr, 5);
    EXPECT_EQ(other.Length(), 0);
}

} // namespace
