/*
 * Edits the connection string and SQL text of a recordset in a dialog, with a way to build the
 * connection and to try the query. SetupDBQuery gathers the current values, creates the dialog,
 * and writes the values back only when OK was pressed and one of them differs. Inside the dialog,
 * ReadDialogValues is the one step that moves the controls into the members, and both Test and OK
 * go through it. An empty connection string stands for the parent's connection.
 */
#include "dialogs/setup_db_query_dlg.h"

#include "model/database_access.h"
#include "model/design_host.h"
#include "model/engine_values.h"
#include "model/parameter.h"
#include "model/recordset.h"
#include "model/report.h"
#include "toolkit/resource_strings.h"

#include <QPlainTextEdit>
#include <QResizeEvent>

#include <utility>

namespace KXDesign {

using namespace KXPlatform;

namespace {

constexpr UINT kStrCaption = 28066;

const std::pair<int, UINT> kItemTexts[] = {
    {277, 28067}, {278, 28068}, {kIdcBuildConnection, 28069}, {kIdcTestQuery, 28224},
    {kIdcUseParentConnection, 28233}, {IDOK, 28004}, {IDCANCEL, 28005},
};

} // namespace

// Returns null when the template cannot be loaded, with the reason in *error if the caller passed
// one. The values are set here, before the dialog runs, because OnInitDialog copies them into the
// controls.
std::unique_ptr<CSetupDBQueryDlg> CSetupDBQueryDlg::Create(const QString& connectionString, const QString& querySQL,
                                                           const QString& parentConnectionString, CDSReport* report,
                                                           QWidget* parent, QString* error)
{
    DialogTemplate tmpl;
    QString reason;
    if (!LoadDialogTemplate(kSetupDBQueryTemplateId, &tmpl, &reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    std::unique_ptr<CSetupDBQueryDlg> dialog(new CSetupDBQueryDlg(tmpl, parent));
    dialog->m_connectionString = connectionString;
    dialog->m_querySQL = querySQL;
    dialog->m_parentConnectionString = parentConnectionString;
    dialog->m_report = report;
    return dialog;
}

CSetupDBQueryDlg::CSetupDBQueryDlg(const DialogTemplate& tmpl, QWidget* parent) : CTemplateDialog(tmpl, parent) {}

// The control gets the masked text, while m_shownConnection keeps the full one. ReadDialogValues
// needs that copy to put the password back, so new connection texts should be shown through this
// method.
void CSetupDBQueryDlg::ShowConnectionString(const QString& text)
{
    m_shownConnection = text;
    SetDlgItemText(kIdcConnectionString, MaskConnectionPassword(text));
}

bool CSetupDBQueryDlg::OnInitDialog()
{
    setWindowTitle(KXReuse::GetResString(kStrCaption));
    for (const auto& [id, stringId] : kItemTexts)
        SetDlgItemText(id, KXReuse::GetResString(stringId));
    ShowConnectionString(m_connectionString);
    SetDlgItemText(kIdcQuerySQL, m_querySQL);
    CheckDlgButton(kIdcUseParentConnection, BST_UNCHECKED);
    // With no parent connection the box is hidden while unchecked, so the dialog always uses its
    // own string.
    ShowWindow(kIdcUseParentConnection, !m_parentConnectionString.isEmpty());
    // Brings the enabled state of the connection controls in line with the box just set.
    UseParentChanged();
    return true;
}

void CSetupDBQueryDlg::ReadDialogValues()
{
    if (IsDlgButtonChecked(kIdcUseParentConnection) == BST_CHECKED)
        m_connectionString.clear();
    else
        m_connectionString = RestoreConnectionPassword(GetDlgItemText(kIdcConnectionString), m_shownConnection).trimmed();
    m_querySQL = GetDlgItemText(kIdcQuerySQL).trimmed();
}

void CSetupDBQueryDlg::UseParentChanged()
{
    const bool own = IsDlgButtonChecked(kIdcUseParentConnection) != BST_CHECKED;
    EnableWindow(kIdcConnectionString, own);
    EnableWindow(kIdcBuildConnection, own);
}

void CSetupDBQueryDlg::BuildConnection()
{
    QString built;
    // If the prompt gives no string, the connection shown stays as it is.
    if (PromptConnectionString(built))
        ShowConnectionString(built);
}

void CSetupDBQueryDlg::Test()
{
    // This overwrites the members before OK, yet a later Cancel still discards them, since
    // SetupDBQuery reads them only after IDOK.
    ReadDialogValues();
    // The same fallback applies whether the box is checked or the field was simply left blank.
    const QString connection = m_connectionString.isEmpty() ? m_parentConnectionString : m_connectionString;
    TestConnectionAndQuery(connection, m_querySQL, CDSParameter::SubstituteParameterSample, m_report);
}

bool CSetupDBQueryDlg::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case kIdcUseParentConnection: UseParentChanged(); return true;
    case kIdcBuildConnection: BuildConnection(); return true;
    case kIdcTestQuery: Test(); return true;
    case IDOK:
        // The values must be read before the dialog ends, as the caller takes them from the
        // members.
        ReadDialogValues();
        EndDialog(IDOK);
        return true;
    case IDCANCEL: EndDialog(IDCANCEL); return true;
    default: return false;
    }
}

void CSetupDBQueryDlg::resizeEvent(QResizeEvent* event)
{
    CTemplateDialog::resizeEvent(event);
    QWidget* connection = GetDlgItem(kIdcConnectionString);
    QWidget* query = GetDlgItem(kIdcQuerySQL);
    QWidget* ok = GetDlgItem(IDOK);
    QWidget* cancel = GetDlgItem(IDCANCEL);
    QWidget* test = GetDlgItem(kIdcTestQuery);
    if (!connection || !query || !ok || !cancel || !test)
        return;
    // Measured once, while it is still negative, and then reused, so the distance between query
    // box and button row does not drift over later resizes.
    if (m_queryGap < 0)
        m_queryGap = ok->geometry().top() - (query->geometry().top() + query->geometry().height());
    const int m = connection->geometry().left();
    const int h = ok->geometry().height();
    const int clientWidth = event->size().width();
    const int rowTop = event->size().height() - h - m;
    QRect c = connection->geometry();
    // QRect's right edge is inclusive: a width of 400 and a margin of 10 give 389, which leaves
    // columns 390 to 399 free.
    c.setRight(clientWidth - m - 1);
    connection->setGeometry(c);
    // Taken before Cancel moves; afterwards the distance to OK would be wrong.
    const int gapToCancel = cancel->geometry().left() - (ok->geometry().left() + ok->geometry().width());
    QRect cr = cancel->geometry();
    cr.moveTopLeft(QPoint(clientWidth - m - cr.width(), rowTop));
    cancel->setGeometry(cr);
    QRect okr = ok->geometry();
    okr.moveTopLeft(QPoint(cr.left() - gapToCancel - okr.width(), rowTop));
    ok->setGeometry(okr);
    QRect tr = test->geometry();
    tr.moveTop(rowTop);
    test->setGeometry(tr);
    QRect q = query->geometry();
    q.setRight(c.right());
    // Inclusive as well: a row at 300 with a gap of 8 gives 291, leaving rows 292 to 299 between
    // them.
    q.setBottom(rowTop - m_queryGap - 1);
    query->setGeometry(q);
}

bool SetupDBQuery(CDSRecordset* recordset)
{
    if (recordset == nullptr)
        return false;
    IDesignHost* designer = recordset->GetDesigner();
    // Without a design host the report is found from the recordset itself, and the parent
    // connection stays empty.
    CDSReport* report = designer ? designer->GetReport() : RootReportOf(recordset);
    const QString parent = designer ? designer->GetParentConnectionString() : QString();
    std::unique_ptr<CSetupDBQueryDlg> dialog =
        CSetupDBQueryDlg::Create(recordset->ConnectionString(), recordset->QuerySQL(), parent, report, GetActiveWindow());
    if (!dialog || dialog->DoModal() != IDOK)
        return false;
    // Pressing OK on equal values records nothing and returns false. The dialog trims its texts,
    // so a stored string with outer spaces counts as changed.
    if (dialog->ConnectionString() == recordset->ConnectionString() && dialog->QuerySQL() == recordset->QuerySQL())
        return false;
    // Comes before the setters, while the recordset still holds its old values.
    recordset->RecordPropertyChange(kRefreshLayout);
    recordset->SetConnectionString(dialog->ConnectionString());
    recordset->SetQuerySQL(dialog->QuerySQL());
    if (designer) {
        designer->SetDirty(true);
        designer->SetPreviewStale(true);
    }
    return true;
}

} // namespace KXDesign
