/*
 * Copies and pastes each family of design objects. On a copy, PrepareCopy saves the selected
 * objects into matching engine objects of the scratch report, and CaptureEngineObjects adds these
 * to the captured text. On a paste, RecordReplaced removes or records what will be replaced,
 * RestoreEngineObjects prepares engine objects and lets each take the next piece of text, and
 * CreateDesignObjects builds or fills design objects from them. Both ways have to visit the
 * objects in the same order, as the text is read in sequence. A state that cannot go on throws a
 * CKXException.
 */
#include "editing/copy_cut_paste_states.h"

#include "editing/detail_grid_memento.h"
#include "editing/report_memento.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/column.h"
#include "model/column_cell_base.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title.h"
#include "model/column_title_cell.h"
#include "model/control_factory.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/group.h"
#include "model/group_footer.h"
#include "model/group_header.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "platform/win/message_box.h"
#include "toolkit/kx_exception.h"
#include "toolkit/message_box.h"
#include "model/design_host.h"

#include "kx/com/bstr.h"
#include "kx/com/task_memory.h"
#include "kx/designer_enums.h"

#include <QtEndian>

namespace KXDesign::KXCopyCutPaste {

namespace {

// Pasting a control of this type makes its column cell or section able to grow.
constexpr int16_t kSubReportType = 9;
// A copy moves right and down by this much per step when it would cover an equal control exactly.
constexpr int kPasteStep = 8;

void Check(HRESULT hr)
{
    if (FAILED(hr))
        throw KXReuse::CKXException(QStringLiteral("The engine refused a clipboard object."));
}

bool Confirmed(UINT question) { return KXReuse::AskOkCancelRes(question) == KXPlatform::IDOK; }

// The right and bottom edges are outside: in 0,0,100,50 the point 99,49 is in and 100,50 is not.
bool InRect(const RECT& r, LONG x, LONG y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void Offset(RECT& r, LONG dx, LONG dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

// Throws for null as well, since the cast of a null pointer is null; callers need no test of their
// own.
CDSSection* AsSection(CDSObject* object)
{
    auto* section = dynamic_cast<CDSSection*>(object);
    if (!section)
        throw KXReuse::CKXException(QStringLiteral("The pasted object is no section."));
    return section;
}

} // namespace

// ---- report

void CStateCCPReport::RecordReplaced()
{
    // The whole report is recorded, because LoadDesign later loads a complete design in its place;
    // no add record follows.
    UndoManager()->Push(std::make_unique<KXUndoRedo::CReportMemento>(Report()));
}

// A blank report has nothing to lose, so the question is asked for a filled one only.
bool CStateCCPReport::ConfirmReplace() { return Report()->IsBlank() || Confirmed(26048); }

void CStateCCPReport::PrepareCopy() { Report()->Save(ScratchObject().Get(), true); }

void CStateCCPReport::CaptureEngineObjects() { Check(ScratchObject()->AddToCapture()); }

void CStateCCPReport::RestoreEngineObjects(const BYTE*, LONG) { Check(ScratchObject()->TakeRestoredText()); }

void CStateCCPReport::CreateDesignObjects() { Designer()->LoadDesign(Scratch()); }

// ---- page header and footer

void CStateCCPPageHeader::RecordReplaced()
{
    // The report holds one page header, so the old one goes before InsertPageHeader is called.
    if (CDSObject* old = Report()->PageHeader())
        DeleteDesignObject(old);
}

bool CStateCCPPageHeader::ConfirmReplace() { return !Report()->PageHeader() || Confirmed(26044); }

void CStateCCPPageHeader::PrepareCopy()
{
    CDSObject* header = Report()->PageHeader();
    if (!header)
        throw KXReuse::CKXException(QStringLiteral("There is no page header to copy."));
    header->Save(AddScratchSection(GetSectionType()).Get(), true);
}

void CStateCCPPageHeader::CreateDesignObjects()
{
    CDSSection* header = AsSection(Report()->InsertPageHeader());
    // Loaded before FinishSectionPaste, which renames the controls that the load brings in, and
    // recorded once it is complete.
    header->LoadWithLinks(FirstScratchSection().Get(), true);
    FinishSectionPaste(header);
    RecordAdded(header);
}

void CStateCCPPageFooter::RecordReplaced()
{
    if (CDSObject* old = Report()->PageFooter())
        DeleteDesignObject(old);
}

bool CStateCCPPageFooter::ConfirmReplace() { return !Report()->PageFooter() || Confirmed(26045); }

void CStateCCPPageFooter::PrepareCopy()
{
    CDSObject* footer = Report()->PageFooter();
    if (!footer)
        throw KXReuse::CKXException(QStringLiteral("There is no page footer to copy."));
    footer->Save(AddScratchSection(GetSectionType()).Get(), true);
}

void CStateCCPPageFooter::CreateDesignObjects()
{
    CDSSection* footer = AsSection(Report()->InsertPageFooter());
    footer->LoadWithLinks(FirstScratchSection().Get(), true);
    FinishSectionPaste(footer);
    RecordAdded(footer);
}

// ---- report headers and footers

namespace {

// Adds and fills a report header or footer, chosen by the member function pointer. The load brings
// the engine's name along, so a kept name needs no further call; a taken or empty one is replaced
// after the load, which would otherwise overwrite the new name.
void PasteReportBand(CCopyCutPasteStateBase&, CDSReport* report, CDSObject* (CDSReport::*add)(),
                     KXEngine::IEngineObject* engine, const QString& engineName, int32_t kind)
{
    // The name is tested before the new band exists.
    const bool keep = !engineName.isEmpty() && report->IsNameUnique(engineName);
    CDSObject* band = (report->*add)();
    band->LoadWithLinks(engine, true);
    if (!keep)
        band->SetName(report->MakeSectionName(kind));
}

} // namespace

void CStateCCPReportHeader::PrepareCopy()
{
    // A report can have several report headers, so the selected one is copied, whereas the page
    // header comes from the report itself.
    CDSObject* header = Selection()->GetAt(0);
    if (!header)
        throw KXReuse::CKXException(QStringLiteral("There is no report header to copy."));
    header->Save(AddScratchSection(GetSectionType()).Get(), true);
}

void CStateCCPReportHeader::CreateDesignObjects()
{
    ComPtr<KXEngine::IEngineObject> engine = FirstScratchSection();
    PasteReportBand(*this, Report(), &CDSReport::AddReportHeader, engine.Get(), EngineName(engine.Get()),
                    kSectionReportHeader);
    // PasteReportBand returns nothing; the new band is taken from the end of the list.
    CDSSection* header = AsSection(Report()->ReportHeaders().back().get());
    FinishSectionPaste(header);
    RecordAdded(header);
}

void CStateCCPReportFooter::PrepareCopy()
{
    CDSObject* footer = Selection()->GetAt(0);
    if (!footer)
        throw KXReuse::CKXException(QStringLiteral("There is no report footer to copy."));
    footer->Save(AddScratchSection(GetSectionType()).Get(), true);
}

void CStateCCPReportFooter::CreateDesignObjects()
{
    ComPtr<KXEngine::IEngineObject> engine = FirstScratchSection();
    PasteReportBand(*this, Report(), &CDSReport::AddReportFooter, engine.Get(), EngineName(engine.Get()),
                    kSectionReportFooter);
    CDSSection* footer = AsSection(Report()->ReportFooters().back().get());
    FinishSectionPaste(footer);
    RecordAdded(footer);
}

// ---- controls

void CStateCCPControl::GetDesignerData(BYTE** data, LONG* length)
{
    *data = nullptr;
    *length = 0;
    // The types are stored beside the engine text because RestoreEngineObjects has to add each
    // control with its type before the control can take its text. They follow the selection's
    // order and skip other objects, just as PrepareCopy does, so type i belongs to text i.
    std::vector<int32_t> types;
    for (CDSObject* object : Selection()->Objects())
        if (auto* control = dynamic_cast<CDSControl*>(object))
            types.push_back(NormalizeControlType(control->GetControlKind()));
    if (types.empty())
        return;
    // Task memory, because the manager frees it with CoTaskMemFree.
    auto* buffer = static_cast<BYTE*>(CoTaskMemAlloc(4 * types.size()));
    if (!buffer)
        return;
    // The byte order is fixed: types 2 and 9 become 02 00 00 00 09 00 00 00, length 8.
    for (size_t i = 0; i < types.size(); ++i)
        qToLittleEndian<int32_t>(types[i], buffer + 4 * i);
    *data = buffer;
    *length = LONG(4 * types.size());
}

void CStateCCPControl::PrepareCopy()
{
    // The report header is just a carrier for the controls; RestoreEngineObjects uses the same
    // one, whatever section the controls came from.
    ComPtr<KXEngine::IEngineObject> section = AddScratchSection(kSectionReportHeader);
    ComPtr<KXEngine::IEngineCollection> controls = Collection(section.Get(), u"Controls");
    for (CDSObject* object : Selection()->Objects()) {
        auto* control = dynamic_cast<CDSControl*>(object);
        if (!control)
            continue;
        ComPtr<KXEngine::IEngineObject> item;
        Check(controls->AddControl(NormalizeControlType(control->GetControlKind()), item.GetAddressOf()));
        control->Save(item.Get(), true);
    }
}

void CStateCCPControl::CaptureEngineObjects()
{
    ComPtr<KXEngine::IEngineCollection> controls = Collection(FirstScratchSection().Get(), u"Controls");
    const LONG count = Count(controls.Get());
    for (LONG i = 1; i <= count; ++i)
        Check(Item(controls.Get(), i)->AddToCapture());
}

void CStateCCPControl::RestoreEngineObjects(const BYTE* data, LONG length)
{
    // Cleared first, so that a failure below cannot leave the target of an earlier paste.
    m_targetCell = nullptr;
    // Four bytes stand for one control: 8 bytes make two, 0 bytes make none, and 10 bytes are
    // refused.
    if (length < 0 || length % 4 != 0)
        throw KXReuse::CKXException(QStringLiteral("The clipboard's control list is damaged."));
    ComPtr<KXEngine::IEngineObject> section = AddScratchSection(kSectionReportHeader);
    ComPtr<KXEngine::IEngineCollection> controls = Collection(section.Get(), u"Controls");
    for (LONG i = 0; i < length / 4; ++i) {
        const int32_t type = qFromLittleEndian<int32_t>(data + 4 * i);
        ComPtr<KXEngine::IEngineObject> item;
        Check(controls->AddControl(type, item.GetAddressOf()));
        Check(item->TakeRestoredText());
    }
    // The target is picked while the selection is still the user's, as CreateDesignObjects changes
    // it. A section gives its first cell, a control the cell it sits in, a column cell itself;
    // other kinds leave the target null and nothing is created.
    CDSObject* first = Selection()->GetAt(0);
    switch (Selection()->GetSelectionKind()) {
    case kxdssPageHeader: case kxdssPageFooter: case kxdssReportHeader: case kxdssReportFooter:
    case kxdssGroupHeader: case kxdssGroupFooter:
        if (auto* section = dynamic_cast<CDSSection*>(first))
            m_targetCell = section->GetCell(0);
        break;
    case kxdssControlSingle: case kxdssControlMulti:
        if (auto* control = dynamic_cast<CDSControl*>(first))
            m_targetCell = control->GetCell();
        break;
    case kxdssColumnContentCell: case kxdssColumnTitleCell:
        m_targetCell = dynamic_cast<CDSBandCell*>(first);
        break;
    default: break;
    }
}

void CStateCCPControl::CreateDesignObjects()
{
    CDSBandCell* cell = m_targetCell;
    m_targetCell = nullptr;
    if (!cell)
        return;
    ComPtr<KXEngine::IEngineCollection> controls = Collection(FirstScratchSection().Get(), u"Controls");
    const LONG count = Count(controls.Get());
    const RECT& cellRect = cell->GetRect();
    // Control positions count from the cell's corner: a cell from 20,100 to 220,150 gives the area
    // 0,0,200,50.
    const RECT area{0, 0, cellRect.right - cellRect.left, cellRect.bottom - cellRect.top};
    // One corner inside is enough: with that area a control from 190,40 to 290,90 stays, while one
    // from -10,-10 to 200,50 has neither corner inside and moves to 0,0.
    const auto cornerInArea = [&area](const RECT& r) {
        return InRect(area, r.left, r.top) || InRect(area, r.right, r.bottom);
    };
    bool refused = false;
    bool placedAny = false;
    // The shift found for the first placed control, used for all later ones so that the group
    // keeps its arrangement.
    LONG offsetX = 0;
    LONG offsetY = 0;
    for (LONG i = 1; i <= count; ++i) {
        ComPtr<KXEngine::IEngineObject> engine = Item(controls.Get(), i);
        CComBSTR className;
        engine->get_ClassName(&className);
        const int16_t type = ControlTypeOfEngineClass(className.ToQString());
        // A type the cell cannot hold is skipped and the rest goes on; one message at the end
        // covers all of them.
        if (!cell->CanHoldControlType(type, 0, 0)) {
            refused = true;
            continue;
        }
        CDSControl* control = cell->CreateControl(type, false);
        if (!control) {
            refused = true;
            continue;
        }
        control->LoadWithLinks(engine.Get(), true);
        NameControl(control);

        if (!cornerInArea(control->GetBoundsRect())) {
            control->SetLeftPixels(0);
            control->SetTopPixels(0);
        }
        RECT r = control->GetBoundsRect();
        // Only the first placed control looks for a free spot. If its copy lands at 16,16 on an
        // equal control, it moves to 24,24; if an equal one lies there too, it moves to 32,32 and
        // the shift is 16. A control of another size or place does not count as covered.
        if (!placedAny) {
            // Step off every control that lies exactly where the copy lands.
            CDSControl* hit = cell->HitTestControl(r.left, r.top, control);
            while (hit && SameRect(hit->GetBoundsRect(), r)) {
                Offset(r, kPasteStep, kPasteStep);
                offsetX += kPasteStep;
                offsetY += kPasteStep;
                if (!cornerInArea(r)) {
                    // Stepped out of the cell: back to the top left corner with its size kept,
                    // which also ends the search.
                    Offset(r, -r.left, -r.top);
                    break;
                }
                hit = cell->HitTestControl(r.left, r.top, control);
            }
        } else {
            Offset(r, offsetX, offsetY);
        }
        control->SetBoundsRect(r);

        if (type == kSubReportType) {
            // In a column the content cell itself grows, elsewhere the section that owns the cell;
            // where neither applies, nothing is set.
            if (auto* content = dynamic_cast<CDSColumnContentCell*>(cell))
                content->SetCanGrow(true);
            else if (auto* section = dynamic_cast<CDSSection*>(cell->GetOwner()))
                section->SetCanGrow(true);
        }
        Controller()->NotifyChange(kChangeObjectName, control);
        // False for the first, which drops the old selection, and true for the rest, which join
        // it.
        control->Select(placedAny);
        placedAny = true;
        // One record per control; the manager's undo group makes them one step.
        RecordAdded(control);
    }
    if (refused)
        KXReuse::ShowMessageBoxRes(26049, KXPlatform::MB_ICONINFORMATION);
}

bool CStateCCPControl::CanPasteHere(long kind)
{
    // The kinds match those for which RestoreEngineObjects finds a target; a column cell counts
    // only while it is a free cell.
    switch (kind) {
    case kxdssPageHeader: case kxdssPageFooter: case kxdssReportHeader: case kxdssReportFooter:
    case kxdssControlSingle: case kxdssControlMulti: case kxdssGroupHeader: case kxdssGroupFooter:
        return true;
    case kxdssColumnContentCell: case kxdssColumnTitleCell: {
        auto* cell = dynamic_cast<CDSBandCell*>(Selection()->GetAt(0));
        return cell && cell->IsFreeCell();
    }
    default: return false;
    }
}

// ---- parameters

void CStateCCParameter::PrepareCopy()
{
    ComPtr<KXEngine::IEngineCollection> parameters = Collection(ScratchObject().Get(), u"Parameters");
    for (CDSObject* parameter : Selection()->Objects()) {
        ComPtr<KXEngine::IEngineObject> item;
        Check(parameters->Add(item.GetAddressOf()));
        parameter->Save(item.Get(), true);
    }
}

void CStateCCParameter::CaptureEngineObjects()
{
    ComPtr<KXEngine::IEngineCollection> parameters = Collection(ScratchObject().Get(), u"Parameters");
    const LONG count = Count(parameters.Get());
    for (LONG i = 1; i <= count; ++i)
        Check(Item(parameters.Get(), i)->AddToCapture());
}

void CStateCCParameter::RestoreEngineObjects(const BYTE*, LONG)
{
    ComPtr<KXEngine::IEngineCollection> parameters = Collection(ScratchObject().Get(), u"Parameters");
    // The number of parameters is not stored; the end of the text ends the loop. Two parameters
    // make two rounds: after the first the text is not at its end, after the second it is. The
    // test comes last, so at least one is expected.
    do {
        ComPtr<KXEngine::IEngineObject> item;
        Check(parameters->Add(item.GetAddressOf()));
        Check(item->TakeRestoredText());
    } while (!IsRestoreAtEnd());
}

void CStateCCParameter::CreateDesignObjects()
{
    ComPtr<KXEngine::IEngineCollection> parameters = Collection(ScratchObject().Get(), u"Parameters");
    const LONG count = Count(parameters.Get());
    for (LONG i = 1; i <= count; ++i) {
        ComPtr<KXEngine::IEngineObject> engine = Item(parameters.Get(), i);
        const QString name = EngineName(engine.Get());
        // Tested before AddParameter, so the new parameter cannot meet its own name; the load
        // brings the old name along and SetName replaces it where needed.
        const bool keep = !name.isEmpty() && Report()->IsParameterNameUnique(name);
        CDSObject* parameter = Report()->AddParameter();
        parameter->LoadWithLinks(engine.Get(), true);
        if (!keep)
            parameter->SetName(Report()->MakeParameterName());
        Controller()->NotifyChange(kChangeObjectName, parameter);
        parameter->Select(true);
        RecordAdded(parameter);
    }
}

// ---- detail grid

namespace {

CDSDetailGrid* GridOf(CDSReport* report) { return dynamic_cast<CDSDetailGrid*>(report->DetailGrid()); }

// Throws where GridOf gives null, for the steps that cannot do without a grid.
CDSDetailGrid* RequiredGrid(CDSReport* report)
{
    CDSDetailGrid* grid = GridOf(report);
    if (!grid)
        throw KXReuse::CKXException(QStringLiteral("The report has no detail grid."));
    return grid;
}

// A selected header or footer leads to its group through the owner; an empty selection or an
// object outside a group gives null.
CDSGroup* GroupOfSelection(CSelectionSet* selection)
{
    CDSObject* first = selection->GetAt(0);
    if (auto* group = dynamic_cast<CDSGroup*>(first))
        return group;
    return first ? dynamic_cast<CDSGroup*>(first->GetOwner()) : nullptr;
}

} // namespace

// Control naming in the cells of a group's header and footer.
void CCopyCutPasteStateBase::NameSectionControls(CDSGroup* group) const
{
    if (!group)
        return;
    // The casts give the list one element type; a missing header or footer is null and drops out
    // at the dynamic_cast.
    for (CDSObject* part : {static_cast<CDSObject*>(group->GetHeader()), static_cast<CDSObject*>(group->GetFooter())})
        if (auto* section = dynamic_cast<CDSSection*>(part))
            for (int i = 0; i < section->GetCellCount(); ++i)
                NameCellControls(section->GetCell(i));
}

void CStateCCPDetailGrid::RecordReplaced()
{
    if (CDSObject* old = Report()->DetailGrid())
        DeleteDesignObject(old);
}

bool CStateCCPDetailGrid::ConfirmReplace() { return !Report()->DetailGrid() || Confirmed(26046); }

void CStateCCPDetailGrid::PrepareCopy() { RequiredGrid(Report())->Save(ScratchGrid().Get(), true); }

void CStateCCPDetailGrid::CaptureEngineObjects() { Check(ScratchGrid()->AddToCapture()); }

void CStateCCPDetailGrid::RestoreEngineObjects(const BYTE*, LONG) { Check(ScratchGrid()->TakeRestoredText()); }

void CStateCCPDetailGrid::CreateDesignObjects()
{
    ComPtr<KXEngine::IEngineObject> engine = ScratchGrid();
    auto* grid = dynamic_cast<CDSDetailGrid*>(Report()->InsertDetailGrid());
    if (!grid)
        throw KXReuse::CKXException(QStringLiteral("The detail grid could not be made."));
    // The load brings in the controls' old names, so the naming follows it: first the cells of the
    // content and title rows, then the groups' headers and footers.
    grid->LoadWithLinks(engine.Get(), true);
    for (CDSSection* row : {static_cast<CDSSection*>(grid->GetContent()), static_cast<CDSSection*>(grid->GetTitle())})
        if (row)
            for (int i = 0; i < row->GetCellCount(); ++i)
                NameCellControls(row->GetCell(i));
    for (const auto& group : grid->Groups())
        NameSectionControls(group.get());
    Report()->BeginLayoutChange();
    Report()->EndLayoutChange();
    grid->Select(true);
    RecordAdded(grid);
}

// ---- columns

void CStateCCPColumn::RecordReplaced()
{
    // The whole grid is recorded here, which is why CreateDesignObjects pushes no add record for
    // its columns: undo brings back the grid as it was.
    UndoManager()->Push(std::make_unique<KXUndoRedo::CDetailGridMemento>(RequiredGrid(Report())));
}

void CStateCCPColumn::PrepareCopy()
{
    ComPtr<KXEngine::IEngineCollection> columns = Collection(ScratchGrid().Get(), u"Columns");
    for (CDSObject* object : Selection()->Objects()) {
        CDSColumn* column = dynamic_cast<CDSColumn*>(object);
        if (!column)
            if (auto* cell = dynamic_cast<CDSColumnCellBase*>(object))
                column = cell->GetColumn(); // a title group cell has none
        if (!column)
            continue;
        ComPtr<KXEngine::IEngineObject> item;
        Check(columns->Add(item.GetAddressOf()));
        column->Save(item.Get(), true);
        // The content and title cells are saved into their own engine children, as
        // CaptureEngineObjects takes three pieces of text per column.
        if (CDSObject* content = column->GetContentCell())
            content->Save(Child(item.Get(), u"ContentCell").Get(), true);
        if (CDSObject* title = column->GetTitleCell())
            title->Save(Child(item.Get(), u"TitleCell").Get(), true);
    }
}

void CStateCCPColumn::CaptureEngineObjects()
{
    // Three pieces per column in the order column, content cell, title cell; RestoreEngineObjects
    // must take them in this order.
    for (const ComPtr<KXEngine::IEngineObject>& column : Items(Collection(ScratchGrid().Get(), u"Columns").Get())) {
        Check(column->AddToCapture());
        Check(Child(column.Get(), u"ContentCell")->AddToCapture());
        Check(Child(column.Get(), u"TitleCell")->AddToCapture());
    }
}

void CStateCCPColumn::RestoreEngineObjects(const BYTE*, LONG)
{
    ComPtr<KXEngine::IEngineCollection> columns = Collection(ScratchGrid().Get(), u"Columns");
    // The end is tested before each column, unlike in the parameters' loop, so a text without
    // columns adds none. A text of two columns has six pieces and makes two rounds.
    while (!IsRestoreAtEnd()) {
        ComPtr<KXEngine::IEngineObject> item;
        Check(columns->Add(item.GetAddressOf()));
        Check(item->TakeRestoredText());
        Check(Child(item.Get(), u"ContentCell")->TakeRestoredText());
        Check(Child(item.Get(), u"TitleCell")->TakeRestoredText());
    }
}

void CStateCCPColumn::CreateDesignObjects()
{
    CDSDetailGrid* grid = RequiredGrid(Report());
    bool pasted = false;
    for (const ComPtr<KXEngine::IEngineObject>& engine : Items(Collection(ScratchGrid().Get(), u"Columns").Get())) {
        const QString name = EngineName(engine.Get());
        const bool keep = !name.isEmpty() && Report()->IsColumnNameUnique(name);
        CDSColumn* column = grid->AddColumn(true);
        column->LoadWithLinks(engine.Get(), true);
        if (CDSObject* content = column->GetContentCell())
            content->LoadWithLinks(Child(engine.Get(), u"ContentCell").Get(), true);
        if (CDSObject* title = column->GetTitleCell())
            title->LoadWithLinks(Child(engine.Get(), u"TitleCell").Get(), true);
        if (!keep)
            column->SetName(Report()->MakeColumnName());
        NameCellControls(column->GetTitleCell());
        NameCellControls(column->GetContentCell());
        Controller()->NotifyChange(kChangeChildObjects, grid);
        if (CDSObject* content = column->GetContentCell())
            content->Select(true);
        pasted = true;
    }
    // Once for all pasted columns, after the last one is loaded.
    grid->RelayoutTitle();
    if (!pasted)
        return;
    // The first selected object may be a column or one of its cells; either way the column to
    // scroll to is found.
    CDSObject* first = Selection()->GetAt(0);
    CDSColumn* shown = dynamic_cast<CDSColumn*>(first);
    if (!shown)
        if (auto* cell = dynamic_cast<CDSColumnCellBase*>(first))
            shown = cell->GetColumn();
    if (shown)
        grid->EnsureCellColumnVisible(shown);
}

// A column needs a grid to go into, whatever is selected.
bool CStateCCPColumn::CanPasteHere(long) { return Report()->DetailGrid() != nullptr; }


// ---- groups

void CStateCCPGroup::PrepareCopy()
{
    CDSGroup* group = GroupOfSelection(Selection());
    if (!group)
        throw KXReuse::CKXException(QStringLiteral("There is no group to copy."));
    ComPtr<KXEngine::IEngineObject> item;
    Check(Collection(ScratchGrid().Get(), u"Groups")->Add(item.GetAddressOf()));
    group->Save(item.Get(), true);
}

void CStateCCPGroup::CaptureEngineObjects()
{
    // PrepareCopy added one group, so position 1 is the one to take.
    Check(Item(Collection(ScratchGrid().Get(), u"Groups").Get(), 1)->AddToCapture());
}

void CStateCCPGroup::RestoreEngineObjects(const BYTE*, LONG)
{
    ComPtr<KXEngine::IEngineObject> item;
    Check(Collection(ScratchGrid().Get(), u"Groups")->Add(item.GetAddressOf()));
    Check(item->TakeRestoredText());
}

void CStateCCPGroup::CreateDesignObjects()
{
    ComPtr<KXEngine::IEngineObject> engine = Item(Collection(ScratchGrid().Get(), u"Groups").Get(), 1);
    const QString name = EngineName(engine.Get());
    // Settled before AddGroup, so that the new group cannot count against its own name.
    const bool keep = !name.isEmpty() && Report()->IsNameUnique(name);
    CDSGroup* group = RequiredGrid(Report())->AddGroup();
    group->LoadWithLinks(engine.Get(), true);
    if (!keep)
        group->SetName(Report()->MakeGroupName());
    NameSectionControls(group);
    Controller()->NotifyChange(kChangeObjectName, group);
    Report()->BeginLayoutChange();
    Report()->EndLayoutChange();
    group->Select(false);
    RecordAdded(group);
}

bool CStateCCPGroup::CanPasteHere(long) { return Report()->DetailGrid() != nullptr; }

// ---- recordset and fields

void CStateCCPRecordSet::RecordReplaced()
{
    // The recordset is overwritten in place rather than added, so undo needs the grid as it was;
    // an add record could not bring the old content back.
    UndoManager()->Push(std::make_unique<KXUndoRedo::CDetailGridMemento>(RequiredGrid(Report())));
}

bool CStateCCPRecordSet::ConfirmReplace()
{
    CDSDetailGrid* grid = GridOf(Report());
    // Asks only when fields would be lost; no grid, no recordset or an empty recordset needs no
    // question.
    return !grid || !grid->GetRecordset() || grid->GetRecordset()->FieldCount() == 0 || Confirmed(26047);
}

void CStateCCPRecordSet::PrepareCopy()
{
    CDSObject* recordset = Selection()->GetAt(0);
    if (!recordset)
        throw KXReuse::CKXException(QStringLiteral("There is no recordset to copy."));
    recordset->Save(Child(ScratchGrid().Get(), u"Recordset").Get(), true);
}

void CStateCCPRecordSet::CaptureEngineObjects() { Check(Child(ScratchGrid().Get(), u"Recordset")->AddToCapture()); }

void CStateCCPRecordSet::RestoreEngineObjects(const BYTE*, LONG)
{
    Check(Child(ScratchGrid().Get(), u"Recordset")->TakeRestoredText());
}

void CStateCCPRecordSet::CreateDesignObjects()
{
    CDSRecordset* recordset = RequiredGrid(Report())->GetRecordset();
    recordset->LoadWithLinks(Child(ScratchGrid().Get(), u"Recordset").Get(), true);
    Controller()->NotifyChange(kChangeChildObjects, recordset);
}

bool CStateCCPRecordSet::CanPasteHere(long) { return Report()->DetailGrid() != nullptr; }

void CStateCCPField::PrepareCopy()
{
    // The fields are reached through the scratch grid and its recordset; each step throws if
    // refused, so no null gets through.
    ComPtr<KXEngine::IEngineCollection> fields =
        Collection(Child(ScratchGrid().Get(), u"Recordset").Get(), u"Fields");
    for (CDSObject* field : Selection()->Objects()) {
        ComPtr<KXEngine::IEngineObject> item;
        Check(fields->Add(item.GetAddressOf()));
        field->Save(item.Get(), true);
    }
}

void CStateCCPField::CaptureEngineObjects()
{
    // Items lists the fields beforehand, so the loop does not depend on the collection while
    // captures go on.
    for (const ComPtr<KXEngine::IEngineObject>& field :
         Items(Collection(Child(ScratchGrid().Get(), u"Recordset").Get(), u"Fields").Get()))
        Check(field->AddToCapture());
}

void CStateCCPField::RestoreEngineObjects(const BYTE*, LONG)
{
    ComPtr<KXEngine::IEngineCollection> fields =
        Collection(Child(ScratchGrid().Get(), u"Recordset").Get(), u"Fields");
    // As with the parameters, the end of the text decides the count and at least one field is
    // expected.
    do {
        ComPtr<KXEngine::IEngineObject> item;
        Check(fields->Add(item.GetAddressOf()));
        Check(item->TakeRestoredText());
    } while (!IsRestoreAtEnd());
}

void CStateCCPField::CreateDesignObjects()
{
    CDSRecordset* recordset = RequiredGrid(Report())->GetRecordset();
    for (const ComPtr<KXEngine::IEngineObject>& engine :
         Items(Collection(Child(ScratchGrid().Get(), u"Recordset").Get(), u"Fields").Get())) {
        const QString name = EngineName(engine.Get());
        const bool keep = !name.isEmpty() && Report()->IsFieldNameUnique(name);
        CDSField* field = recordset->AddField();
        field->LoadWithLinks(engine.Get(), true);
        if (!keep)
            field->SetName(Report()->MakeFieldName());
        Controller()->NotifyChange(kChangeObjectName, field);
        field->Select(false);
        RecordAdded(field);
    }
}

bool CStateCCPField::CanPasteHere(long) { return Report()->DetailGrid() != nullptr; }

// ---- cross-tab

void CStateCCCrossTab::PrepareCopy()
{
    CDSObject* crossTab = Selection()->GetAt(0);
    if (!crossTab)
        throw KXReuse::CKXException(QStringLiteral("There is no cross-tab setting to copy."));
    ComPtr<KXEngine::IEngineObject> grid = ScratchGrid();
    // Cross-tab mode is switched on before the child is fetched, here and in the restore, so both
    // sides work on a grid in the same mode.
    Check(grid->PutBool(u"IsCrossTab", VARIANT_TRUE));
    crossTab->Save(Child(grid.Get(), u"CrossTab").Get(), true);
}

void CStateCCCrossTab::CaptureEngineObjects() { Check(Child(ScratchGrid().Get(), u"CrossTab")->AddToCapture()); }

void CStateCCCrossTab::RestoreEngineObjects(const BYTE*, LONG)
{
    ComPtr<KXEngine::IEngineObject> grid = ScratchGrid();
    Check(grid->PutBool(u"IsCrossTab", VARIANT_TRUE));
    Check(Child(grid.Get(), u"CrossTab")->TakeRestoredText());
}

void CStateCCCrossTab::CreateDesignObjects()
{
    CDSObject* crossTab = RequiredGrid(Report())->GetCrossTab();
    if (!crossTab)
        return;
    crossTab->LoadWithLinks(Child(ScratchGrid().Get(), u"CrossTab").Get(), true);
    // Nothing is recorded: a cross-tab paste cannot be undone.
    Controller()->NotifyChange(kChangeChildObjects, crossTab);
}

bool CStateCCCrossTab::CanPasteHere(long)
{
    // The paste loads into a setting the grid already has, so a grid that is not in cross-tab mode
    // is refused.
    CDSDetailGrid* grid = GridOf(Report());
    return grid && grid->GetIsCrossTab();
}

} // namespace KXDesign::KXCopyCutPaste
