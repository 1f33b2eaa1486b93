/*
 * Moves design objects between designers through one clipboard block. Copy lets the state of the
 * selection's kind fill the scratch engine report, captures its text and packs it with the kind
 * and the state's own data. Paste goes the other way: the kind in the block picks the state, which
 * deals with what is replaced, rebuilds engine objects in the scratch report and makes design
 * objects from them. Both directions work on the same scratch report, so the calls on it must keep
 * their order. The states report failure by a CKXException, which is caught here.
 */
#include "editing/copy_cut_paste_manager.h"

#include "editing/cp_clipboard_block.h"
#include "editing/undo_manager.h"
#include "model/selection_set.h"
#include "platform/win/clipboard.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include "kx/com/task_memory.h"
#include "kx/designer_enums.h"

namespace KXDesign::KXCopyCutPaste {

namespace {

constexpr UINT kFormatNameId = 267;
constexpr long kFirstKind = kxdssReport;
constexpr long kLastKind = kxdssCrossTab;

// Closes the clipboard however the operation leaves.
struct ClipboardOpening {
    // The flag decides whether the destructor closes: a failed opening must not close a clipboard
    // that someone else holds.
    bool open = KXPlatform::OpenClipboard(nullptr) != FALSE;
    ~ClipboardOpening()
    {
        if (open)
            KXPlatform::CloseClipboard();
    }
};

} // namespace

// The states' base class just stores the manager pointer, so it can be passed on while the manager
// is still being built.
CCopyCutPasteManager::CCopyCutPasteManager(IDesignHost* designer)
    : m_format(KXPlatform::RegisterClipboardFormat(KXReuse::GetResString(kFormatNameId))), m_designer(designer),
      m_report(std::make_unique<CStateCCPReport>(this)), m_pageHeader(std::make_unique<CStateCCPPageHeader>(this)),
      m_pageFooter(std::make_unique<CStateCCPPageFooter>(this)),
      m_reportHeader(std::make_unique<CStateCCPReportHeader>(this)),
      m_reportFooter(std::make_unique<CStateCCPReportFooter>(this)),
      m_control(std::make_unique<CStateCCPControl>(this)),
      m_detailGrid(std::make_unique<CStateCCPDetailGrid>(this)), m_column(std::make_unique<CStateCCPColumn>(this)),
      m_group(std::make_unique<CStateCCPGroup>(this)), m_recordset(std::make_unique<CStateCCPRecordSet>(this)), m_field(std::make_unique<CStateCCPField>(this)),
      m_parameter(std::make_unique<CStateCCParameter>(this)), m_crossTab(std::make_unique<CStateCCCrossTab>(this))
{
}

CCopyCutPasteManager::~CCopyCutPasteManager() = default;

// Cells stand for their column, and a group's header or footer for the group: copying a selected
// content cell takes the column state. The kind may also come from a clipboard block, hence the
// null for unknown ones.
CCopyCutPasteStateBase* CCopyCutPasteManager::GetState(long kind) const
{
    switch (kind) {
    case kxdssReport: return m_report.get();
    case kxdssPageHeader: return m_pageHeader.get();
    case kxdssPageFooter: return m_pageFooter.get();
    case kxdssReportHeader: return m_reportHeader.get();
    case kxdssReportFooter: return m_reportFooter.get();
    case kxdssControlSingle: case kxdssControlMulti: return m_control.get();
    case kxdssDetailGrid: case kxdssColumnContent: case kxdssColumnTitle: return m_detailGrid.get();
    case kxdssColumn: case kxdssColumnContentCell: case kxdssColumnTitleCell: return m_column.get();
    case kxdssGroup: case kxdssGroupHeader: case kxdssGroupFooter: return m_group.get();
    case kxdssRecordset: return m_recordset.get();
    case kxdssField: return m_field.get();
    case kxdssParameter: return m_parameter.get();
    case kxdssCrossTab: return m_crossTab.get();
    default: return nullptr;
    }
}

void CCopyCutPasteManager::Copy()
{
    ClipboardOpening clipboard;
    if (!clipboard.open)
        return;
    // Emptied before the checks below, so a copy that stops early leaves the clipboard without
    // data.
    KXPlatform::EmptyClipboard();
    IDesignHost* controller = m_designer;
    const long kind = controller->GetSelectionSet()->GetSelectionKind();
    CCopyCutPasteStateBase* state = GetState(kind);
    KXEngine::IEngineReport* scratch = controller->GetScratchReport();
    if (!state || !scratch)
        return;
    BYTE* text = nullptr;
    LONG textLength = 0;
    BYTE* data = nullptr;
    LONG dataLength = 0;
    try {
        // The scratch report is filled before the capture begins; the state then adds the objects
        // to be captured one by one.
        state->PrepareCopy();
        if (FAILED(scratch->BeginCapture()))
            return;
        state->CaptureEngineObjects();
        // Without text no block is set, yet the designer data is still fetched and freed below.
        if (FAILED(scratch->GetCapturedText(&text, &textLength)))
            text = nullptr;
        state->GetDesignerData(&data, &dataLength);
    } catch (const KXReuse::CKXException&) {
        // Nothing goes on the clipboard; the scratch report is emptied by the next capture.
        CoTaskMemFree(text);
        CoTaskMemFree(data);
        return;
    }
    if (text) {
        CCPClipboardBlock block;
        block.selectionKind = int32_t(kind);
        block.designerData = QByteArray(reinterpret_cast<const char*>(data), data ? dataLength : 0);
        block.engineText = QByteArray(reinterpret_cast<const char*>(text), textLength);
        KXPlatform::SetClipboardData(m_format, block.Pack());
    }
    CoTaskMemFree(text);
    CoTaskMemFree(data);
}

void CCopyCutPasteManager::Cut()
{
    if (!CanCut())
        return;
    Copy();
    m_designer->RunAction(kxdaEditDelete);
}

void CCopyCutPasteManager::Paste()
{
    // CanPaste opens and closes the clipboard itself, so it runs before this function takes its
    // own opening.
    if (!CanPaste())
        return;
    ClipboardOpening clipboard;
    if (!clipboard.open)
        return;
    QByteArray data;
    CCPClipboardBlock block;
    if (!KXPlatform::GetClipboardData(m_format, &data) || !CCPClipboardBlock::Parse(data, &block))
        return;
    // The block's kind picks the state, not the current selection: a copied column is pasted by
    // the column state even while a control is selected.
    CCopyCutPasteStateBase* state = GetState(block.selectionKind);
    IDesignHost* controller = m_designer;
    KXEngine::IEngineReport* scratch = controller->GetScratchReport();
    if (!state || !scratch)
        return;
    // The question comes before the undo group opens and before anything is replaced, so Cancel
    // leaves the design's objects as they are.
    if (state->ConfirmReplace()) {
        // Closed on every way out, a failure of any kind included.
        KXUndoRedo::CUndoMacroScope group(controller->GetUndoManager());
        try {
            state->RecordReplaced();
        } catch (const KXReuse::CKXException&) {
        }
        const bool restored = SUCCEEDED(scratch->RestoreText(
            reinterpret_cast<const BYTE*>(block.engineText.constData()), LONG(block.engineText.size())));
        if (restored) {
            try {
                state->RestoreEngineObjects(reinterpret_cast<const BYTE*>(block.designerData.constData()),
                                            LONG(block.designerData.size()));
                state->CreateDesignObjects();
            } catch (const KXReuse::CKXException&) {
                // What was built so far stays, and can be undone with the rest.
            }
            // Pairs with a successful RestoreText; the catch above lets it be reached after a
            // state's exception too.
            scratch->EndRestore();
        }
        try {
            state->FinishPaste();
        } catch (const KXReuse::CKXException&) {
        }
    }
    m_designer->SetDirty(true);
    m_designer->SetPreviewStale(true);
}

bool CCopyCutPasteManager::CanPaste() const
{
    if (m_designer->OnlyLayout())
        return false;
    if (!KXPlatform::IsClipboardFormatAvailable(m_format))
        return false;
    ClipboardOpening clipboard;
    if (!clipboard.open)
        return false;
    QByteArray data;
    CCPClipboardBlock block;
    if (!KXPlatform::GetClipboardData(m_format, &data) || !CCPClipboardBlock::Parse(data, &block))
        return false;
    // The kind came from the clipboard, so its range is tested before it picks a state.
    if (block.selectionKind < kFirstKind || block.selectionKind > kLastKind)
        return false;
    CCopyCutPasteStateBase* state = GetState(block.selectionKind);
    // The block's state judges the kind selected now, which is the place the paste would go to.
    return state && state->CanPasteHere(m_designer->GetSelectionSet()->GetSelectionKind());
}

bool CCopyCutPasteManager::CanCut() const
{
    IDesignHost* controller = m_designer;
    return (controller->GetOptions() & kxdoCanDeleteObject) && !m_designer->OnlyLayout() &&
           controller->GetSelectionSet()->CanDelete() && CanCopy();
}

bool CCopyCutPasteManager::CanCopy() const
{
    return GetState(m_designer->GetSelectionSet()->GetSelectionKind()) != nullptr;
}

} // namespace KXDesign::KXCopyCutPaste
