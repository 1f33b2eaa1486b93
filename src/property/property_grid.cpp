/*
 * Shows the properties of the inspected objects as rows and edits the current row in place.
 * RefreshEntries picks the catalog entries that fit the common class, SortEntries orders them, and
 * RebuildRows turns them into the row list that painting, hit testing and keys index. Values come
 * in through ReloadValues and go back through CommitEdit, which EndEdit runs before another row
 * becomes current. Rows hold raw pointers to properties and category records, so both must stay in
 * place while rows exist. The commit guard, shared with the editors, keeps a focus change from
 * ending the same edit twice.
 */
#include "property/property_grid.h"

#include "platform/gdi/gdi.h"
#include "platform/win/cursors.h"
#include "platform/win/message_box.h"
#include "property/property_error_message_dlg.h"
#include "property/property_inspector.h"
#include "toolkit/expand_box.h"
#include "toolkit/kx_combo_box.h"
#include "toolkit/kx_exception.h"
#include "toolkit/module_state.h"
#include "toolkit/panel_painters.h"
#include "toolkit/resource_strings.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace KXDesign::KXProperty {

using namespace KXPlatform;

namespace {

constexpr int kWheelRows = 3;
// Milliseconds the pointer must stay on a clipped text before its tip appears.
constexpr int kHoverTime = 400;
constexpr LONG kWeightBold = 700;

// Links a category bit of the catalog entries to its heading: a fixed English name, and a string
// resource for the native language.
struct CategoryDefinition {
    uint32_t bit;
    const char16_t* englishName;
    UINT displayId;
};

// The constructor copies these into m_categoryRows, all expanded. RebuildRows finds a heading by
// its bit, and a category without a record here gets no heading.
constexpr CategoryDefinition kCategories[] = {
    {kCategoryDesign, u"Design", 21216}, {kCategoryLayout, u"Layout", 21217}, {kCategoryAppearance, u"Appearance", 21218},
    {kCategoryData, u"Data", 21219},     {kCategoryAction, u"Action", 21220}, {kCategoryEvent, u"Event", 21221},
    {kCategoryMisc, u"Misc", 21222},
};

QString CategoryName(const PropertyCategoryRow& row, bool native)
{
    return native ? KXReuse::GetResString(row.displayId) : QString::fromUtf16(row.englishName);
}

QFont BoldOf(QFont font)
{
    font.setWeight(QFont::Bold);
    return font;
}

// A QRect's right and bottom are inclusive while a RECT's are exclusive, so the far edges come
// from position plus size.
RECT ToRECT(const QRect& rect) { return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}; }

} // namespace

// Finds the low-order hex digits that all the codes share, the last digit naming the broadest
// class. With 0x321 and 0x421 the checks modulo 16 and 256 agree and the one modulo 4096 differs,
// so the result is 0x321 % 256 = 0x21. A longer code that ends in the common one, such as 0x5321
// against 0x321, leaves it unchanged. Null objects are skipped and an empty list gives 0.
ClassTypeCode GetCommonClassCode(const InspectedObjects& objects)
{
    ClassTypeCode common = 0;
    bool first = true;
    for (CDSObject* object : objects) {
        if (!object)
            continue;
        const ClassTypeCode code = object->GetTypeId();
        if (first || common == 0) {
            common = code;
            first = false;
            continue;
        }
        // One digit beyond the common code is enough, because higher digits of the other code only
        // make it more special. The product is taken in 64 bits so that the factor of 16 cannot
        // overflow a 32-bit code.
        const int64_t limit = int64_t(common) * 16;
        for (int64_t m = 16; m <= limit; m *= 16) {
            if (int64_t(code) % m != int64_t(common) % m) {
                common = ClassTypeCode(int64_t(common) % (m / 16));
                break;
            }
        }
    }
    return common;
}

CPropertyGrid::CPropertyGrid(CPropertyInspector* inspector, CPropertyCatalog* catalog)
    : m_inspector(inspector), m_catalog(catalog)
{
    // Text height plus 5: a font 15 pixels high gives rows of 20, the last pixel line of which is
    // the separator.
    m_rowHeight = QFontMetrics(KXReuse::UIFontAsQFont()).height() + 5;
    for (const CategoryDefinition& definition : kCategories)
        m_categoryRows.push_back({definition.bit, definition.englishName, definition.displayId, true});
    // A catalog passed in stays the caller's; without one the grid builds and owns its own.
    if (!m_catalog) {
        m_ownedCatalog = std::make_unique<CPropertyCatalog>();
        BuildPropertyCatalog(*m_ownedCatalog);
        m_catalog = m_ownedCatalog.get();
    }
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverTime);
    QObject::connect(&m_hoverTimer, &QTimer::timeout, this, [this] { ShowTooltip(); });
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

// The editor windows are closed while the grid still exists, because their editor objects sit in
// properties that a catalog passed in keeps alive after the grid.
CPropertyGrid::~CPropertyGrid()
{
    // Editors live inside the catalog's properties and are children of this window.
    for (CPropertyEntry* entry : m_visible)
        if (entry->property && entry->property->GetEditorWindow())
            entry->property->CloseEditor();
    if (IsWindow())
        DestroyWindow();
}

const InspectedObjects& CPropertyGrid::GetInspectedObjects() const { return m_inspector->GetObjects(); }

bool CPropertyGrid::IsNative() const { return m_inspector->IsNativeUI(); }

// The scroll bar is a child laid over the right edge, so its width is taken off while it is
// visible.
int CPropertyGrid::ClientWidth() const
{
    const int bar = m_scrollBar && m_scrollBar->isVisible() ? m_scrollBar->width() : 0;
    return std::max(0, width() - bar);
}

CPropertyBase* CPropertyGrid::GetCurrentProperty() const
{
    if (m_currentRow < 0 || m_currentRow >= int(m_rows.size()))
        return nullptr;
    return m_rows[size_t(m_currentRow)].Property();
}

// Searches only the rows now listed: a property inside a collapsed group or category gives -1. The
// comparison is case-sensitive.
int CPropertyGrid::FindRow(const QString& englishName) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        CPropertyBase* property = m_rows[i].Property();
        if (property && property->GetEnglishName() && QString::fromUtf16(property->GetEnglishName()) == englishName)
            return int(i);
    }
    return -1;
}

QWidget* CPropertyGrid::FocusedEditWindow() const
{
    QWidget* editor = ActiveEditWindow();
    if (!editor)
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    // The focus may also sit in a child of the editor window, so ancestors count as well.
    return focus && (focus == editor || editor->isAncestorOf(focus)) ? focus : nullptr;
}

// --- entries and rows -------------------------------------------------------

bool CPropertyGrid::RefreshEntries()
{
    const InspectedObjects& objects = GetInspectedObjects();
    const ClassTypeCode code = GetCommonClassCode(objects);
    bool rebuilt = false;
    // The entry list depends on the common class code, so a new selection of the same class keeps
    // its rows and expansion and only has its states updated.
    if (code != m_cachedClassCode) {
        m_cachedClassCode = code;
        // Without a host every category counts as published.
        const uint32_t published = m_inspector->GetHost() ? m_inspector->GetHost()->GetPublished() : 0xFFFFFFFFu;
        // The rows point into the old list until they are rebuilt.
        ClearCurrentRow();
        m_rows.clear();
        m_visible.clear();
        for (CPropertyEntry& entry : m_catalog->Entries()) {
            if (entry.property && entry.AppliesTo(code) && IsPropertyCategory(entry.category)
                && (published & entry.category) != 0 && entry.IsShownFor(code))
                m_visible.push_back(&entry);
        }
        SortEntries();
        rebuilt = true;
    }
    // States are updated for a kept list too, since they depend on the objects and not only on
    // their class.
    for (CPropertyEntry* entry : m_visible)
        entry->UpdateState(objects);
    if (rebuilt)
        RebuildRows(true);
    return rebuilt;
}

// Sorts by category bit first, when that mode is on, then by display name without regard to case.
// RebuildRows relies on the entries of one category lying together. The stable sort leaves entries
// with equal names in the order they had.
void CPropertyGrid::SortEntries()
{
    const bool native = IsNative();
    const bool byCategory = m_sortMode == kSortByCategory;
    std::stable_sort(m_visible.begin(), m_visible.end(), [native, byCategory](CPropertyEntry* a, CPropertyEntry* b) {
        if (byCategory && a->category != b->category)
            return a->category < b->category;
        return a->property->GetDisplayName(native).compare(b->property->GetDisplayName(native), Qt::CaseInsensitive)
               < 0;
    });
}

void CPropertyGrid::ReloadValues(bool erase)
{
    HideTooltip();
    const InspectedObjects& objects = GetInspectedObjects();
    for (CPropertyEntry* entry : m_visible)
        entry->property->LoadFromObjects(objects);
    // An editor left open shows the values of the new objects.
    if (CPropertyBase* current = GetCurrentProperty(); current && current->GetEditorWindow()) {
        // A property that is no longer editable for the new objects must not keep an open editor.
        if (current->GetState() != kPropertyEditable)
            current->CloseEditor();
        else
            current->ShowValueInEditor();
    }
    // With erase the grid is painted at once; otherwise the painting waits for the event loop.
    if (erase)
        repaint();
    else
        update();
}

void CPropertyGrid::ClearCurrentRow()
{
    EndEdit(true);
    // An editor can still be open here, after a refused commit or because EndEdit gave the focus
    // back to the grid and focusInEvent opened it again.
    if (CPropertyBase* current = GetCurrentProperty(); current && current->GetEditorWindow())
        current->CloseEditor();
    m_currentRow = -1;
    m_inspector->ShowDescription(nullptr);
}

// Flattens the entries into the row list. With Design expanded and holding two plain entries, and
// Layout collapsed, the rows are Design, the two entries, Layout. With collapse set, each group
// reached is closed as well. The current row is cleared first because its index means nothing in
// the new list.
void CPropertyGrid::RebuildRows(bool collapse)
{
    ClearCurrentRow();
    m_rows.clear();
    bool showChildren = true;
    uint32_t lastCategory = 0;
    bool haveCategory = false;
    for (CPropertyEntry* entry : m_visible) {
        if (m_sortMode == kSortByCategory && (!haveCategory || entry->category != lastCategory)) {
            haveCategory = true;
            lastCategory = entry->category;
            auto it = std::find_if(m_categoryRows.begin(), m_categoryRows.end(),
                                   [&](const PropertyCategoryRow& row) { return row.bit == entry->category; });
            if (it != m_categoryRows.end()) {
                // The row keeps a pointer into m_categoryRows, so that vector must not grow after
                // the constructor.
                m_rows.push_back({kRowCategory, &*it});
                showChildren = it->expanded;
            }
        }
        if (!showChildren)
            continue;
        CPropertyBase* property = entry->property.get();
        std::vector<GroupChildEntry>* children = property->GetChildren();
        if (!children) {
            m_rows.push_back({kRowPlain, property});
            continue;
        }
        m_rows.push_back({kRowGroup, property});
        if (collapse)
            property->SetExpanded(false);
        if (property->IsExpanded())
            for (GroupChildEntry& child : *children)
                m_rows.push_back({kRowChild, child.child.get()});
    }
    UpdateScrollRange();
}

void CPropertyGrid::ToggleExpand(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // A copy, not a reference: RebuildRows clears m_rows, and the pointer in the copy is what
    // finds the row again afterwards.
    const PropertyGridRow target = m_rows[size_t(row)];
    if (target.kind == kRowCategory)
        target.Category()->expanded = !target.Category()->expanded;
    else if (target.kind == kRowGroup)
        target.Property()->SetExpanded(!target.Property()->IsExpanded());
    else
        return;
    RebuildRows(false);
    // The toggled row stays current.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].pointer == target.pointer) {
            m_currentRow = int(i);
            if (target.kind != kRowCategory)
                m_inspector->ShowDescription(target.Property());
            break;
        }
    // Rows above the toggled one do not move, so the repaint starts at its top.
    update(QRect(0, RowRect(row).top(), width(), height()));
}

void CPropertyGrid::SetSortMode(int32_t mode)
{
    if (mode == m_sortMode)
        return;
    m_sortMode = mode;
    // The entries must be in the new order before the rows are built, or category headings would
    // repeat. Expansion states are kept.
    SortEntries();
    RebuildRows(false);
    update();
}

// --- geometry ----------------------------------------------------------------

QRect CPropertyGrid::RowRect(int row) const
{
    return QRect(0, (row - m_firstRow) * m_rowHeight, width(), m_rowHeight);
}

QRect CPropertyGrid::NameCellRect(int row) const
{
    const QRect rowRect = RowRect(row);
    return QRect(QPoint(kGridGutter, rowRect.top()), QPoint(m_splitter - 1, rowRect.bottom() - 1));
}

QRect CPropertyGrid::ValueCellRect(int row) const
{
    const QRect rowRect = RowRect(row);
    return QRect(QPoint(m_splitter + 1, rowRect.top()), QPoint(ClientWidth() - 1, rowRect.bottom() - 1));
}

// Turns a point into a row index and a zone. With rows of 20 and the first row 3, y 45 gives 45 /
// 20 + 3 = 5. The index is also stored for kHitNone, where it can be -1 or past the last row, so
// callers check the code before using it.
GridHitCode CPropertyGrid::HitTest(int x, int y, int* row) const
{
    const int index = y >= 0 ? y / m_rowHeight + m_firstRow : -1;
    if (row)
        *row = index;
    if (index < 0 || index >= int(m_rows.size()))
        return kHitNone;
    if (x >= kGridGutter)
        return x < m_splitter ? kHitName : kHitValue;
    const PropertyGridRow& target = m_rows[size_t(index)];
    if (target.kind == kRowCategory || target.kind == kRowGroup) {
        // The rectangle ends are exclusive, hence the + 1 on the inclusive bottom; the box is then
        // centred just as PaintRow centres it.
        const RECT gutter{0, RowRect(index).top(), kGridGutter, RowRect(index).bottom() + 1};
        const RECT box = KXReuse::CenterExpandBoxRect(gutter);
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
            return kHitExpandBox;
    }
    return kHitGutter;
}

void CPropertyGrid::UpdateScrollRange()
{
    if (!m_scrollBar)
        return;
    // Only whole rows count for a page. With 30 rows and a page of 10 the range is 0 to 20, so the
    // last position shows rows 20 to 29.
    const int page = m_rowHeight > 0 ? height() / m_rowHeight : 0;
    const int rows = int(m_rows.size());
    const bool wasVisible = m_scrollBar->isVisible();
    const bool visible = page > 0 && rows > page;
    m_scrollBar->setRange(0, visible ? rows - page : 0);
    m_scrollBar->setPageStep(std::max(1, page));
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    m_scrollBar->setVisible(visible);
    if (!visible)
        ScrollTo(0);
    // Showing or hiding the bar changes the client width, so the splitter is placed again from its
    // percentage: at 50 percent of 200 pixels beyond the gutter it lies 100 right of the gutter.
    if (wasVisible != visible)
        m_splitter = (ClientWidth() - kGridGutter) * m_splitterPercent / 100 + kGridGutter;
}

// Clamps to the bar's range, so callers may pass a row count or a negative number.
void CPropertyGrid::ScrollTo(int firstRow)
{
    const int last = m_scrollBar ? m_scrollBar->maximum() : 0;
    firstRow = std::clamp(firstRow, 0, std::max(0, last));
    if (firstRow == m_firstRow)
        return;
    // Stored before setValue, whose valueChanged signal calls ScrollTo again; the nested call then
    // sees an equal row and returns. The editor is a child window and has to be moved along with
    // its row.
    m_firstRow = firstRow;
    if (m_scrollBar && m_scrollBar->value() != firstRow)
        m_scrollBar->setValue(firstRow);
    PlaceEditor();
    update();
}

// Scrolls as little as needed: with the first row 0 and a page of 10, row 12 makes row 3 the
// first.
void CPropertyGrid::EnsureVisible(int row)
{
    const int page = m_rowHeight > 0 ? std::max(1, height() / m_rowHeight) : 1;
    if (row < m_firstRow)
        ScrollTo(row);
    else if (row >= m_firstRow + page)
        ScrollTo(row - page + 1);
}

void CPropertyGrid::PlaceEditor()
{
    CPropertyBase* property = GetCurrentProperty();
    QWidget* editor = property ? property->GetEditorWindow() : nullptr;
    if (!editor)
        return;
    const QRect rowRect = RowRect(m_currentRow);
    const int h = m_rowHeight;
    const int top = rowRect.top() + (h - 1 - (h - 3)) / 2;
    editor->setGeometry(m_splitter + 1, top, std::max(0, ClientWidth() - m_splitter - 1), h - 3);
}

void CPropertyGrid::DragSplitter(int x)
{
    const int client = ClientWidth();
    // The right limit is applied last, so it wins when the grid is too narrow for both.
    x = std::min(std::max(x, kSplitterMinX), client - kSplitterRightMargin);
    if (x == m_splitter)
        return;
    m_splitter = x;
    // A grid no wider than its gutter keeps its percentage.
    if (client - kGridGutter > 0)
        m_splitterPercent = (x - kGridGutter) * 100 / (client - kGridGutter);
    PlaceEditor();
    update();
}

// --- current row and editing --------------------------------------------------

void CPropertyGrid::RepaintNameCell(int row)
{
    if (row >= 0 && row < int(m_rows.size()))
        update(RowRect(row));
}

void CPropertyGrid::RepaintCurrentRow() { RepaintNameCell(m_currentRow); }

// Makes a row current and opens its editor. The index is clamped, so the arrow keys can pass one
// past either end; an empty list gives -1. When EndEdit reports a refused value the old row stays
// current, and callers find that out by comparing m_currentRow.
void CPropertyGrid::SelectRow(int index)
{
    const int count = int(m_rows.size());
    if (index >= count)
        index = count - 1;
    if (index < 0 && count > 0)
        index = 0;
    if (index != m_currentRow && EndEdit(true)) {
        // Giving the focus back to the grid in EndEdit runs focusInEvent, which can open an editor
        // on the old row again; it must be gone before the row changes.
        if (CPropertyBase* old = GetCurrentProperty(); old && old->GetEditorWindow())
            old->CloseEditor();
        RepaintNameCell(m_currentRow);
        m_currentRow = index;
        if (index >= 0)
            EnsureVisible(index);
        RepaintNameCell(m_currentRow);
        m_inspector->ShowDescription(GetCurrentProperty());
    }
    ShowEditor();
}

// Does nothing for a host in layout-only mode, for a property that is not editable or when an
// editor is already open, so focusInEvent and SelectRow can both call it.
void CPropertyGrid::ShowEditor()
{
    IDesignHost* host = m_inspector->GetHost();
    if (host && host->OnlyLayout())
        return;
    CPropertyBase* property = GetCurrentProperty();
    if (!property || property->GetState() != kPropertyEditable || property->GetEditorWindow())
        return;
    // Set before opening, so that the editor starts in the current interface language.
    property->SetNativeUI(IsNative());
    property->OpenEditor(this);
    // The new window has no place of its own until it is laid over the value cell.
    PlaceEditor();
}

// Closes the current editor, storing its value first when commit is set. Returns false only when
// the value was refused; with no editor open or the guard set there is nothing to do and the
// answer is true.
bool CPropertyGrid::EndEdit(bool commit)
{
    CPropertyBase* property = GetCurrentProperty();
    if (IsCommitGuardSet() || !property || !property->GetEditorWindow())
        return true;
    QWidget* editor = property->GetEditorWindow();
    // Read before the editor is closed, because the focus has moved on by then.
    const bool editorHadFocus = editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget());
    // Closing or hiding the editor raises a focus loss whose handler would call EndEdit again; the
    // guard makes that call return at once.
    SetCommitGuard(true);
    bool ok = true;
    if (commit) {
        ok = CommitEdit();
        if (ok && property->GetEditorWindow())
            property->CloseEditor();
    } else {
        property->CloseEditor();
    }
    SetCommitGuard(false);
    // The keys go on to the grid once its editor is gone.
    if (editorHadFocus && !property->GetEditorWindow() && isVisible())
        setFocus(Qt::OtherFocusReason);
    RepaintCurrentRow();
    return ok;
}

// Stores the open editor's value in the inspected objects. A refused value arrives as an exception
// and opens the error dialog: OK goes back to the editor with the typed text, Cancel reloads the
// stored values and closes the editor. Both give false, so the move that led to the commit does
// not go on.
bool CPropertyGrid::CommitEdit()
{
    CPropertyBase* current = GetCurrentProperty();
    if (!current || !current->GetEditorWindow())
        return true;
    // A child row is a part of its group's value, so the group commits for it.
    CPropertyBase* property = current->GetParent() ? current->GetParent() : current;
    const InspectedObjects& objects = GetInspectedObjects();
    // EndEdit calls this with the guard already set and an editor can call it without, so the
    // former state is put back rather than cleared.
    const bool wasGuarded = IsCommitGuardSet();
    SetCommitGuard(true);
    bool ok = true;
    try {
        if (property->Commit(objects)) {
            // The document is marked changed and the preview outdated only when Commit reports
            // true.
            if (IDesignHost* host = m_inspector->GetHost()) {
                host->SetDirty(true);
                host->SetPreviewStale(true);
            }
            update();
        }
    } catch (const KXReuse::CKXException& error) {
        ok = false;
        if (ShowPropertyError(error.GetMessage()) == IDOK) {
            if (QWidget* editor = current->GetEditorWindow())
                editor->setFocus(Qt::OtherFocusReason);
        } else {
            property->LoadFromObjects(objects);
            current->CloseEditor();
            update();
        }
    }
    SetCommitGuard(wasGuarded);
    return ok;
}

// --- window handlers -----------------------------------------------------------

void CPropertyGrid::OnCreate()
{
    if (m_scrollBar)
        return;
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    // Without a focus policy, a click on the bar leaves an open editor focused and uncommitted.
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->hide();
    QObject::connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) { ScrollTo(value); });
}

void CPropertyGrid::OnSize(UINT, UINT)
{
    // The scroll range comes first, because the bar's visibility decides the client width that the
    // splitter position uses.
    UpdateScrollRange();
    m_splitter = (ClientWidth() - kGridGutter) * m_splitterPercent / 100 + kGridGutter;
    PlaceEditor();
}

void CPropertyGrid::OnSetCursor(int x, int y)
{
    // The splitter can be grabbed only beside rows: 8 rows of 20 with the first row 3 reach down
    // to y 100. The grip is five pixels wide, two on each side of the line.
    const int rowsBottom = std::min(height(), (int(m_rows.size()) - m_firstRow) * m_rowHeight);
    const bool onSplitter = x >= m_splitter - 2 && x <= m_splitter + 2 && y >= 0 && y < rowsBottom;
    setCursor(onSplitter || m_dragging ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

// The focus goes to the grid first, unless the editor has it and would be ended by losing it. A
// press on the splitter starts a drag; other presses select the row and then act on the zone that
// was hit.
void CPropertyGrid::OnButtonDown(int button, UINT, int x, int y)
{
    HideTooltip();
    CPropertyBase* current = GetCurrentProperty();
    QWidget* editor = current ? current->GetEditorWindow() : nullptr;
    const bool editorHasFocus = editor && (editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()));
    if (!editorHasFocus)
        setFocus(Qt::MouseFocusReason);
    if (button != KXReuse::kButtonLeft)
        return;
    const int rowsBottom = std::min(height(), (int(m_rows.size()) - m_firstRow) * m_rowHeight);
    if (x >= m_splitter - 2 && x <= m_splitter + 2 && y >= 0 && y < rowsBottom) {
        EndEdit(true);
        m_dragging = true;
        // Capture keeps the moves coming while the pointer is outside the grid, until OnButtonUp
        // or a focus loss ends the drag.
        SetCapture();
        return;
    }
    int row = -1;
    const GridHitCode hit = HitTest(x, y, &row);
    if (hit == kHitNone)
        return;
    SelectRow(row);
    // A refused value kept the old row current, so the click must not expand or focus anything.
    if (row != m_currentRow)
        return;
    if (hit == kHitExpandBox)
        ToggleExpand(row);
    else if (hit == kHitValue)
        if (CPropertyBase* property = GetCurrentProperty(); property && property->GetEditorWindow())
            property->GetEditorWindow()->setFocus(Qt::MouseFocusReason);
}

void CPropertyGrid::OnButtonUp(int, UINT, int, int)
{
    if (m_dragging) {
        m_dragging = false;
        ReleaseCapture();
    }
}

void CPropertyGrid::OnMouseMove(UINT, int x, int y)
{
    // While dragging, a move only shifts the splitter, and no tip is prepared.
    if (m_dragging) {
        DragSplitter(x);
        return;
    }
    int row = -1;
    const GridHitCode hit = HitTest(x, y, &row);
    CPropertyBase* property = hit == kHitNone ? nullptr : m_rows[size_t(row)].Property();
    QString text;
    QRect cell;
    bool onName = false;
    const bool native = IsNative();
    QFont font = KXReuse::UIFontAsQFont();
    if (property && hit == kHitName) {
        text = property->GetDisplayName(native);
        cell = NameCellRect(row);
        onName = true;
    } else if (property && hit == kHitValue && property->IsValueValid() && property->GetState() != kPropertyDisabled) {
        property->GetValueText(text, native);
        cell = ValueCellRect(row);
        const InspectedObjects& objects = GetInspectedObjects();
        // PaintRow draws values that differ from the default in bold, so they are measured in bold
        // too.
        if (!objects.empty() && !property->IsDefault(objects.front()))
            font = BoldOf(font);
    }
    // A tip is offered only for text that does not fit. The 2 is the left indent of the text: 99
    // pixels in a cell of 100 need 101 and get a tip.
    if (text.isEmpty() || QFontMetrics(font).horizontalAdvance(text) + 2 <= cell.width()) {
        HideTooltip();
        return;
    }
    // Moves within the same cell leave the timer alone, so small movements do not keep delaying
    // the tip.
    if (m_tooltipRow == row && m_tooltipOnName == onName && m_tooltipText == text)
        return;
    HideTooltip();
    m_tooltipRow = row;
    m_tooltipOnName = onName;
    m_tooltipText = text;
    m_tooltipCell = cell;
    m_hoverTimer.start();
}

// Clearing the row also forgets the cell, so the next move over it can start the timer afresh.
void CPropertyGrid::HideTooltip()
{
    m_hoverTimer.stop();
    if (m_tooltipRow >= 0 && QToolTip::isVisible())
        QToolTip::hideText();
    m_tooltipRow = -1;
    m_tooltipText.clear();
}

void CPropertyGrid::ShowTooltip()
{
    if (m_tooltipRow < 0 || m_tooltipText.isEmpty())
        return;
    QToolTip::showText(mapToGlobal(m_tooltipCell.topLeft()), m_tooltipText, this, m_tooltipCell);
}

// Right opens a closed category or group and otherwise moves down; Left closes an open one and
// otherwise moves up. Home, End and the page keys scroll without changing the current row, and
// ScrollTo clamps what they pass.
void CPropertyGrid::OnKeyDown(UINT keyFlags, UINT key)
{
    HideTooltip();
    const int count = int(m_rows.size());
    const PropertyGridRow* current = m_currentRow >= 0 && m_currentRow < count ? &m_rows[size_t(m_currentRow)] : nullptr;
    const auto isExpandable = [](const PropertyGridRow* row) {
        return row && (row->kind == kRowCategory || row->kind == kRowGroup);
    };
    const auto isExpanded = [](const PropertyGridRow* row) {
        return row->kind == kRowCategory ? row->Category()->expanded : row->Property()->IsExpanded();
    };
    const int page = m_rowHeight > 0 ? std::max(1, height() / m_rowHeight) : 1;
    switch (key) {
    case KXReuse::VK_DOWN: SelectRow(m_currentRow < 0 ? 0 : m_currentRow + 1); break;
    case KXReuse::VK_UP: SelectRow(m_currentRow < 0 ? 0 : m_currentRow - 1); break;
    case KXReuse::VK_RIGHT:
        if (isExpandable(current) && !isExpanded(current))
            ToggleExpand(m_currentRow);
        else
            SelectRow(m_currentRow < 0 ? 0 : m_currentRow + 1);
        break;
    case KXReuse::VK_LEFT:
        if (!current)
            break;
        if (isExpandable(current) && isExpanded(current))
            ToggleExpand(m_currentRow);
        else
            SelectRow(m_currentRow - 1);
        break;
    case KXReuse::VK_RETURN:
        if (isExpandable(current))
            ToggleExpand(m_currentRow);
        break;
    case KXReuse::VK_HOME: ScrollTo(0); break;
    case KXReuse::VK_END: ScrollTo(count); break;
    case KXReuse::VK_PRIOR: ScrollTo(m_firstRow - page); break;
    case KXReuse::VK_NEXT: ScrollTo(m_firstRow + page); break;
    case KXReuse::VK_TAB: m_inspector->FocusFromGrid((keyFlags & KXReuse::kKeyFlagShift) != 0); break;
    default: break;
    }
}

// Coming back to the grid opens the editor of the current row, so typing can go on without another
// click.
void CPropertyGrid::focusInEvent(QFocusEvent* event)
{
    CKXWindowBase::focusInEvent(event);
    RepaintCurrentRow();
    ShowEditor();
}

void CPropertyGrid::focusOutEvent(QFocusEvent* event)
{
    CKXWindowBase::focusOutEvent(event);
    // A drag cannot go on without the focus, so the capture is given up here as well.
    if (m_dragging) {
        m_dragging = false;
        ReleaseCapture();
    }
    RepaintCurrentRow();
    // A context menu takes the focus only for a while and must not commit the value.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    QWidget* focus = QApplication::focusWidget();
    // Focus that goes to the grid's own editor is no reason to end the edit.
    if (focus && isAncestorOf(focus))
        return;
    EndEdit(true);
}

bool CPropertyGrid::HasFocusWithin() const
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void CPropertyGrid::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120 units: a turn of 240 is 2 steps and moves the view up 6 rows.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        ScrollTo(m_firstRow - steps * kWheelRows);
    // Accepted even at the end of the range, so the wheel does not scroll a parent instead.
    event->accept();
}

// --- painting --------------------------------------------------------------------

void CPropertyGrid::OnPaint(HDC__* dc)
{
    HFONT font = static_cast<HFONT>(KXReuse::CModuleState::Instance().UIFont());
    HFONT oldFont = font ? SelectObject(dc, font) : nullptr;
    const int client = ClientWidth();
    const int rowsBottom = (int(m_rows.size()) - m_firstRow) * m_rowHeight;
    const RECT background{0, 0, client, height()};
    FillRect(dc, &background, GetSysColorBrush(COLOR_WINDOW));
    const RECT gutter{0, 0, kGridGutter, std::max(0, rowsBottom)};
    KXReuse::FillPanelColorRect(dc, gutter);
    const bool focused = HasFocusWithin();
    for (int row = m_firstRow; row < int(m_rows.size()); ++row) {
        if (RowRect(row).top() >= height())
            break;
        PaintRow(dc, row, focused);
    }
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DFACE));
    HPEN oldPen = SelectObject(dc, pen);
    MoveToEx(dc, m_splitter, 0, nullptr);
    LineTo(dc, m_splitter, std::max(0, rowsBottom));
    for (int row = m_firstRow; row < int(m_rows.size()); ++row) {
        const int bottom = RowRect(row).bottom();
        if (bottom - m_rowHeight >= height())
            break;
        MoveToEx(dc, kGridGutter, bottom, nullptr);
        LineTo(dc, client, bottom);
    }
    // The old pen is selected back before the new one is deleted, since a GDI object must not be
    // deleted while it is selected.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    if (oldFont)
        SelectObject(dc, oldFont);
}

// Paints the expand box and then either a category band, which returns early, or the name and
// value cells. The text mode, colours and fonts are put back for the next row.
void CPropertyGrid::PaintRow(HDC__* dc, int row, bool focused)
{
    const PropertyGridRow& target = m_rows[size_t(row)];
    const QRect rowRect = RowRect(row);
    const bool current = row == m_currentRow;
    const bool native = IsNative();
    HFONT font = static_cast<HFONT>(KXReuse::CModuleState::Instance().UIFont());
    LOGFONTW bold{};
    if (font)
        GetObject(font, sizeof bold, &bold);
    // The bold font is the interface font with only its weight changed, so its size follows that
    // font.
    bold.lfWeight = kWeightBold;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    if (target.kind == kRowCategory || target.kind == kRowGroup) {
        const RECT gutter{0, rowRect.top(), kGridGutter, rowRect.top() + m_rowHeight};
        const bool collapsed = target.kind == kRowCategory ? !target.Category()->expanded
                                                           : !target.Property()->IsExpanded();
        KXReuse::DrawExpandBox(dc, KXReuse::CenterExpandBoxRect(gutter), collapsed, false, false);
    }
    if (target.kind == kRowCategory) {
        const RECT band{kGridGutter, rowRect.top(), ClientWidth(), rowRect.top() + m_rowHeight};
        KXReuse::FillPanelGradientRect(dc, band);
        HFONT boldFont = CreateFontIndirect(&bold);
        HFONT oldFont = SelectObject(dc, boldFont);
        const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        const QString name = CategoryName(*target.Category(), native);
        RECT text{kGridGutter + 2, rowRect.top(), ClientWidth(), rowRect.top() + m_rowHeight};
        DrawText(dc, name, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (current && focused) {
            SIZE extent{};
            GetTextExtentPoint32(dc, name, &extent);
            // The frame hugs the text: with a row of 20 and text 14 high it starts 3 pixels down,
            // and it leaves 2 pixels on each side of the name.
            const int top = rowRect.top() + (m_rowHeight - extent.cy) / 2;
            RECT focusRect{kGridGutter, top, kGridGutter + 2 + extent.cx + 2, top + extent.cy};
            DrawFocusRect(dc, &focusRect);
        }
        SetTextColor(dc, oldColor);
        SelectObject(dc, oldFont);
        DeleteObject(boldFont);
        SetBkMode(dc, oldMode);
        return;
    }
    CPropertyBase* property = target.Property();
    const RECT nameCell = ToRECT(NameCellRect(row));
    const RECT valueCell = ToRECT(ValueCellRect(row));
    // The name cell shows the current row: highlighted while the grid or its editor has the focus,
    // in the face colour otherwise.
    const int nameBrush = current ? (focused ? COLOR_HIGHLIGHT : COLOR_3DFACE) : COLOR_WINDOW;
    FillRect(dc, &nameCell, GetSysColorBrush(nameBrush));
    FillRect(dc, &valueCell, GetSysColorBrush(COLOR_WINDOW));
    const int textColor = current && focused ? COLOR_HIGHLIGHTTEXT
                          : property->GetState() != kPropertyEditable ? COLOR_GRAYTEXT
                                                                       : COLOR_WINDOWTEXT;
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(textColor));
    RECT nameText = nameCell;
    nameText.left += target.kind == kRowChild ? kChildNameIndent : 2;
    DrawText(dc, property->GetDisplayName(native), &nameText, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    const InspectedObjects& objects = GetInspectedObjects();
    // The value is left out while an editor covers the cell, and when there is no valid value to
    // show.
    if (property->IsValueValid() && property->GetState() != kPropertyDisabled && !objects.empty()
        && !property->GetEditorWindow()) {
        // Only the first object is asked, so with several objects its value decides between bold
        // and normal.
        const bool isDefault = property->IsDefault(objects.front());
        HFONT boldFont = isDefault ? nullptr : CreateFontIndirect(&bold);
        HFONT oldFont = boldFont ? SelectObject(dc, boldFont) : nullptr;
        property->DrawValue(dc, valueCell, native);
        if (boldFont) {
            SelectObject(dc, oldFont);
            DeleteObject(boldFont);
        }
    }
    SetBkMode(dc, oldMode);
}

} // namespace KXDesign::KXProperty
