#include "dialogs/dialog_actions.h"

#include "dialogs/paper_settings_dlg.h"
#include "dialogs/setup_db_query_dlg.h"
#include "editing/editing_action.h"
#include "model/design_host.h"
#include "model/detail_grid.h"
#include "model/report.h"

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

void RegisterDialogActions()
{
    const KXUndoRedo::ActionRegistrar& registrar = KXUndoRedo::GetActionRegistrar();
    if (!registrar)
        return;
    // The controller's table decides when they are enabled.
    registrar(kxdaReportPaperSetting, {nullptr, DoReportPaperSetting});
    registrar(kxdaSetupDBQuery, {nullptr, DoSetupDBQuery});
}

} // namespace KXDesign
