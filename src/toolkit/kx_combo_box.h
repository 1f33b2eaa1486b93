#pragma once
// The designer's own combo box: an edit with a drawn drop button and a
// pop-up list, used by the property editors, quick editors and toolbar.
#include "platform/win/win_types.h"
#include "kx/com/types.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

struct HDC__;

namespace KXReuse {

using KXPlatform::LPARAM;

// Fonts of the module's user-interface font, for Qt widgets.
QFont UIFontAsQFont();

class CKXComboBox : public QLineEdit {
public:
    // Options of Create.
    static constexpr UINT kReadOnly = 1;
    static constexpr UINT kSorted = 2;
    static constexpr UINT kOwnerDraw = 4;    // fixed item height, with strings
    static constexpr UINT kClientEdge = 8;
    static constexpr UINT kApplyFirstAlways = 16;  // choosing item 0 applies even when it is current
    static constexpr int kButtonWidth = 18;

    class CKXListBox;
    class CListBoxContainWnd;

    CKXComboBox();
    ~CKXComboBox() override;
    CKXComboBox(const CKXComboBox&) = delete;
    CKXComboBox& operator=(const CKXComboBox&) = delete;

    // Creates the edit as a child of parent, the pop-up container and its list.
    bool Create(QWidget* parent, UINT options);
    // Destroys the pop-up; the stored index becomes -1.
    void DestroyWindow();
    bool IsWindow() const { return m_created; }
    UINT GetOptions() const { return m_options; }

    // Index of the added item (its sorted place with option 2).
    int AddString(const QString& text);
    int GetCount() const;
    QString GetLBText(int index) const;
    bool SetItemData(int index, LPARAM data);
    LPARAM GetItemData(int index) const;
    void ResetContent();
    int GetCurSel() const;
    int SetCurSel(int index);
    int FindStringExact(const QString& text) const;
    // First item beginning with the edit text, ignoring case; -1 for an empty edit.
    int FindPrefix() const;
    RECT GetButtonRect() const;
    // The list's item height (the font's cell height).
    int GetItemHeight() const;
    int GetWidestText() const { return m_widestText; }
    void SetMaxDropItems(int count) { m_maxDropItems = count > 0 ? count : 1; }
    int GetMaxDropItems() const { return m_maxDropItems; }

    void DropDown();
    void CloseUp(bool apply);
    void ToggleDropDown();
    bool IsDroppedDown() const;
    bool IsButtonPushed() const { return m_buttonPushed; }
    bool IsTyping() const { return m_typing; }
    bool HasCapture() const { return m_capture; }

    CKXListBox* GetListBox() const;
    CListBoxContainWnd* GetContainer() const;

    // Hooks for the derived combos, in this order.
    virtual void OnKillFocusHook();
    // Draws an item of an owner-drawn list; the base draws nothing.
    virtual void OnDrawItem(HDC__* dc, int index, const RECT& rect, bool selected);
    virtual void OnSelChange();
    virtual void OnEnter();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class CKXListBox;
    friend class CListBoxContainWnd;
    bool IsOverButton(QPoint p) const;
    void UpdateCursor(QPoint p);
    void ReleaseButtonCapture();
    void PopupHidden();

    UINT m_options = 0;
    int m_curSel = -1;
    bool m_typing = false;
    int m_widestText = 0;
    int m_maxDropItems = 10;
    bool m_created = false;
    bool m_buttonPushed = false;
    bool m_capture = false;
    bool m_closing = false;
    QPointer<CListBoxContainWnd> m_container;
    QPointer<CKXListBox> m_list;
};

// The list inside the pop-up.
class CKXComboBox::CKXListBox : public QListWidget {
public:
    CKXListBox(CKXComboBox* combo, QWidget* parent);
    CKXComboBox* Combo() const { return m_combo; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CKXComboBox* m_combo;
};

// The pop-up window that holds the list.
class CKXComboBox::CListBoxContainWnd : public QFrame {
public:
    explicit CListBoxContainWnd(CKXComboBox* combo);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CKXComboBox* m_combo;
};

// Makes a standard combo's drop-down n items high: the list shows n items
// (its window height grows by n item heights + 2). Returns that growth, -1
// for a window that is no combo box.
int SetComboDropHeight(QWidget* combo, int n);

} // namespace KXReuse
