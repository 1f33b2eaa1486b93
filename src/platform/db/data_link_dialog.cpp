/*
 * Shows a form for the parts of a database connection and turns it into a connection string and
 * back. The widgets hold the state: ConnectionString reads them anew on each call, and
 * SetConnectionString overwrites them. TestConnection feeds the string to a temporary CDataSource
 * and shows the outcome in a label. RunDataLinkDialog runs the form modally and hands out the
 * string after OK.
 */
#include "platform/db/data_link_dialog.h"

#include "platform/db/connection_string.h"
#include "platform/db/data_source.h"
#include "platform/win/template_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace KXPlatform::Db {

CDataLinkDialog::CDataLinkDialog(QWidget* parent)
    : QDialog(parent), m_provider(new QComboBox(this)), m_dataSource(new QLineEdit(this)),
      m_catalog(new QLineEdit(this)), m_user(new QLineEdit(this)), m_password(new QLineEdit(this)),
      m_port(new QLineEdit(this)), m_extended(new QLineEdit(this)), m_testResult(new QLabel(this))
{
    setWindowTitle(tr("Data Link Properties"));
    m_provider->addItems({QStringLiteral("SQLite"), QStringLiteral("PostgreSQL"), QStringLiteral("ODBC")});
    m_password->setEchoMode(QLineEdit::Password);
    auto* browse = new QPushButton(tr("..."), this);
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    // The row has no parent yet; it gets its owner when the form takes it in, and the form gets
    // one from the main layout.
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(m_dataSource, 1);
    sourceRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(tr("Provider:"), m_provider);
    form->addRow(tr("Data source:"), sourceRow);
    form->addRow(tr("Initial catalog:"), m_catalog);
    form->addRow(tr("User name:"), m_user);
    form->addRow(tr("Password:"), m_password);
    form->addRow(tr("Port:"), m_port);
    form->addRow(tr("Extended properties:"), m_extended);
    auto* test = new QPushButton(tr("Test Connection"), this);
    connect(test, &QPushButton::clicked, this, [this] { TestConnection(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK closes the dialog without testing the connection.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(test, 0, Qt::AlignLeft);
    layout->addWidget(m_testResult);
    layout->addWidget(buttons);
}

QString CDataLinkDialog::ConnectionString() const
{
    CConnectionString items;
    // Empty fields are left out, so the string has no blank items. Values go in raw, since
    // ToString does the quoting at the end.
    auto put = [&items](const char* key, const QString& value) {
        if (!value.isEmpty())
            items.Set(QString::fromLatin1(key), value);
    };
    put("Provider", m_provider->currentText());
    put("Data Source", m_dataSource->text());
    put("Initial Catalog", m_catalog->text());
    put("User ID", m_user->text());
    put("Password", m_password->text());
    put("Port", m_port->text());
    put("Extended Properties", m_extended->text());
    return items.ToString();
}

bool CDataLinkDialog::SetConnectionString(const QString& text)
{
    CConnectionString items;
    // Parsing comes first, so malformed text leaves the fields as they were.
    if (!items.Parse(text))
        return false;
    // The part before the first point is matched without regard to case, so sqlite.1 selects
    // SQLite. An unknown or missing provider selects the first entry.
    const int index = m_provider->findText(items.Value(QStringLiteral("Provider")).section(u'.', 0, 0),
                                           Qt::MatchFixedString);
    m_provider->setCurrentIndex(index < 0 ? 0 : index);
    // A missing key reads as empty text and so clears its field.
    m_dataSource->setText(items.Value(QStringLiteral("Data Source")));
    m_catalog->setText(items.Value(QStringLiteral("Initial Catalog")));
    m_user->setText(items.Value(QStringLiteral("User ID")));
    m_password->setText(items.Value(QStringLiteral("Password")));
    m_port->setText(items.Value(QStringLiteral("Port")));
    m_extended->setText(items.Value(QStringLiteral("Extended Properties")));
    return true;
}

bool CDataLinkDialog::TestConnection()
{
    // The source is local, so its destructor closes the test connection on return.
    CDataSource source;
    const bool ok = SUCCEEDED(source.InitializeFromString(ConnectionString()));
    m_testResult->setText(ok ? tr("Test connection succeeded.") : tr("Test connection failed: %1").arg(source.ErrorText()));
    return ok;
}

QString CDataLinkDialog::TestResultText() const { return m_testResult->text(); }

void CDataLinkDialog::Browse()
{
    // Cancelling returns an empty name, and the field then keeps its text.
    const QString file = QFileDialog::getOpenFileName(this, tr("Database file"), m_dataSource->text());
    if (!file.isEmpty())
        m_dataSource->setText(file);
}

bool RunDataLinkDialog(QWidget* parent, QString* connectionString)
{
    CDataLinkDialog dialog(parent);
    // The string is built while the dialog still exists; Cancel leaves the caller's string
    // untouched.
    const bool accepted = DialogRunnerService().RunModal(dialog) == QDialog::Accepted;
    if (accepted && connectionString)
        *connectionString = dialog.ConnectionString();
    return accepted;
}

} // namespace KXPlatform::Db
