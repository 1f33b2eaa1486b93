#pragma once
// The shared "..." commands of the command-string rows, the value-list
// providers of the list rows, the summary box's expression choice and the
// title layout row's action. Each
// command runs its dialog through the runners; a command whose dialog is not
// installed offers no button.
#include "property/property_base.h"
#include "property/string_property.h"

namespace KXDesign::KXProperty {

inline constexpr UINT kIdReportFileFilter = 27018;
inline constexpr UINT kIdExpressionItem = 29038;
inline constexpr long kActionSetupDBQuery = 302;

QString EditTextCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects, bool* changed);
QString EditScriptCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects, bool* changed);
QString EditMemoTextCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects, bool* changed);
QString EditNumericFormatCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects,
                                 bool* changed);
QString EditSystemVarFormatCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects,
                                   bool* changed);
QString EditParameterFormatCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects,
                                   bool* changed);
QString EditFieldFormatCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects,
                               bool* changed);
QString BrowseReportFileCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects,
                                bool* changed);
QString BrowseBackImageFileCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects,
                                   bool* changed);
QString SetupDatabaseQueryCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects,
                                  bool* changed);

// Whether the dialogs a command runs are installed.
bool IsPropertyCommandAvailable(PropertyCommandFn command);

// Custom action of the grid's title layout row: the designer's column title
// layout action for the designer of the object.
void EditColumnTitleLayoutAction(CDSObject* object);

// Value lists, filled when the list drops down.
void ListDataFieldNames(CPropertyComboBox* editor);
void ListSummaryDataFieldNames(CPropertyComboBox* editor);
void ListColumnNames(CPropertyComboBox* editor);
void ListFlowToMemoBoxNames(CPropertyComboBox* editor);
void ListParameterNames(CPropertyComboBox* editor);
void ListRecordsetFieldObjects(CPropertyComboBox* editor, std::vector<CDSObject*>* objects);
void ListDetailGridColumnObjects(CPropertyComboBox* editor, std::vector<CDSObject*>* objects);

// The "<表达式...>" item (index 0) runs the expression builder; other items
// are not handled and simply become the text.
bool ChooseSummaryExpression(CPropertyComboBox* editor, int index, const CComBSTR& current, QString* text,
                             bool* changed);

} // namespace KXDesign::KXProperty
