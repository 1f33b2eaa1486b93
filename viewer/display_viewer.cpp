/*
 * Shows a report's records as a table of formatted text. Start loads them into the control's own
 * record table, reads how many columns the grid locks and hands both to the window; Stop empties
 * the table again. The window's model holds a bare pointer to that table, so both detach it with
 * Show(nullptr) before replacing the contents. Two views share one model and one selection, the
 * second lying over the left edge of the first for the locked columns, so widths, row heights and
 * scroll positions are kept equal. Counts and cell texts are read from the control's table and
 * need no window.
 */
#include "viewer/display_viewer.h"

#include "viewer/record_loader.h"
#include "viewer/value_text.h"
#include "viewer/viewer_texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace KXEngine {

// ---- the table model

void CRecordTableModel::SetTable(const CRecordTable* table)
{
    // The pointer changes between the begin and end of a reset, so the views drop whatever they
    // remember about the old rows and columns. The table is not copied and must outlive its use
    // here.
    beginResetModel();
    m_table = table;
    endResetModel();
}

void CRecordTableModel::SetRowNumbers(bool on)
{
    m_rowNumbers = on;
    // With no rows the range would run from 0 to -1, which is not a valid section range, so
    // nothing is announced.
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

int CRecordTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for the children of a cell, and a flat table has none. Without a table
    // the model is simply empty.
    return parent.isValid() || !m_table ? 0 : m_table->RowCount();
}

int CRecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_table ? 0 : m_table->FieldCount();
}

QString CRecordTableModel::CellText(int row, int column) const
{
    if (!m_table || column < 0 || column >= m_table->FieldCount())
        return {};
    const RecordField& field = m_table->fields[size_t(column)];
    // Formats exactly as CDisplayViewer::GetCellText does, so the text on screen and the text
    // given to callers agree; a change to one belongs in the other too.
    return CValueText::Format(m_table->Value(row, column), field.type, field.format, field.rtrim);
}

QVariant CRecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_table || !index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const long type = m_table->fields[size_t(index.column())].type;
        const bool number = type == 2 || type == 3 || type == 4;
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

QVariant CRecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_table)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_table->FieldCount() ? m_table->fields[size_t(section)].name : QString();
    // Sections count from 0 and the numbers shown from 1, so the first row reads 1. With row
    // numbers off, an invalid value leaves the header blank.
    return m_rowNumbers ? QVariant(section + 1) : QVariant();
}

// ---- the window

CDisplayViewerWnd::CDisplayViewerWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DisplayViewer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QWidget(this);
    auto* bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(4, 2, 4, 2);
    m_count = new QLabel(m_toolbar);
    m_count->setObjectName(QStringLiteral("recordCount"));
    m_refreshButton = new QPushButton(QString::fromUtf16(ViewerTexts::kRefresh), m_toolbar);
    m_refreshButton->setObjectName(QStringLiteral("refresh"));
    bar->addWidget(m_count);
    bar->addStretch(1);
    bar->addWidget(m_refreshButton);
    // Hidden until SetToolbarVisible turns it on.
    m_toolbar->hide();
    layout->addWidget(m_toolbar);
    m_model = new CRecordTableModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("records"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(22);
    layout->addWidget(m_table, 1, Qt::AlignHCenter);
    // The locked columns: a second view over the same rows, laid over the
    // table's left edge and scrolled up and down with it.
    m_fixed = new QTableView(m_table);
    m_fixed->setObjectName(QStringLiteral("fixedColumns"));
    m_fixed->setModel(m_model);
    // Sharing the selection makes a row picked in one view show as picked in the other. This has
    // to follow setModel, which gives the view a new selection model of its own.
    m_fixed->setSelectionModel(m_table->selectionModel());
    m_fixed->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fixed->setFocusPolicy(Qt::NoFocus);
    m_fixed->setFrameShape(QFrame::NoFrame);
    m_fixed->verticalHeader()->setVisible(false);
    // The same row height as the main table; with different heights the rows of the two views
    // would not line up.
    m_fixed->verticalHeader()->setDefaultSectionSize(22);
    m_fixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll bar values are passed across as they are, so both views must count in the same unit,
    // rows or pixels.
    m_fixed->setVerticalScrollMode(m_table->verticalScrollMode());
    m_fixed->hide();
    // The two connections form a circle, but it ends by itself: setting a scroll bar to the value
    // it already has emits no signal.
    QObject::connect(m_fixed->verticalScrollBar(), &QScrollBar::valueChanged, m_table->verticalScrollBar(),
                     &QScrollBar::setValue);
    QObject::connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, m_fixed->verticalScrollBar(),
                     &QScrollBar::setValue);
    QObject::connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this,
                     [this](int column, int, int size) {
                         // Covers widths changed by the user as well as by
                         // resizeColumnsToContents. The overlay is as wide as the sum of its
                         // columns, so it is placed again.
                         m_fixed->setColumnWidth(column, size);
                         PlaceFixedColumns();
                     });
    // A new table may have fewer or more columns than the last, so which ones are hidden in the
    // overlay is worked out again from the remembered count.
    QObject::connect(m_model, &QAbstractItemModel::modelReset, this, [this] { SetFixedColumns(m_fixedCount); });
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("errorText"));
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_error->hide();
    layout->addWidget(m_error, 1);
    QObject::connect(m_refreshButton, &QPushButton::clicked, this, [this] {
        if (m_refresh)
            m_refresh();
    });
}

void CDisplayViewerWnd::Show(const CRecordTable* table)
{
    // The reset already runs SetFixedColumns through the modelReset connection, but with the
    // widths from before the resize below; the later call copies the final ones.
    m_model->SetTable(table);
    const bool failed = table && !table->error.isEmpty();
    m_error->setText(failed ? table->error : QString());
    m_error->setVisible(failed);
    // The table and the error label take turns in the same space: exactly one of them is shown,
    // the label when the table carries an error text.
    m_table->setVisible(!failed);
    m_count->setText(QString::fromUtf16(ViewerTexts::kRecordCount).arg(table ? table->RowCount() : 0));
    // This must come before the next two calls, which copy and add up the column widths it sets.
    if (table && !failed)
        m_table->resizeColumnsToContents();
    SetFixedColumns(m_fixedCount);
    FitTable();
}

void CDisplayViewerWnd::SetRowNumbers(bool on)
{
    m_model->SetRowNumbers(on);
    m_table->verticalHeader()->setVisible(on);
    FitTable();
    PlaceFixedColumns();
}

void CDisplayViewerWnd::SetToolbarVisible(bool on) { m_toolbar->setVisible(on); }

void CDisplayViewerWnd::SetCenterView(bool on)
{
    m_center = on;
    FitTable();
}

void CDisplayViewerWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitTable();
    PlaceFixedColumns();
}

void CDisplayViewerWnd::SetFixedColumns(int count)
{
    // The wish is stored unclamped by the column count, so it survives an empty table. With 2
    // wanted, no columns give 0 shown, and a later table of 5 columns gets its 2.
    m_fixedCount = std::max(0, count);
    const int shown = std::min(m_fixedCount, m_model->columnCount());
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_fixed->setColumnHidden(c, c >= shown);
        m_fixed->setColumnWidth(c, m_table->columnWidth(c));
    }
    // Locking every column would leave nothing to scroll.
    m_fixed->setVisible(shown > 0 && shown < m_model->columnCount());
    PlaceFixedColumns();
}

void CDisplayViewerWnd::PlaceFixedColumns()
{
    // Asks whether the overlay would show if its table did, so it is also placed correctly while
    // the window itself is still hidden.
    if (!m_fixed->isVisibleTo(m_table))
        return;
    int width = 0;
    for (int c = 0; c < std::min(m_fixedCount, m_model->columnCount()); ++c)
        width += m_table->columnWidth(c);
    // The overlay starts right of the row numbers. With a frame of 1 and a visible header 30 wide,
    // it sits at 31; with the header hidden, at 1.
    const int left = m_table->frameWidth() + (m_table->verticalHeader()->isVisible() ? m_table->verticalHeader()->width() : 0);
    // The height leaves out the table's horizontal scroll bar, which has to stay reachable under
    // the locked columns.
    m_fixed->setGeometry(left, m_table->frameWidth(), width,
                         m_table->viewport()->height() + m_table->horizontalHeader()->height());
    m_fixed->horizontalHeader()->setFixedHeight(m_table->horizontalHeader()->height());
    m_fixed->verticalScrollBar()->setValue(m_table->verticalScrollBar()->value());
}

// Centred, the table is as wide as its columns (never wider than the
// window); otherwise it fills the width.
void CDisplayViewerWnd::FitTable()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (!m_center) {
        // Lifts the cap an earlier centred layout may have left behind; without this the table
        // would stay narrow.
        m_table->setMaximumWidth(QWIDGETSIZE_MAX);
        layout->setAlignment(m_table, Qt::Alignment());
        return;
    }
    // Adds up all that needs width. A frame of 1, no row numbers, columns of 100 and 80 and a
    // scroll bar of 15 give 2 + 180 + 15 = 197. Space for the scroll bar is counted even when it
    // is not showing.
    int width = 2 * m_table->frameWidth();
    if (m_table->verticalHeader()->isVisible())
        width += m_table->verticalHeader()->sizeHint().width();
    for (int c = 0; c < m_model->columnCount(); ++c)
        width += m_table->columnWidth(c);
    width += m_table->verticalScrollBar()->sizeHint().width();
    // This is a maximum and not a fixed width, so a smaller window can still narrow the table. The
    // floor of 50 keeps a table without columns from shrinking to almost nothing.
    m_table->setMaximumWidth(std::max(width, 50));
    layout->setAlignment(m_table, Qt::AlignHCenter);
}

// ---- the control

bool CDisplayViewer::QueryExtraInterface(REFIID riid, void** out)
{
    if (riid == IEngineViewer::kIID) {
        *out = static_cast<IEngineViewer*>(this);
        return true;
    }
    return false;
}

// Null when there is no window, which callers check before using it.
CDisplayViewerWnd* CDisplayViewer::Window() const { return static_cast<CDisplayViewerWnd*>(m_window.data()); }

QWidget* CDisplayViewer::MakeWindow(QWidget* parent)
{
    auto* window = new CDisplayViewerWnd(parent);
    window->SetRefresh([this] {
        // A click on refresh outside a running view is ignored, so it can't start one.
        if (m_viewing)
            StartView();
    });
    return window;
}

void CDisplayViewer::ApplySettings()
{
    if (CDisplayViewerWnd* window = Window()) {
        window->SetRowNumbers(HasSetting(kViewerSettingRowNumbers));
        window->SetToolbarVisible(HasSetting(kViewerSettingToolbar));
        // Centring is stored in the control, so a value put while there was no window can still be
        // applied here.
        window->SetCenterView(m_center);
    }
}

void CDisplayViewer::Start()
{
    if (CDisplayViewerWnd* window = Window())
        window->Show(nullptr);
    // The old contents are replaced in place, which is why the model was detached just above; the
    // window gets the table back once loading is done.
    m_table = CRecordLoader::Load(m_report.Get());
    // The grid's locked columns stay in place in the query view.
    LONG fixed = 0;
    ComPtr<IEngineObject> grid;
    if (m_report->GetDetailGrid(grid.GetAddressOf()) == S_OK && grid)
        grid->GetLong(u"FixCols", &fixed);
    if (CDisplayViewerWnd* window = Window()) {
        // The model is still empty at this point, so the call just records the count, and Show
        // applies it once the columns exist. Without a grid the count is 0 and nothing is locked.
        window->SetFixedColumns(int(fixed));
        window->Show(&m_table);
    }
}

void CDisplayViewer::Stop()
{
    if (CDisplayViewerWnd* window = Window())
        window->Show(nullptr);
    m_table = CRecordTable();
}

HRESULT CDisplayViewer::put_CenterView(VARIANT_BOOL center)
{
    m_center = center != VARIANT_FALSE;
    if (CDisplayViewerWnd* window = Window())
        window->SetCenterView(m_center);
    return S_OK;
}

HRESULT CDisplayViewer::get_CenterView(VARIANT_BOOL* center)
{
    if (!center)
        return E_POINTER;
    *center = m_center ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CDisplayViewer::get_RowCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = m_table.RowCount();
    return S_OK;
}

HRESULT CDisplayViewer::get_ColumnCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = m_table.FieldCount();
    return S_OK;
}

HRESULT CDisplayViewer::GetColumnName(LONG column, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    // Columns and rows count from 0. The output is cleared before this check, so a refused call
    // leaves the caller a null string and not an old pointer.
    if (column < 0 || column >= m_table.FieldCount())
        return E_INVALIDARG;
    *name = SysAllocStringQ(m_table.fields[size_t(column)].name);
    return S_OK;
}

HRESULT CDisplayViewer::GetCellText(LONG row, LONG column, BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    if (row < 0 || row >= m_table.RowCount() || column < 0 || column >= m_table.FieldCount())
        return E_INVALIDARG;
    const RecordField& field = m_table.fields[size_t(column)];
    *text = SysAllocStringQ(CValueText::Format(m_table.Value(row, column), field.type, field.format, field.rtrim));
    return S_OK;
}

} // namespace KXEngine
