/*
 * Passes the host's property page calls to a dialog made by the first SetObjects or Activate;
 * until then the page counts as unchanged and has nothing to apply.
 */
#include "workspace/designer_props_page.h"

namespace KXDesign {

CDesignerPropsPage::CDesignerPropsPage() = default;

// The QPointer reads null once a parent window has destroyed the dialog, and deleting null does
// nothing, so it is not freed twice.
CDesignerPropsPage::~CDesignerPropsPage() { delete m_dialog.data(); }

bool CDesignerPropsPage::EnsureDialog()
{
    if (!m_dialog)
        m_dialog = DesignerProps::Create(nullptr, nullptr).release();
    return m_dialog != nullptr;
}

HRESULT CDesignerPropsPage::SetObjects(ULONG count, IUnknown** objects)
{
    if (!EnsureDialog())
        return E_FAIL;
    return m_dialog->SetObjects(count, objects);
}

HRESULT CDesignerPropsPage::Activate(QWidget* parent)
{
    if (!EnsureDialog())
        return E_FAIL;
    return m_dialog->Activate(parent);
}

HRESULT CDesignerPropsPage::Deactivate()
{
    if (m_dialog)
        m_dialog->Deactivate();
    return S_OK;
}

HRESULT CDesignerPropsPage::IsPageDirty() { return m_dialog ? m_dialog->IsPageDirty() : S_FALSE; }

HRESULT CDesignerPropsPage::Apply() { return m_dialog ? m_dialog->Apply() : S_OK; }

} // namespace KXDesign
