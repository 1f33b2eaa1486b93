/*
 * Gives the paste states their common ground: access to the designer, its selection and scratch
 * report, wrappers that turn an engine refusal into an exception, and the naming and undo steps
 * after a paste. PrepareCopy and CaptureEngineObjects serve a copy; RestoreEngineObjects and
 * CreateDesignObjects, in that order, serve a paste. Because the wrappers throw, the states can
 * chain their calls without testing each result, and the manager catches the exception. The
 * section base at the end captures and restores one scratch section for its subclasses.
 */
#include "editing/copy_cut_paste_state_base.h"

#include "editing/add_memento.h"
#include "editing/copy_cut_paste_manager.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/detail_grid.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "toolkit/kx_exception.h"
#include "model/design_host.h"

#include "kx/com/bstr.h"
#include "kx/com/variant.h"

namespace KXDesign::KXCopyCutPaste {

namespace {

// A name no design object can have, so that a pasted control does not meet
// its own name while its kept one is tested.
constexpr const char16_t* kTemporaryName = u"@~#$%";

// The report footer is 3 and the page footer 4; other numbers give null, which AddScratchSection
// treats as a refusal.
const OLECHAR* SectionClass(int32_t sectionType)
{
    switch (sectionType) {
    case 1: return u"PageHeader";
    case 2: return u"ReportHeader";
    case 3: return u"ReportFooter";
    case 4: return u"PageFooter";
    default: return nullptr;
    }
}

[[noreturn]] void Refused() { throw KXReuse::CKXException(QStringLiteral("The engine refused a clipboard object.")); }

} // namespace

void CCopyCutPasteStateBase::GetDesignerData(BYTE** data, LONG* length)
{
    *data = nullptr;
    *length = 0;
}

bool CCopyCutPasteStateBase::CanPasteHere(long) { return true; }

IDesignHost* CCopyCutPasteStateBase::Designer() const { return m_manager->GetDesigner(); }

CDSReport* CCopyCutPasteStateBase::Report() const { return Designer()->GetReport(); }

IDesignHost* CCopyCutPasteStateBase::Controller() const { return Designer(); }

CSelectionSet* CCopyCutPasteStateBase::Selection() const { return Controller()->GetSelectionSet(); }

KXUndoRedo::CUndoManager* CCopyCutPasteStateBase::UndoManager() const { return Controller()->GetUndoManager(); }

KXEngine::IEngineReport* CCopyCutPasteStateBase::Scratch() const { return Controller()->GetScratchReport(); }

ComPtr<KXEngine::IEngineObject> CCopyCutPasteStateBase::ScratchObject() const
{
    ComPtr<KXEngine::IEngineObject> object;
    if (KXEngine::IEngineReport* scratch = Scratch())
        scratch->QueryInterface(KXEngine::IEngineObject::kIID, object.ReleaseAndGetVoidAddress());
    // The pointer is tested instead of the result code, so a missing scratch report and a refused
    // interface end alike.
    if (!object)
        Refused();
    return object;
}

ComPtr<KXEngine::IEngineCollection> CCopyCutPasteStateBase::Collection(KXEngine::IEngineObject* owner,
                                                                       const OLECHAR* name)
{
    ComPtr<KXEngine::IEngineCollection> items;
    if (!owner || FAILED(owner->GetCollection(name, items.GetAddressOf())) || !items)
        Refused();
    return items;
}

// Positions count from 1, as Items and FirstScratchSection use them.
ComPtr<KXEngine::IEngineObject> CCopyCutPasteStateBase::Item(KXEngine::IEngineCollection* items, LONG index)
{
    CComVariant at(index);
    ComPtr<KXEngine::IEngineObject> item;
    if (!items || FAILED(items->Item(&at, item.GetAddressOf())) || !item)
        Refused();
    return item;
}

LONG CCopyCutPasteStateBase::Count(KXEngine::IEngineCollection* items)
{
    LONG count = 0;
    if (!items || FAILED(items->get_Count(&count)))
        Refused();
    return count;
}

// Does not throw: a null object gives an empty name, on which the states fall back to a new
// default name.
QString CCopyCutPasteStateBase::EngineName(KXEngine::IEngineObject* engine)
{
    CComBSTR name;
    if (engine)
        engine->GetText(u"Name", &name);
    return name.ToQString();
}

ComPtr<KXEngine::IEngineObject> CCopyCutPasteStateBase::Child(KXEngine::IEngineObject* owner, const OLECHAR* name)
{
    ComPtr<KXEngine::IEngineObject> child;
    if (!owner || FAILED(owner->GetChild(name, child.GetAddressOf())) || !child)
        Refused();
    return child;
}

// The list holds a reference on each item, so the objects live on even when the collection loses
// them.
std::vector<ComPtr<KXEngine::IEngineObject>> CCopyCutPasteStateBase::Items(KXEngine::IEngineCollection* items)
{
    std::vector<ComPtr<KXEngine::IEngineObject>> list;
    const LONG count = Count(items);
    for (LONG i = 1; i <= count; ++i)
        list.push_back(Item(items, i));
    return list;
}

ComPtr<KXEngine::IEngineObject> CCopyCutPasteStateBase::ScratchGrid() const
{
    ComPtr<KXEngine::IEngineObject> grid = EngineDetailGridOf(Scratch());
    if (!grid)
        Refused();
    return grid;
}

ComPtr<KXEngine::IEngineObject> CCopyCutPasteStateBase::AddScratchSection(int32_t sectionType) const
{
    const OLECHAR* className = SectionClass(sectionType);
    ComPtr<KXEngine::IEngineCollection> sections = Collection(ScratchObject().Get(), u"Sections");
    ComPtr<KXEngine::IEngineObject> section;
    if (!className || FAILED(sections->AddOfClass(className, section.GetAddressOf())) || !section)
        Refused();
    return section;
}

ComPtr<KXEngine::IEngineObject> CCopyCutPasteStateBase::FirstScratchSection() const
{
    return Item(Collection(ScratchObject().Get(), u"Sections").Get(), 1);
}

bool CCopyCutPasteStateBase::IsRestoreAtEnd() const
{
    // True from the start, so that a missing scratch report ends the restore loops instead of
    // letting them run on.
    VARIANT_BOOL atEnd = VARIANT_TRUE;
    if (KXEngine::IEngineReport* scratch = Scratch())
        scratch->IsRestoreAtEnd(&atEnd);
    return atEnd != VARIANT_FALSE;
}

void CCopyCutPasteStateBase::RecordAdded(CDSObject* object) const
{
    // The record reads the object's path at once, so the object must already be in the report.
    UndoManager()->Push(std::make_unique<KXUndoRedo::CAddObjectMemento>(object));
}

void CCopyCutPasteStateBase::NameControl(CDSControl* control) const
{
    const QString kept = control->GetName();
    control->SetNameBstr(QString::fromUtf16(kTemporaryName));
    // A pasted control called Box1 stays Box1 if no object has that name now; if one does, or the
    // name was empty, it gets a default name for its kind.
    if (!kept.isEmpty() && Report()->IsNameUnique(kept)) {
        control->SetNameBstr(kept);
        return;
    }
    control->SetName(Report()->MakeControlName(control->GetControlKind()));
}

void CCopyCutPasteStateBase::NameCellControls(CDSBandCell* cell) const
{
    // Null is let through, so callers can pass the result of a cell getter untested.
    if (!cell || !cell->IsFreeCell())
        return;
    for (int i = 0; i < cell->GetControlCount(); ++i)
        NameControl(cell->GetControl(i));
}

void CCopyCutPasteStateBase::FinishSectionPaste(CDSSection* section) const
{
    // The controls are renamed before the section is laid out and selected; the layout bracket is
    // empty because the section is loaded already.
    for (int i = 0; i < section->GetCellCount(); ++i)
        NameCellControls(section->GetCell(i));
    Report()->BeginLayoutChange();
    Report()->EndLayoutChange();
    section->Select(true);
}

void CStateCCPReportSectionBase::CaptureEngineObjects()
{
    if (FAILED(FirstScratchSection()->AddToCapture()))
        throw KXReuse::CKXException(QStringLiteral("The engine refused a clipboard object."));
}

void CStateCCPReportSectionBase::RestoreEngineObjects(const BYTE*, LONG)
{
    // A paste first adds a new section of the subclass's type, and the captured text then fills
    // it; CreateDesignObjects reads it back as the first section.
    if (FAILED(AddScratchSection(GetSectionType())->TakeRestoredText()))
        throw KXReuse::CKXException(QStringLiteral("The engine refused a clipboard object."));
}

} // namespace KXDesign::KXCopyCutPaste
