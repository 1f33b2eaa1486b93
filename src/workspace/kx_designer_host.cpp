// The designer context of the design objects: CKXDesigner's IDesignHost
// members that forward to its design controller, its mouse tracker and its
// current interaction state. Each answers nothing while the controller is gone
// (the design tree outlives it when the control is destroyed).
#include "workspace/kx_designer.h"

#include "workspace/band_container_wnd.h"
#include "workspace/design_controller.h"
#include "workspace/drag_tracker.h"
#include "workspace/layout_state_base.h"

namespace KXDesign {

// Gives design objects one stable object to talk to: they call the control, and it passes the call
// to the controller, to the free tracking functions or to the current interaction state. The
// pointer m_controller is tested afresh per call, so objects may keep calling during teardown.
// Queries then fall back on null, false, a zero point or the control's own settings, and commands
// do nothing.
CSelectionSet* CKXDesigner::GetSelectionSet() const { return m_controller ? m_controller->GetSelectionSet() : nullptr; }

KXUndoRedo::CUndoManager* CKXDesigner::GetUndoManager() const
{
    // Callers must be ready for null, as with the other pointer getters here.
    return m_controller ? m_controller->GetUndoManager() : nullptr;
}

KXCopyCutPaste::CCopyCutPasteManager* CKXDesigner::GetCopyCutPasteManager() const
{
    return m_controller ? m_controller->GetCopyCutPasteManager() : nullptr;
}

KXEngine::IEngineReport* CKXDesigner::GetScratchReport() const
{
    // The pointer is handed on as the controller gives it; no reference is added here.
    return m_controller ? m_controller->GetScratchReport() : nullptr;
}

void CKXDesigner::AddObserver(CObserverBase* observer, DesignChangeSet mask)
{
    if (m_controller)
        m_controller->AddObserver(observer, mask);
}

void CKXDesigner::RemoveObserver(CObserverBase* observer)
{
    // An observer may be removed after the controller has gone; the call then has nothing to do.
    if (m_controller)
        m_controller->RemoveObserver(observer);
}

void CKXDesigner::NotifyObservers(DesignChangeSet codes)
{
    if (m_controller)
        m_controller->NotifyObservers(codes);
}

void CKXDesigner::NotifyChange(int32_t code, CDSObject* object)
{
    if (m_controller)
        m_controller->NotifyChange(code, object);
}

void CKXDesigner::NotifyChanges(int32_t codeA, int32_t codeB)
{
    if (m_controller)
        m_controller->NotifyChanges(codeA, codeB);
}

void CKXDesigner::BeginChangeBatch()
{
    if (m_controller)
        m_controller->BeginChangeBatch();
}

void CKXDesigner::EndChangeBatch()
{
    // Begin and end are tested separately: if the controller goes in between, the end is dropped
    // along with it.
    if (m_controller)
        m_controller->EndChangeBatch();
}

CDSObject* CKXDesigner::GetLastChangedObject() const
{
    return m_controller ? m_controller->GetLastChangedObject() : nullptr;
}

void CKXDesigner::ForgetObject(const CDSObject* object)
{
    if (m_controller)
        m_controller->ForgetObject(object);
}

// Without a controller the control's own value answers, as for the options and published bits
// below, so late callers still get a usable setting rather than 0.
long CKXDesigner::GetViewMode() const { return m_controller ? m_controller->GetViewMode() : ViewMode(); }
uint32_t CKXDesigner::GetOptions() const { return m_controller ? m_controller->GetOptions() : m_options; }
uint32_t CKXDesigner::GetPublished() const { return m_controller ? m_controller->GetPublished() : m_published; }

bool CKXDesigner::IsActionEnabled(long action) const
{
    return m_controller && m_controller->IsActionEnabled(action);
}

void CKXDesigner::RunAction(long action)
{
    // What DoAction returns is not passed on; a caller that needs to know beforehand asks
    // IsActionEnabled.
    if (m_controller)
        m_controller->DoAction(action);
}

void CKXDesigner::SelectAll()
{
    if (m_controller)
        m_controller->SelectAll();
}

IBandContainer* CKXDesigner::GetBandContainer() const { return FindBandContainer(this); }

bool CKXDesigner::IsDragging() const { return m_controller && m_controller->IsDragging(); }
// The fallback (0, 0) is also a possible real point, so the position alone doesn't show whether a
// press took place.
POINT CKXDesigner::GetPressPoint() const { return m_controller ? m_controller->GetPressPoint() : POINT{0, 0}; }
POINT CKXDesigner::GetCurrentPoint() const { return m_controller ? m_controller->GetCurrentPoint() : POINT{0, 0}; }

CDSObject* CKXDesigner::GetPressedBandCell() const
{
    return m_controller ? m_controller->GetPressedBandCell() : nullptr;
}

void CKXDesigner::BeginTrack(CDSObject* bandCell, int x, int y)
{
    // The KXDesign:: prefix is needed: inside the class the plain name finds this member, not the
    // free function that takes the controller.
    if (m_controller)
        KXDesign::BeginTrack(*m_controller, bandCell, x, y);
}

bool CKXDesigner::IsBeyondDragThreshold(const CDSObject* bandCell, int x, int y) const
{
    return m_controller && KXDesign::IsBeyondDragThreshold(*m_controller, bandCell, x, y);
}

void CKXDesigner::StartDrag(KXReuse::CKXWindowBase* captureWindow)
{
    if (m_controller)
        KXDesign::StartDrag(*m_controller, captureWindow);
}

void CKXDesigner::TrackTo(int x, int y)
{
    if (m_controller)
        KXDesign::TrackTo(*m_controller, x, y);
}

void CKXDesigner::EndDrag(CDSObject* bandCell, int x, int y)
{
    if (m_controller)
        KXDesign::EndDrag(*m_controller, bandCell, x, y);
}

void CKXDesigner::EndTrack()
{
    if (m_controller)
        KXDesign::EndTrack(*m_controller);
}

void CKXDesigner::CancelDrag()
{
    if (m_controller)
        KXDesign::CancelDrag(*m_controller);
}

// Needs no controller, so it is the one tracking call made without a test. Dropping the prefix
// here would still compile, but the member would call itself without end.
KXReuse::CKXWindowBase* CKXDesigner::GetTrackCaptureWindow() const { return KXDesign::GetTrackCaptureWindow(); }

void CKXDesigner::StateButtonDown(CDSObject* bandCell, UINT flags, int x, int y)
{
    // The state is fetched per event and not kept, so if it changes between press and release, the
    // release goes to the new state. With no current state the event is dropped.
    if (CLayoutStateBase* state = m_controller ? m_controller->GetCurrentState() : nullptr)
        state->ButtonDown(bandCell, flags, x, y);
}

void CKXDesigner::StateButtonUp(CDSObject* bandCell, UINT flags, int x, int y)
{
    if (CLayoutStateBase* state = m_controller ? m_controller->GetCurrentState() : nullptr)
        state->ButtonUp(bandCell, flags, x, y);
}

void CKXDesigner::StateDblClick(CDSObject* bandCell, UINT flags, int x, int y)
{
    if (CLayoutStateBase* state = m_controller ? m_controller->GetCurrentState() : nullptr)
        state->DblClick(bandCell, flags, x, y);
}

void CKXDesigner::StateSetCursor(CDSObject* bandCell, int x, int y)
{
    if (CLayoutStateBase* state = m_controller ? m_controller->GetCurrentState() : nullptr)
        state->SetCursor(bandCell, x, y);
}

} // namespace KXDesign
