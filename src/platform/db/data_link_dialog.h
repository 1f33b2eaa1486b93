#pragma once
// The connection builder that stands in for the system's data link dialog:
// provider, data source, catalog, user, password, port and extra driver
// options, with a connection test. The string it builds quotes every value
// that would otherwise change the meaning of the string.
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QLabel;

namespace KXPlatform::Db {

class CDataLinkDialog : public QDialog {
public:
    explicit CDataLinkDialog(QWidget* parent = nullptr);

    // The connection string of the fields (password included).
    QString ConnectionString() const;
    // Fills the fields from a connection string; false when it is malformed.
    bool SetConnectionString(const QString& text);
    // Opens a data source on the fields; the outcome is shown in the dialog.
    bool TestConnection();

    QComboBox* ProviderBox() const { return m_provider; }
    QLineEdit* DataSourceEdit() const { return m_dataSource; }
    QLineEdit* CatalogEdit() const { return m_catalog; }
    QLineEdit* UserEdit() const { return m_user; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QLineEdit* PortEdit() const { return m_port; }
    QLineEdit* ExtendedEdit() const { return m_extended; }
    QString TestResultText() const;

private:
    void Browse();

    QComboBox* m_provider;
    QLineEdit* m_dataSource;
    QLineEdit* m_catalog;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_port;
    QLineEdit* m_extended;
    QLabel* m_testResult;
};

// Runs the dialog on empty fields through the dialog runner service; on OK stores the built string and returns true.
bool RunDataLinkDialog(QWidget* parent, QString* connectionString);

} // namespace KXPlatform::Db
