#pragma once
// The display viewer: the records of the report's recordset in a table, one
// column per field, run against the database when the recordset has a query.
#include "viewer/record_table.h"
#include "viewer/viewer_base.h"

#include <QAbstractTableModel>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class QHBoxLayout;

namespace KXEngine {

// The table's rows and columns over a record table.
class CRecordTableModel final : public QAbstractTableModel {
public:
    explicit CRecordTableModel(QObject* parent) : QAbstractTableModel(parent) {}

    void SetTable(const CRecordTable* table);
    void SetRowNumbers(bool on);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell (0-based).
    QString CellText(int row, int column) const;

private:
    const CRecordTable* m_table = nullptr;
    bool m_rowNumbers = false;
};

class CDisplayViewerWnd final : public QWidget {
public:
    explicit CDisplayViewerWnd(QWidget* parent);

    void Show(const CRecordTable* table);
    void SetRowNumbers(bool on);
    void SetToolbarVisible(bool on);
    void SetCenterView(bool on);
    // The first count columns stay in place when the table scrolls sideways.
    void SetFixedColumns(int count);
    QTableView* FixedColumns() const { return m_fixed; }
    // Asks the viewer to read its records again.
    void SetRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

    CRecordTableModel* Model() const { return m_model; }
    QTableView* Table() const { return m_table; }
    QLabel* ErrorLabel() const { return m_error; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitTable();
    void PlaceFixedColumns();

    QWidget* m_toolbar = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_refreshButton = nullptr;
    QTableView* m_table = nullptr;
    QTableView* m_fixed = nullptr;
    int m_fixedCount = 0;
    QLabel* m_error = nullptr;
    CRecordTableModel* m_model = nullptr;
    bool m_center = true;
    std::function<void()> m_refresh;
};

class CDisplayViewer final : public CViewerBase<IDisplayViewer> {
public:
    CDisplayViewer() = default;

    HRESULT put_CenterView(VARIANT_BOOL center) override;
    HRESULT get_CenterView(VARIANT_BOOL* center) override;
    HRESULT get_RowCount(LONG* count) override;
    HRESULT get_ColumnCount(LONG* count) override;
    HRESULT GetColumnName(LONG column, BSTR* name) override;
    HRESULT GetCellText(LONG row, LONG column, BSTR* text) override;

    const CRecordTable& Table() const { return m_table; }

protected:
    bool QueryExtraInterface(REFIID riid, void** out) override;
    QWidget* MakeWindow(QWidget* parent) override;
    void ApplySettings() override;
    void Start() override;
    void Stop() override;
    QString ErrorText() const override { return m_table.error; }

private:
    CDisplayViewerWnd* Window() const;
    CRecordTable m_table;
    bool m_center = true;
};

} // namespace KXEngine
