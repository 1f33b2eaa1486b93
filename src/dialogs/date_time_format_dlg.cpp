/*
 * Lets the user pick or type a date and time pattern while a sample shows the current time in it.
 * The type list decides which ready-made patterns the second list offers. A pattern picked there
 * or typed into the edit box goes into m_format, which is the single source for the sample and the
 * result.
 */
#include "dialogs/date_time_format_dlg.h"

#include "dialogs/dialog_templates.h"
#include "dialogs/format_dialog.h"
#include "toolkit/resource_strings.h"

#include "kx/com/variant.h"

#include <QDateTime>
#include <QStringList>

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::GetResString;

namespace {

enum : int {
    kTypeLabel = 256,
    kTypeList = 204,
    kPatternList = 229,
    kFormatEdit = 228,
    kSampleGroup = 253,
    kSample = 236,
};

// A pattern with "%s" places filled by the year, month and day words in turn.
QString FillDateWords(const char* pattern)
{
    QString text = QString::fromUtf8(pattern);
    // Each search starts at the front, and a filled place no longer matches, so the words land
    // from left to right. In "yyyy%sMM%sdd%s" the first goes behind yyyy, the second behind MM and
    // the third behind dd. A pattern with fewer places ends the loop early.
    for (UINT id : {29053u, 29054u, 29055u}) {
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        if (at < 0)
            break;
        text.replace(at, 2, GetResString(id));
    }
    return text;
}

QStringList PatternsOfType(int type)
{
    QStringList list;
    // The type is the row in the type list, so these branches must keep the order in which
    // OnInitDialog adds the names: 0 Date, 1 Time, anything else DateTime.
    if (type == 0) {
        for (const char* p : {"%d", "M/d", "MM/dd", "yy/M/d", "yy/MM/dd", "yyyy/M/d", "yyyy/MM/dd", "yyyy/MMM/dd",
                              "yyyy/MMMM/dd", "yyyy/mmm/dd", "yyyy/mmmm/dd"})
            list.append(QString::fromUtf8(p));
        for (const char* p : {"yyyy%sMM%sdd%s", "yyyy%sMM%sdd%s, ddd", "yyyy%sMM%sdd%s, dddd"})
            list.append(FillDateWords(p));
    } else if (type == 1) {
        for (const char* p : {"%t", "tt h:m", "tt hh:mm", "tt hh:mm:ss", "H:m", "HH:mm", "HH:mm:ss"})
            list.append(QString::fromUtf8(p));
    } else {
        for (const char* p : {"%g", "yy/M/d tt h:m", "yy/M/d tt h:m:s", "yy/MM/dd tt hh:mm", "yy/MM/dd tt hh:mm:ss",
                              "yyyy/MM/dd tt h:m:s", "yyyy/MM/dd tt hh:mm:ss", "yy/M/d H:m", "yy/M/d H:m:s",
                              "yy/MM/dd HH:mm", "yy/MM/dd HH:mm:ss", "yyyy/MM/dd H:m:s", "yyyy/MM/dd HH:mm:ss"})
            list.append(QString::fromUtf8(p));
        for (const char* p : {"yyyy%sMM%sdd%s HH:mm:ss", "yyyy%sMM%sdd%s ddd HH:mm:ss", "yyyy%sMM%sdd%s dddd HH:mm:ss"})
            list.append(FillDateWords(p));
    }
    return list;
}

} // namespace

DATE CurrentOleDate()
{
    // The clock is read once, so date and time belong to the same moment even around midnight.
    // Fractions of a second are dropped.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    DATE date = 0;
    PartsToVariantTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), &date);
    return date;
}

CDateTimeFormatDlg::CDateTimeFormatDlg(QWidget* parent)
    : CTemplateDialog(DialogTemplateOf(kDateTimeFormatDlgId), parent)
{
    m_typeList = GetDlgItem(kTypeList);
    m_patternList = GetDlgItem(kPatternList);
}

bool CDateTimeFormatDlg::OnInitDialog()
{
    setWindowTitle(GetResString(28015));
    SetDlgItemText(kTypeLabel, GetResString(28016));
    SetDlgItemText(kSampleGroup, GetResString(28003));
    SetDlgItemText(IDOK, GetResString(28004));
    SetDlgItemText(IDCANCEL, GetResString(28005));
    CenterWindow(this, parentWidget());
    ListBox_ResetContent(m_typeList);
    // The type names are the same in every interface language.
    for (const char* type : {"Date", "Time", "DateTime"})
        ListBox_AddString(m_typeList, QString::fromLatin1(type));
    // In Win32, choosing a row from code sends no LBN_SELCHANGE, so the pattern list is filled
    // explicitly below.
    ListBox_SetCurSel(m_typeList, 0);
    SetDlgItemText(kFormatEdit, m_format.Pattern());
    UpdateSample();
    FillPatternList();
    return true;
}

void CDateTimeFormatDlg::FillPatternList() { ShowPatternsOfChosenType(m_typeList, m_patternList, &PatternsOfType); }

void CDateTimeFormatDlg::UpdateSample()
{
    QString text;
    // The clock is read on each call, so the sample moves on only when the pattern changes.
    m_format.FormatValue(&text, CurrentOleDate());
    SetDlgItemText(kSample, text);
}

bool CDateTimeFormatDlg::OnCommand(int id, int code)
{
    switch (id) {
    case kTypeList:
        if (code == LBN_SELCHANGE)
            FillPatternList();
        return true;
    case kPatternList:
        if (code == LBN_SELCHANGE) {
            const int index = ListBox_GetCurSel(m_patternList);
            // The index is negative when no row is chosen, and then the pattern stays as it is.
            if (index >= 0) {
                const QString pattern = ListBox_GetText(m_patternList, index);
                m_format.SetPattern(pattern);
                SetDlgItemText(kFormatEdit, m_format.Pattern());
                UpdateSample();
            }
        }
        return true;
    case kFormatEdit:
        if (code == EN_CHANGE) {
            // Typed text is taken over but not written back into the box, which would disturb the
            // caret while typing.
            m_format.SetPattern(GetDlgItemText(kFormatEdit));
            UpdateSample();
        }
        return true;
    default:
        return false;
    }
}

QString EditDateTimeFormat(const QString& pattern, bool* changed)
{
    return RunFormatDialog(pattern, &CDateTimeFormatDlg::SetPattern, &CDateTimeFormatDlg::GetPattern, changed);
}

} // namespace KXDesign
