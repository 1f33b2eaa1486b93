#pragma once
// The designer actions that open the modal dialogs of this library, bound to
// the design controller through the editing services' registrar.
namespace KXDesign {

class IDesignHost;

// Paper settings of the report (kxdaReportPaperSetting).
void DoReportPaperSetting(IDesignHost& designer);
// Connection and query of the detail grid's recordset (kxdaSetupDBQuery).
void DoSetupDBQuery(IDesignHost& designer);
// The collection editors of the report's parameters and of the detail grid's
// groups, columns and fields (kxdaReportParameterCollection to
// kxdaReportFieldCollection), each on a temporary collection property.
void DoReportParameterCollection(IDesignHost& designer);
void DoReportGroupCollection(IDesignHost& designer);
void DoReportColumnCollection(IDesignHost& designer);
void DoReportFieldCollection(IDesignHost& designer);
// The title tree of the detail grid (kxdaReportColumnTitleLayout).
void DoReportColumnTitleLayout(IDesignHost& designer);

void RegisterDialogActions();

} // namespace KXDesign
