/*
 * Builds the text of one data reference from choices in a dialog. Choosing a kind refills the
 * lists and shows the inputs which that kind needs; choosing a summary function then narrows those
 * inputs further. OK asks BuildResult to turn the current choice into text, and the dialog stays
 * open with a beep when something is missing. PickDataReference wraps the whole run and copies the
 * text out. The report and the summary switch must be set before the dialog runs, because its
 * initialisation reads them.
 */
#include "dialogs/select_exp_field_dlg.h"

#include "dialogs/dialog_templates.h"
#include "dialogs/reference_text.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/recordset.h"
#include "model/report.h"
#include "platform/win/message_beep.h"
#include "model/summary_fun_enum.h"
#include "model/system_var_enum.h"
#include "toolkit/resource_strings.h"

#include <QComboBox>

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {

enum : int {
    kKindLabel = 276,
    kKindList = 234,
    kFirstLabel = 236,
    kFirstList = 235,
    kSecondLabel = 237,
    kSecondList = 238,
    kNameEdit = 239,
    kRankLabel = 240,
    kRankEdit = 242,
};

constexpr int kVisibleItems = 12;
// The summary function that takes no field. OnFunctionChosen and BuildResult both test for it, so
// the number must match the value in the summary function list.
constexpr int32_t kSummaryCount = 3;

QString WithColon(UINT id) { return GetResString(id) + QLatin1Char(':'); }

// Gives the English name with the localised one in brackets. This is display text only;
// BuildResult finds the entry again through its item data.
QString VocabularyItemText(const KXProperty::CEnumItem& item)
{
    return QStringLiteral("%1(%2)").arg(QString::fromUtf16(item.englishName), GetResString(UINT(item.displayId)));
}

const KXProperty::CEnumItem* ItemOfValue(const std::vector<KXProperty::CEnumItem>& items, LPARAM value)
{
    return KXProperty::FindEnumItem(items, int32_t(value));
}

} // namespace

CSelectExpFieldDlg::CSelectExpFieldDlg(QWidget* parent) : CTemplateDialog(DialogTemplateOf(kSelectExpFieldDlgId), parent)
{
    m_kindList = GetDlgItem(kKindList);
    m_firstList = GetDlgItem(kFirstList);
    m_secondList = GetDlgItem(kSecondList);
    m_nameEdit = GetDlgItem(kNameEdit);
    m_rankEdit = GetDlgItem(kRankEdit);
}

// Any missing link, be it the report, a detail grid of the expected type or its recordset, gives
// an empty list, not an error.
QStringList CSelectExpFieldDlg::FieldNames() const
{
    QStringList names;
    auto* grid = m_report ? dynamic_cast<CDSDetailGrid*>(m_report->DetailGrid()) : nullptr;
    if (CDSRecordset* recordset = grid ? grid->GetRecordset() : nullptr)
        for (const auto& field : recordset->Fields())
            names.append(field->GetName());
    return names;
}

bool CSelectExpFieldDlg::OnInitDialog()
{
    setWindowTitle(GetResString(28064));
    SetDlgItemText(kKindLabel, GetResString(28065));
    SetDlgItemText(IDOK, GetResString(28004));
    SetDlgItemText(IDCANCEL, GetResString(28005));
    CenterWindow(this, parentWidget());
    for (QWidget* list : {m_kindList, m_firstList, m_secondList})
        if (auto* combo = qobject_cast<QComboBox*>(list))
            combo->setMaxVisibleItems(kVisibleItems);
    ComboBox_ResetContent(m_kindList);
    const struct {
        UINT text;
        ReferenceKind kind;
    } kinds[] = {{23000, ReferenceKind::Field},
                 {23018, ReferenceKind::Parameter},
                 {29062, ReferenceKind::TextBox},
                 {22166, ReferenceKind::SummaryFunction},
                 {22168, ReferenceKind::SystemVariable}};
    for (const auto& k : kinds) {
        // Leaving this entry out shifts the ones after it: SystemVariable then sits at index 3
        // although its value is 4. The kind is therefore stored as item data, and OnCommand reads
        // it from there, not from the index.
        if (m_noSummary && k.kind == ReferenceKind::SummaryFunction)
            continue;
        const int at = ComboBox_AddString(m_kindList, GetResString(k.text));
        ComboBox_SetItemData(m_kindList, at, LPARAM(k.kind));
    }
    ComboBox_SetCurSel(m_kindList, 0);
    // Field is the first entry added, so this view matches the selection at index 0.
    ShowKindView(ReferenceKind::Field);
    m_result.clear();
    return true;
}

// Rebuilds the lower part of the dialog for one kind and remembers the kind for BuildResult. Both
// lists are emptied first, so a selection made under the previous kind cannot leak into the new
// one.
void CSelectExpFieldDlg::ShowKindView(ReferenceKind kind)
{
    m_kind = kind;
    ComboBox_ResetContent(m_firstList);
    ComboBox_ResetContent(m_secondList);
    const bool summary = kind == ReferenceKind::SummaryFunction;
    const bool textBox = kind == ReferenceKind::TextBox;
    ShowWindow(kFirstList, !textBox);
    ShowWindow(kNameEdit, textBox);
    ShowWindow(kSecondLabel, summary);
    ShowWindow(kSecondList, summary);
    // No function is chosen yet: the field list is open again.
    EnableWindow(kSecondLabel, true);
    EnableWindow(kSecondList, true);
    // The rank is shown for the whole kind at first; OnFunctionChosen hides it once a function
    // without a rank is picked.
    ShowWindow(kRankLabel, summary);
    ShowWindow(kRankEdit, summary);
    switch (kind) {
    case ReferenceKind::Field:
        SetDlgItemText(kFirstLabel, WithColon(23000));
        for (const QString& name : FieldNames())
            ComboBox_AddString(m_firstList, name);
        break;
    case ReferenceKind::Parameter:
        SetDlgItemText(kFirstLabel, WithColon(23018));
        if (m_report)
            for (const auto& parameter : m_report->Parameters())
                ComboBox_AddString(m_firstList, parameter->GetName());
        break;
    case ReferenceKind::TextBox:
        // A text box is named by typing, so there is no list to fill.
        SetDlgItemText(kFirstLabel, GetResString(29060));
        break;
    case ReferenceKind::SummaryFunction:
        SetDlgItemText(kFirstLabel, WithColon(22166));
        for (const KXProperty::CEnumItem& item : KXProperty::SummaryFunEnum()) {
            const int at = ComboBox_AddString(m_firstList, VocabularyItemText(item));
            // The value is kept beside the text because both OnFunctionChosen and BuildResult work
            // from it.
            ComboBox_SetItemData(m_firstList, at, item.value);
        }
        SetDlgItemText(kSecondLabel, WithColon(29061));
        for (const QString& name : FieldNames())
            ComboBox_AddString(m_secondList, name);
        SetDlgItemText(kRankLabel, GetResString(22167));
        break;
    case ReferenceKind::SystemVariable:
        SetDlgItemText(kFirstLabel, WithColon(22168));
        for (const KXProperty::CEnumItem& item : KXProperty::SystemVarEnum()) {
            const int at = ComboBox_AddString(m_firstList, VocabularyItemText(item));
            ComboBox_SetItemData(m_firstList, at, item.value);
        }
        break;
    }
}

void CSelectExpFieldDlg::OnFunctionChosen()
{
    const int index = ComboBox_GetCurSel(m_firstList);
    // Without a selection the value is -1, which differs from kSummaryCount, so the field list
    // stays enabled.
    const int32_t function = index >= 0 ? int32_t(ComboBox_GetItemData(m_firstList, index)) : -1;
    const bool takesField = function != kSummaryCount;
    EnableWindow(kSecondLabel, takesField);
    EnableWindow(kSecondList, takesField);
    const bool takesRank = function == KXProperty::kSummaryMinN || function == KXProperty::kSummaryMaxN;
    ShowWindow(kRankLabel, takesRank);
    ShowWindow(kRankEdit, takesRank);
}

// Turns the current choice into reference text. m_result is written only on the paths that return
// true, so an incomplete choice leaves it as it was.
bool CSelectExpFieldDlg::BuildResult()
{
    const int first = ComboBox_GetCurSel(m_firstList);
    switch (m_kind) {
    case ReferenceKind::Field:
    case ReferenceKind::Parameter:
        if (first < 0)
            return false;
        // A field called Unit Price has a space in it and gives [Unit Price], while Amount stays
        // as it is.
        m_result = WrapReferenceName(ComboBox_GetLBText(m_firstList, first));
        return true;
    case ReferenceKind::TextBox: {
        const QString name = GetDlgItemText(kNameEdit);
        if (name.isEmpty())
            return false;
        m_result = WrapReferenceName(name);
        return true;
    }
    case ReferenceKind::SummaryFunction: {
        if (first < 0)
            return false;
        // Goes from the stored value back to the entry, since the list text also carries the
        // localised name and the result needs the English one alone.
        const auto* item = ItemOfValue(KXProperty::SummaryFunEnum(), ComboBox_GetItemData(m_firstList, first));
        if (!item)
            return false;
        const QString name = QString::fromUtf16(item->englishName);
        QString field;
        // For the count function the field stays empty, and the result is the name followed by an
        // empty pair of brackets.
        if (item->value != kSummaryCount) {
            const int second = ComboBox_GetCurSel(m_secondList);
            if (second < 0)
                return false;
            field = WrapReferenceName(ComboBox_GetLBText(m_secondList, second));
        }
        // A function named F over the field Amount with rank 3 gives F(Amount,3); without a rank
        // it gives F(Amount).
        if (item->value == KXProperty::kSummaryMinN || item->value == KXProperty::kSummaryMaxN)
            m_result = QStringLiteral("%1(%2,%3)").arg(name, field).arg(GetDlgItemInt(kRankEdit, nullptr, true));
        else
            m_result = QStringLiteral("%1(%2)").arg(name, field);
        return true;
    }
    case ReferenceKind::SystemVariable: {
        if (first < 0)
            return false;
        const auto* item = ItemOfValue(KXProperty::SystemVarEnum(), ComboBox_GetItemData(m_firstList, first));
        if (!item)
            return false;
        m_result = QStringLiteral("SystemVar(%1)").arg(QString::fromUtf16(item->englishName));
        return true;
    }
    }
    return false;
}

bool CSelectExpFieldDlg::OnCommand(int id, int code)
{
    switch (id) {
    case kKindList:
        if (code == CBN_SELCHANGE) {
            const int index = ComboBox_GetCurSel(m_kindList);
            if (index >= 0)
                ShowKindView(ReferenceKind(ComboBox_GetItemData(m_kindList, index)));
        }
        return true;
    case kFirstList:
        // Under the other kinds a choice in this list needs no reaction, as BuildResult reads the
        // selection when OK is pressed.
        if (code == CBN_SELCHANGE && m_kind == ReferenceKind::SummaryFunction)
            OnFunctionChosen();
        return true;
    case IDOK:
        if (code == BN_CLICKED) {
            if (BuildResult())
                EndDialog(IDOK);
            else
                MessageBeep();
        }
        return true;
    default:
        return false;
    }
}

// On Cancel *result keeps its value. A null result is allowed and just discards the text.
bool PickDataReference(CDSReport* report, bool noSummary, QString* result)
{
    CSelectExpFieldDlg dialog(GetActiveWindow());
    dialog.SetReport(report);
    dialog.SetNoSummary(noSummary);
    if (dialog.DoModal() != IDOK)
        return false;
    if (result)
        *result = dialog.GetResult();
    return true;
}

} // namespace KXDesign
