/*
 * Holds the commands behind the property rows' dialogs and the functions that fill the list
 * editors with names or objects. Each dialog is reached through the table from
 * GetPropertyDialogRunners, whose entries may be empty; a command without its runner reports no
 * change. Text commands write the new text to *text and return it only when *changed is set. Where
 * the object matters, the first inspected one decides, even in a multiple selection.
 * IsPropertyCommandAvailable repeats which runners each command needs, so the two must be altered
 * together.
 */
#include "property/property_commands.h"

#include "model/band_cell.h"
#include "model/column.h"
#include "model/control.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/parameter.h"
#include "model/recordset.h"
#include "model/report.h"
#include "model/system_var_box.h"
#include "property/property_combo_box.h"
#include "property/property_dialog_runners.h"
#include "property/property_grid_site.h"
#include "toolkit/resource_strings.h"

#include "kx/designer_enums.h"

#include <functional>

namespace KXDesign::KXProperty {

namespace {

// System variable 1: CurrentDateTime.
constexpr int32_t kSystemVarDateTime = 1;
// Parameter data types and field types that pick the format editor.
constexpr int32_t kParameterInteger = 2;
constexpr int32_t kParameterFloat = 3;
constexpr int32_t kParameterBoolean = 4;
constexpr int32_t kParameterDateTime = 5;
// Field types and parameter data types are numbered separately: 5 is Boolean for a field but date
// and time for a parameter, so the constants can't be swapped.
constexpr int32_t kFieldBoolean = 5;
constexpr int32_t kFieldDateTime = 6;

// Returns null for an empty selection; the callers test for it or pass it to dynamic_cast, which
// yields null again.
CDSObject* First(const InspectedObjects& objects) { return objects.empty() ? nullptr : objects.front(); }

using TextRunner = std::function<QString(const QString& text, bool* changed)>;

// Runs a text dialog on the held text: on a change the text is replaced and returned.
QString RunTextDialog(const TextRunner& runner, QString* text, bool* changed)
{
    // The runner works on locals, so *text stays as it was unless the runner reports an edit. An
    // empty return value alone doesn't mean cancel, since the user may have cleared the text:
    // callers must look at *changed.
    bool edited = false;
    QString result;
    if (runner)
        result = runner(*text, &edited);
    *changed = edited;
    if (!edited)
        return {};
    *text = result;
    return result;
}

// Runs a runner that edits the text in place and answers whether it changed it.
QString RunInPlace(const std::function<bool(QString*)>& run, QString* text, bool* changed)
{
    // The runner edits a copy, so text it altered before answering false is dropped.
    QString edited = *text;
    *changed = run && run(&edited);
    if (!*changed)
        return {};
    *text = edited;
    return edited;
}

CDSDetailGrid* GridOf(CDSObject* object)
{
    // Goes from the object to its report and on to the detail grid. The result is null if a step
    // is missing or the report's detail grid is of another class.
    CDSReport* report = object ? object->GetReport() : nullptr;
    return report ? dynamic_cast<CDSDetailGrid*>(report->DetailGrid()) : nullptr;
}

CDSObject* FirstOfEditor(CPropertyComboBox* editor)
{
    // Accepts a null editor. The list functions below rely on this: a null editor gives a null
    // object, and they return before they use the editor.
    return editor ? FirstInspectedObject(editor->GetSite()) : nullptr;
}

} // namespace

QString EditTextCommand(QString* text, CPropertyBase*, const InspectedObjects&, bool* changed)
{
    return RunTextDialog(GetPropertyDialogRunners().editPlainText, text, changed);
}

QString EditScriptCommand(QString* text, CPropertyBase* property, const InspectedObjects& objects, bool* changed)
{
    const auto& run = GetPropertyDialogRunners().editEventScript;
    CDSObject* first = First(objects);
    // The row's English name is the event whose script it holds.
    const WCHAR* name = property ? property->GetEnglishName() : nullptr;
    // A row without a property or an English name passes an empty event name.
    const QString eventName = name ? QString::fromUtf16(name) : QString();
    // The script runner needs an object to work on, so a missing object is treated like a missing
    // runner: an empty function makes RunInPlace report no change. The lambda captures by
    // reference, which holds because RunInPlace calls it before this statement ends.
    return RunInPlace(run && first ? std::function<bool(QString*)>(
                                         [&](QString* t) { return run(first, eventName, t); })
                                   : std::function<bool(QString*)>(),
                      text, changed);
}

QString EditMemoTextCommand(QString* text, CPropertyBase*, const InspectedObjects& objects, bool* changed)
{
    const auto& memo = GetPropertyDialogRunners().editMemoText;
    CDSObject* first = First(objects);
    TextRunner runner;
    // The lambda is made only when a memo runner exists. A lambda around an empty function would
    // pass RunTextDialog's test and then throw when called. The report may be null here.
    if (memo)
        runner = [&memo, report = first ? first->GetReport() : nullptr](const QString& held, bool* edited) {
            return memo(report, held, edited);
        };
    return RunTextDialog(runner, text, changed);
}

QString EditNumericFormatCommand(QString* text, CPropertyBase*, const InspectedObjects&, bool* changed)
{
    return RunTextDialog(GetPropertyDialogRunners().editNumericFormat, text, changed);
}

QString EditSystemVarFormatCommand(QString* text, CPropertyBase*, const InspectedObjects& objects, bool* changed)
{
    const auto* box = dynamic_cast<const CDSSystemVarBox*>(First(objects));
    const auto& runners = GetPropertyDialogRunners();
    // A first object that isn't a system variable box gets the numeric editor, as does a box with
    // another variable.
    if (box && box->SystemVar() == kSystemVarDateTime)
        return RunTextDialog(runners.editDateTimeFormat, text, changed);
    return RunTextDialog(runners.editNumericFormat, text, changed);
}

QString EditParameterFormatCommand(QString* text, CPropertyBase*, const InspectedObjects& objects, bool* changed)
{
    const auto* parameter = dynamic_cast<const CDSParameter*>(First(objects));
    const auto& runners = GetPropertyDialogRunners();
    // With no parameter the switch runs on 0, which has no case, so no dialog opens and the text
    // stays.
    switch (parameter ? parameter->DataType() : 0) {
    case kParameterDateTime: return RunTextDialog(runners.editDateTimeFormat, text, changed);
    case kParameterInteger:
    case kParameterFloat: return RunTextDialog(runners.editNumericFormat, text, changed);
    case kParameterBoolean: return RunTextDialog(runners.editBooleanFormat, text, changed);
    default:
        *changed = false;
        return QString();
    }
}

QString EditFieldFormatCommand(QString* text, CPropertyBase*, const InspectedObjects& objects, bool* changed)
{
    const auto* field = dynamic_cast<const CDSField*>(First(objects));
    const auto& runners = GetPropertyDialogRunners();
    // Unlike parameters, other field types and a missing field still get an editor, the numeric
    // one.
    switch (field ? field->Type() : 0) {
    case kFieldDateTime: return RunTextDialog(runners.editDateTimeFormat, text, changed);
    case kFieldBoolean: return RunTextDialog(runners.editBooleanFormat, text, changed);
    default: return RunTextDialog(runners.editNumericFormat, text, changed);
    }
}

QString BrowseReportFileCommand(QString* text, CPropertyBase*, const InspectedObjects&, bool* changed)
{
    const auto& run = GetPropertyDialogRunners().promptOpenFileName;
    // The wrapper supplies the file filter and extension, leaving RunInPlace the path alone to
    // edit.
    return RunInPlace(run ? std::function<bool(QString*)>([&](QString* path) {
        return run(KXReuse::GetResString(kIdReportFileFilter), QStringLiteral("kxf"), path);
    })
                          : std::function<bool(QString*)>(),
                      text, changed);
}

QString BrowseBackImageFileCommand(QString* text, CPropertyBase*, const InspectedObjects&, bool* changed)
{
    return RunInPlace(GetPropertyDialogRunners().browsePictureFile, text, changed);
}

QString SetupDatabaseQueryCommand(QString*, CPropertyBase*, const InspectedObjects& objects, bool* changed)
{
    *changed = false;
    // The action gets the object, not the row's text, so *changed stays false even after it has
    // run.
    const auto& run = GetPropertyDialogRunners().doDesignerAction;
    if (run && First(objects))
        run(First(objects), kActionSetupDBQuery);
    return QString();
}

void EditColumnTitleLayoutAction(CDSObject* object)
{
    const auto& run = GetPropertyDialogRunners().doDesignerAction;
    if (run && object)
        run(object, kxdaReportColumnTitleLayout);
}

bool IsPropertyCommandAvailable(PropertyCommandFn command)
{
    // Commands are recognised by function address. One that picks its editor by the object's type
    // counts as available only when all the editors it could pick are installed, because the
    // object isn't known here.
    const PropertyDialogRunners& r = GetPropertyDialogRunners();
    if (command == &EditTextCommand)
        return bool(r.editPlainText);
    if (command == &EditScriptCommand)
        return bool(r.editEventScript);
    if (command == &EditMemoTextCommand)
        return bool(r.editMemoText);
    if (command == &EditNumericFormatCommand)
        return bool(r.editNumericFormat);
    if (command == &EditSystemVarFormatCommand)
        return r.editNumericFormat && r.editDateTimeFormat;
    if (command == &EditParameterFormatCommand || command == &EditFieldFormatCommand)
        return r.editNumericFormat && r.editDateTimeFormat && r.editBooleanFormat;
    if (command == &BrowseReportFileCommand)
        return bool(r.promptOpenFileName);
    if (command == &BrowseBackImageFileCommand)
        return bool(r.browsePictureFile);
    if (command == &SetupDatabaseQueryCommand)
        return bool(r.doDesignerAction);
    // A command not listed above counts as available unless it is null.
    return command != nullptr;
}

void ListDataFieldNames(CPropertyComboBox* editor)
{
    CDSDetailGrid* grid = GridOf(FirstOfEditor(editor));
    if (!grid || !grid->GetRecordset())
        return;
    // The recordset was tested above, so a report without one leaves the list as it is.
    for (const auto& field : grid->GetRecordset()->Fields())
        editor->AddString(field->GetName());
}

void ListSummaryDataFieldNames(CPropertyComboBox* editor)
{
    // This test can't be left to ListDataFieldNames, since the editor is used before that call.
    if (!editor)
        return;
    // The expression item must stay at index 0, where ChooseSummaryExpression expects it. It is
    // added even when there is no grid to supply field names.
    editor->AddString(KXReuse::GetResString(kIdExpressionItem));
    ListDataFieldNames(editor);
}

void ListColumnNames(CPropertyComboBox* editor)
{
    CDSDetailGrid* grid = GridOf(FirstOfEditor(editor));
    if (!grid)
        return;
    for (const auto& column : grid->Columns())
        editor->AddString(column->GetName());
}

void ListFlowToMemoBoxNames(CPropertyComboBox* editor)
{
    auto* first = dynamic_cast<CDSControl*>(FirstOfEditor(editor));
    CDSBandCell* cell = first ? first->GetCell() : nullptr;
    if (!cell)
        return;
    for (int i = 0; i < cell->GetControlCount(); ++i) {
        CDSControl* control = cell->GetControl(i);
        // Leaves out the inspected control itself and compares the exact type code. With memo
        // boxes A and B and a control of another type in the cell, inspecting A lists only B.
        if (control && control != first && control->GetTypeId() == TypeCode::MemoBox)
            editor->AddString(control->GetName());
    }
}

void ListParameterNames(CPropertyComboBox* editor)
{
    CDSObject* first = FirstOfEditor(editor);
    CDSReport* report = first ? first->GetReport() : nullptr;
    if (!report)
        return;
    for (const auto& parameter : report->Parameters())
        editor->AddString(parameter->GetName());
}

void ListRecordsetFieldObjects(CPropertyComboBox* editor, std::vector<CDSObject*>* objects)
{
    CDSDetailGrid* grid = GridOf(FirstOfEditor(editor));
    if (!grid || !grid->GetRecordset() || !objects)
        return;
    // The pointers are borrowed: the recordset keeps the fields, so the vector must not outlive
    // them or delete them.
    for (const auto& field : grid->GetRecordset()->Fields())
        objects->push_back(field.get());
}

void ListDetailGridColumnObjects(CPropertyComboBox* editor, std::vector<CDSObject*>* objects)
{
    CDSDetailGrid* grid = GridOf(FirstOfEditor(editor));
    if (!grid || !objects)
        return;
    // As with the fields, the grid keeps ownership of its columns. The objects are appended, and
    // whatever the vector held before stays.
    for (const auto& column : grid->Columns())
        objects->push_back(column.get());
}

bool ChooseSummaryExpression(CPropertyComboBox* editor, int index, const CComBSTR& current, QString* text,
                             bool* changed)
{
    // False hands an ordinary field name back to the editor's plain commit.
    if (index != 0)
        return false;
    *changed = false;
    const auto& build = GetPropertyDialogRunners().buildExpression;
    CDSObject* first = FirstOfEditor(editor);
    // The builder edits a copy of the current text, so a cancelled dialog leaves *text untouched.
    QString expression = current.ToQString();
    if (build && build(first ? first->GetReport() : nullptr, true, &expression)) {
        *text = expression;
        *changed = true;
    }
    // Index 0 counts as handled even when the builder is missing or cancelled. With *changed
    // false, CListStringExPropertyEditor::OnSelChange then shows the held value again instead of
    // committing the command's caption.
    return true;
}

} // namespace KXDesign::KXProperty
