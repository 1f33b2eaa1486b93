/*
 * Binds designer action codes to handlers that open modal dialogs. When an action runs, its
 * handler gets the design host, looks up the report or its detail grid at that moment and passes
 * the object on to the dialog. The four collection actions share RunCollection, which gives the
 * collection editor a property built for that one call.
 */
#include "dialogs/dialog_actions.h"

#include "dialogs/coll_prop_inspector_dlg.h"
#include "dialogs/column_title_layout_dlg.h"
#include "dialogs/paper_settings_dlg.h"
#include "dialogs/setup_db_query_dlg.h"
#include "editing/editing_action.h"
#include "model/design_host.h"
#include "model/detail_grid.h"
#include "model/recordset.h"
#include "model/report.h"
#include "property/collection_members.h"

#include "kx/designer_enums.h"

namespace KXDesign {

void DoReportPaperSetting(IDesignHost& designer) { EditPaperSettings(designer); }

void DoSetupDBQuery(IDesignHost& designer)
{
    CDSReport* report = designer.GetReport();
    auto* grid = report ? dynamic_cast<CDSDetailGrid*>(report->DetailGrid()) : nullptr;
    if (grid)
        SetupDBQuery(grid->GetRecordset());
}

namespace {

// Null when there is no report, or when its detail grid is absent or of another class, as
// dynamic_cast passes a null through.
CDSDetailGrid* GridOf(IDesignHost& designer)
{
    CDSReport* report = designer.GetReport();
    return report ? dynamic_cast<CDSDetailGrid*>(report->DetailGrid()) : nullptr;
}

// The editor on a property that lives as long as the dialog.
void RunCollection(void (*init)(KXProperty::CCollectionProperty&), CDSObject* owner)
{
    if (!owner)
        return;
    // The property lives on this stack frame, so nothing may keep its address after
    // OpenCollectionEditor returns.
    KXProperty::CCollectionProperty property;
    init(property);
    OpenCollectionEditor(&property, owner);
}

} // namespace

void DoReportParameterCollection(IDesignHost& designer)
{
    RunCollection(&KXProperty::InitParametersCollection, designer.GetReport());
}

void DoReportGroupCollection(IDesignHost& designer)
{
    RunCollection(&KXProperty::InitGroupsCollection, GridOf(designer));
}

void DoReportColumnCollection(IDesignHost& designer)
{
    RunCollection(&KXProperty::InitColumnsCollection, GridOf(designer));
}

void DoReportFieldCollection(IDesignHost& designer)
{
    CDSDetailGrid* grid = GridOf(designer);
    // The fields belong to the grid's recordset, one step below the grid. A missing grid becomes a
    // null owner, on which RunCollection returns.
    RunCollection(&KXProperty::InitFieldsCollection, grid ? grid->GetRecordset() : nullptr);
}

void DoReportColumnTitleLayout(IDesignHost& designer) { EditColumnTitleLayout(GridOf(designer)); }

void RegisterDialogActions()
{
    // The registrar must be set before this call: without one nothing is registered, and there is
    // no second attempt here.
    const KXUndoRedo::ActionRegistrar& registrar = KXUndoRedo::GetActionRegistrar();
    if (!registrar)
        return;
    // The controller's table decides when they are enabled.
    registrar(kxdaReportPaperSetting, {nullptr, DoReportPaperSetting});
    registrar(kxdaSetupDBQuery, {nullptr, DoSetupDBQuery});
    registrar(kxdaReportParameterCollection, {nullptr, DoReportParameterCollection});
    registrar(kxdaReportGroupCollection, {nullptr, DoReportGroupCollection});
    registrar(kxdaReportColumnCollection, {nullptr, DoReportColumnCollection});
    registrar(kxdaReportFieldCollection, {nullptr, DoReportFieldCollection});
    registrar(kxdaReportColumnTitleLayout, {nullptr, DoReportColumnTitleLayout});
}

} // namespace KXDesign
