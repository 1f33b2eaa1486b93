#include "workspace/designer_inspector_site.h"

#include "model/report.h"
#include "model/selection_set.h"
#include "property/property_inspector.h"
#include "workspace/kx_designer.h"

#include <algorithm>

namespace KXDesign {

CDesignerInspectorSite::~CDesignerInspectorSite()
{
    if (CDesignController* controller = m_designer->GetController())
        for (const auto& observer : m_observers)
            controller->RemoveObserver(observer.get());
}

bool CDesignerInspectorSite::IsNativeUI() const { return m_designer->AsNativeUI(); }
bool CDesignerInspectorSite::IsOnlyLayout() const { return m_designer->OnlyLayout(); }
uint32_t CDesignerInspectorSite::GetPublished() const { return m_designer->GetPublishedBits(); }

void CDesignerInspectorSite::MarkEdited()
{
    m_designer->SetDirty(true);
    m_designer->SetPreviewStale(true);
}

KXProperty::InspectedObjects CDesignerInspectorSite::GetSelectedObjects() const
{
    CSelectionSet* selection = m_designer->GetController()->GetSelectionSet();
    return selection ? selection->Objects() : KXProperty::InspectedObjects();
}

CDSObject* CDesignerInspectorSite::GetLastChangedObject() const
{
    return m_designer->GetController()->GetLastChangedObject();
}

void CDesignerInspectorSite::FillObjectList(KXProperty::CPropertyInspector*)
{
    if (CDSReport* report = m_designer->GetReport()) {
        report->AddSelfToObjectList();
        report->AddChildrenToObjectList();
    }
}

void CDesignerInspectorSite::ShowContextMenu(int x, int y) { m_designer->GetController()->ShowContextMenu(x, y); }

void CDesignerInspectorSite::FireInspectorContextMenu() { m_designer->FireInspectorContextMenu(); }

void CDesignerInspectorSite::Observe(KXProperty::CPropertyInspector* inspector, bool observe)
{
    CDesignController* controller = m_designer->GetController();
    if (!controller)
        return;
    const auto it = std::find_if(m_observers.begin(), m_observers.end(),
                                 [inspector](const auto& observer) { return observer->Inspector() == inspector; });
    if (observe && it == m_observers.end()) {
        m_observers.push_back(std::make_unique<Observer>(inspector));
        controller->AddObserver(m_observers.back().get(), kAllChanges);
    } else if (!observe && it != m_observers.end()) {
        controller->RemoveObserver(it->get());
        m_observers.erase(it);
    }
}

void CDesignerInspectorSite::Observer::OnSelectionChanged() { m_inspector->OnSelectionChanged(); }
void CDesignerInspectorSite::Observer::OnPropertyValuesChanged() { m_inspector->OnPropertyValuesChanged(); }
void CDesignerInspectorSite::Observer::OnPropertyListChanged() { m_inspector->OnPropertyListChanged(); }
void CDesignerInspectorSite::Observer::OnReportLayoutRebuilt() { m_inspector->OnReportLayoutRebuilt(); }
void CDesignerInspectorSite::Observer::OnChildObjectsChanged() { m_inspector->OnChildObjectsChanged(); }
void CDesignerInspectorSite::Observer::OnObjectNameChanged() { m_inspector->OnObjectNameChanged(); }

} // namespace KXDesign
