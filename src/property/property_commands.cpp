#include "property/property_commands.h"

#include "model/field.h"
#include "model/object.h"
#include "model/parameter.h"
#include "model/system_var_box.h"
#include "property/property_combo_box.h"
#include "property/property_dialog_runners.h"
#include "property/property_grid_site.h"

#include <functional>

namespace KXDesign::KXProperty {

namespace {

using TextRunner = std::function<QString(const QString& text, bool* changed)>;

constexpr int32_t kSystemVarCurrentDateTime = 1;
// Parameter data types and field types that pick a format dialog.
constexpr int32_t kParameterInteger = 2;
constexpr int32_t kParameterFloat = 3;
constexpr int32_t kParameterBoolean = 4;
constexpr int32_t kParameterDateTime = 5;
constexpr int32_t kFieldBoolean = 5;
constexpr int32_t kFieldDateTime = 6;

CDSObject* First(const InspectedObjects& objects) { return objects.empty() ? nullptr : objects.front(); }

QString Run(const TextRunner& runner, QString* text, bool* changed)
{
    bool edited = false;
    QString result;
    if (runner)
        result = runner(text ? *text : QString(), &edited);
    if (changed)
        *changed = edited;
    if (!edited)
        return {};
    if (text)
        *text = result;
    return result;
}

} // namespace

QString EditTextCommand(QString* text, CPropertyBase*, const InspectedObjects&, bool* changed)
{
    return Run(GetPropertyDialogRunners().editPlainText, text, changed);
}

QString EditMemoTextCommand(QString* text, CPropertyBase*, const InspectedObjects& objects, bool* changed)
{
    const auto& memo = GetPropertyDialogRunners().editMemoText;
    CDSObject* first = First(objects);
    TextRunner runner;
    if (memo)
        runner = [&memo, report = first ? first->GetReport() : nullptr](const QString& held, bool* edited) {
            return memo(report, held, edited);
        };
    return Run(runner, text, changed);
}

QString EditNumericFormatCommand(QString* text, CPropertyBase*, const InspectedObjects&, bool* changed)
{
    return Run(GetPropertyDialogRunners().editNumericFormat, text, changed);
}

QString EditSystemVarFormatCommand(QString* text, CPropertyBase*, const InspectedObjects& objects, bool* changed)
{
    const PropertyDialogRunners& runners = GetPropertyDialogRunners();
    const auto* box = dynamic_cast<const CDSSystemVarBox*>(First(objects));
    const bool dateTime = box && box->SystemVar() == kSystemVarCurrentDateTime;
    return Run(dateTime ? runners.editDateTimeFormat : runners.editNumericFormat, text, changed);
}

QString EditParameterFormatCommand(QString* text, CPropertyBase*, const InspectedObjects& objects, bool* changed)
{
    const PropertyDialogRunners& runners = GetPropertyDialogRunners();
    const auto* parameter = dynamic_cast<const CDSParameter*>(First(objects));
    TextRunner runner;
    switch (parameter ? parameter->DataType() : 0) {
    case kParameterDateTime: runner = runners.editDateTimeFormat; break;
    case kParameterInteger:
    case kParameterFloat: runner = runners.editNumericFormat; break;
    case kParameterBoolean: runner = runners.editBooleanFormat; break;
    default: break;
    }
    return Run(runner, text, changed);
}

QString EditFieldFormatCommand(QString* text, CPropertyBase*, const InspectedObjects& objects, bool* changed)
{
    const PropertyDialogRunners& runners = GetPropertyDialogRunners();
    const auto* field = dynamic_cast<const CDSField*>(First(objects));
    const int32_t type = field ? field->Type() : 0;
    return Run(type == kFieldDateTime  ? runners.editDateTimeFormat
               : type == kFieldBoolean ? runners.editBooleanFormat
                                       : runners.editNumericFormat,
               text, changed);
}

bool ChooseSummaryExpression(CPropertyComboBox* editor, int index, const CComBSTR& current, QString* text,
                             bool* changed)
{
    if (index != 0)
        return false;
    const auto& build = GetPropertyDialogRunners().buildExpression;
    CPropertyGridSite* site = editor ? editor->GetSite() : nullptr;
    CDSObject* first = site ? First(site->GetInspectedObjects()) : nullptr;
    QString expression = current.ToQString();
    if (build && build(first ? first->GetReport() : nullptr, true, &expression)) {
        if (text)
            *text = expression;
        if (changed)
            *changed = true;
    }
    return true;
}

} // namespace KXDesign::KXProperty
