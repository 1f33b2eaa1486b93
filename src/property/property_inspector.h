#pragma once
// CPropertyInspector: the window that edits the properties of the inspected
// design objects: an optional object combo, a toolbar (by category or by
// name), the property grid and an optional description panel. The main
// inspector follows the designer's selection through its notifications; the
// inspectors of the designer's dialogs edit objects they choose themselves.
#include "model/design_host.h"
#include "model/observer_base.h"
#include "property/property_grid.h"
#include "property/property_inspector_site.h"
#include "toolkit/kx_window_base.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QToolBar;
class QAction;

namespace KXDesign::KXProperty {

class CObjectListModel;

inline constexpr int kInspectorToolbarId = 10000;
inline constexpr int kInspectorComboId = 10001;
inline constexpr UINT kCmdSortByCategory = 25001;
inline constexpr UINT kCmdSortAlphabetical = 25002;
inline constexpr int kInspectorComboRepaintMessage = 2024;
inline constexpr int kDescriptionPanelHeight = 56;

class CPropertyInspector final : public KXReuse::CKXWindowBase, public CObserverBase {
public:
    // host: the designer whose selection, settings and notifications the
    // inspector follows; site: its context menu. catalog: the designer's
    // shared catalog, null for the main inspector (its grid builds it).
    CPropertyInspector(IDesignHost* host, CPropertyInspectorSite* site, CPropertyCatalog* catalog);
    ~CPropertyInspector() override;

    // Before the window is created.
    void SetOptions(bool objectCombo, bool description, bool observe, bool clientEdge = false);

    IDesignHost* GetHost() const { return m_host; }
    CPropertyInspectorSite* GetSite() const { return m_site; }
    bool IsNativeUI() const { return m_host ? m_host->AsNativeUI() : true; }
    CPropertyGrid& GetGrid() { return m_grid; }
    CPropertyCatalog* GetCatalog() const { return m_grid.GetCatalog(); }
    const InspectedObjects& GetObjects() const { return m_objects; }
    QComboBox* GetObjectCombo() const { return m_combo; }
    QToolBar* GetToolbar() const { return m_toolbar; }
    QLabel* GetTitleStatic() const { return m_title; }
    QLabel* GetDescriptionStatic() const { return m_description; }
    bool ShowsObjectCombo() const { return m_showCombo; }
    bool ShowsDescription() const { return m_showDescription; }

    // CObserverBase: the notifications of the design controller.
    void OnSelectionChanged() override;
    void OnPropertyValuesChanged() override;
    void OnPropertyListChanged() override;
    void OnReportLayoutRebuilt() override;
    void OnChildObjectsChanged() override;
    void OnObjectNameChanged() override;

    void Refresh();
    void SetObjects(const InspectedObjects& objects);
    // One combo item: "name:type", or the type alone for an unnamed object.
    void AddObjectToList(CDSObject* object);
    void ClearObjectList();
    // Commits or discards the pending edit; success when no window exists.
    bool EndEdit(bool commit);
    // The description panel for the grid's current row (null: empty).
    void ShowDescription(CPropertyBase* property);
    // Tab from the grid.
    void FocusFromGrid(bool shift);
    // The toolbar's commands and the combo's selection change.
    void OnCommand(UINT id);
    void OnObjectComboChanged(int index);

    // KXReuse::CKXWindowBase
    void OnCreate() override;
    void OnDestroy() override;
    void OnSize(UINT cx, UINT cy) override;
    void OnPaint(HDC__* dc) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FillObjectCombo();
    void SelectComboItemOfObjects();
    int FindComboItem(const CDSObject* object) const;

    IDesignHost* m_host;
    CPropertyInspectorSite* m_site;
    QComboBox* m_combo = nullptr;
    // The combo's items; owned by the combo.
    CObjectListModel* m_objectList = nullptr;
    QToolBar* m_toolbar = nullptr;
    QAction* m_byCategory = nullptr;
    QAction* m_alphabetical = nullptr;
    CPropertyGrid m_grid;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    bool m_showCombo = false;
    bool m_showDescription = false;
    bool m_observe = false;
    bool m_clientEdge = false;
    bool m_observing = false;
    int m_fillingCombo = 0;
    InspectedObjects m_objects;
};

} // namespace KXDesign::KXProperty
