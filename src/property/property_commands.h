#pragma once
// The "..." commands of command-string properties that open the text and
// format dialogs, and the choice callback that opens the expression builder,
// as the catalogs give them to their rows. Each reaches its dialog through
// the property dialog runners; a runner that is missing answers no change.
#include "property/property_base.h"

#include "kx/com/bstr.h"

class QWidget;

namespace KXDesign::KXProperty {

class CPropertyComboBox;

// PropertyCommandFn: text is the held value; on a change it is replaced,
// changed is set and the new text returned.
QString EditTextCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects, bool* changed);
QString EditMemoTextCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects, bool* changed);
QString EditNumericFormatCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects,
                                 bool* changed);
// The date-time dialog for a box showing the current date and time, else the numeric one.
QString EditSystemVarFormatCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects,
                                   bool* changed);
// By the first parameter's data type: date-time, numeric or boolean; nothing for the others.
QString EditParameterFormatCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects,
                                   bool* changed);
// By the first field's type: date-time, boolean, otherwise numeric.
QString EditFieldFormatCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects,
                               bool* changed);

// ListItemChosenFn of the summary box's data field: item 0 ("<表达式...>")
// opens the expression builder on the held text (expression only) and is
// handled; every other item is not.
bool ChooseSummaryExpression(CPropertyComboBox* editor, int index, const CComBSTR& current, QString* text,
                             bool* changed);

} // namespace KXDesign::KXProperty
