/*
 * Swaps the report's detail grid with one held as text. Apply captures the present grid and its
 * links, destroys it, fills a freshly inserted grid from the held text, re-links it and keeps the
 * captured state, so the same call serves undo and redo.
 */
#include "editing/detail_grid_memento.h"

#include "editing/model_calls.h"
#include "model/object.h"
#include "model/report.h"

#include <QDebug>

namespace KXDesign::KXUndoRedo {

CDetailGridMemento::CDetailGridMemento(CDSObject* grid)
{
    m_text.Capture(grid, true);
    grid->CollectAttachmentRecords(m_links);
}

CDetailGridMemento::~CDetailGridMemento() = default;

void CDetailGridMemento::Apply(IDesignHost* designer)
{
    CDSReport* report = ReportOf(designer);
    CDSObject* grid = FindRecordObject(designer, MakePath(PathKind::DetailGrid), "detail grid record");
    if (report == nullptr || grid == nullptr)
        return;
    // Text and links must be taken before RemoveAndDestroy, while the grid still exists to be
    // read.
    CMementoText text;
    text.Capture(grid, true);
    std::vector<AttachmentRecord> links;
    grid->CollectAttachmentRecords(links);
    grid->RemoveAndDestroy();
    CDSObject* fresh = ModelCalls::InsertDetailGrid(*report);
    if (fresh == nullptr) {
        qDebug("detail grid record: the report cannot replace its grid; nothing done");
        return;
    }
    RestoreObjectFromText(designer, fresh, m_text, true);
    report->BeginLayoutChange();
    report->EndLayoutChange();
    RestoreAttachments(*report, m_links);
    m_links = std::move(links);
    m_text.Swap(text);
    fresh->Select(UndoAddToSelection);
}

} // namespace KXDesign::KXUndoRedo
