#pragma once
// The database connection and query dialog of a recordset: its connection
// string (the password shown masked) and query text, the data link dialog,
// a test of both, and, while a sub-report is designed, the choice of the
// main report's connection string.
#include "platform/win/template_dialog.h"

#include <QString>

#include <memory>

namespace KXDesign {

class CDSRecordset;
class CDSReport;

inline constexpr int kSetupDBQueryTemplateId = 361;

// Item ids.
inline constexpr int kIdcConnectionString = 212;
inline constexpr int kIdcQuerySQL = 211;
inline constexpr int kIdcBuildConnection = 3;
inline constexpr int kIdcTestQuery = 4;
inline constexpr int kIdcUseParentConnection = 285;

class CSetupDBQueryDlg : public KXPlatform::CTemplateDialog {
public:
    static std::unique_ptr<CSetupDBQueryDlg> Create(const QString& connectionString, const QString& querySQL,
                                                    const QString& parentConnectionString, CDSReport* report,
                                                    QWidget* parent, QString* error = nullptr);

    // In and out: the texts as OK left them.
    QString ConnectionString() const { return m_connectionString; }
    QString QuerySQL() const { return m_querySQL; }
    QString ParentConnectionString() const { return m_parentConnectionString; }

    // The connection string (trimmed; empty while the parent's is used) and
    // the query text (trimmed) from the items.
    void ReadDialogValues();

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CSetupDBQueryDlg(const KXPlatform::DialogTemplate& tmpl, QWidget* parent);

    void ShowConnectionString(const QString& text);
    void UseParentChanged();
    void BuildConnection();
    void Test();

    QString m_connectionString;
    QString m_querySQL;
    QString m_parentConnectionString;
    // The full text behind the masked one shown in 212.
    QString m_shownConnection;
    CDSReport* m_report = nullptr;
    // The distance between the query edit's bottom and the button row.
    int m_queryGap = -1;
};

// Edits the recordset's connection string and query; on OK with a change
// records one undo step, stores both and marks the design dirty. True when
// the recordset changed.
bool SetupDBQuery(CDSRecordset* recordset);

} // namespace KXDesign
