#pragma once
// The edit-based in-place editors of the typed properties: CPropertyEdit, a
// single-line edit, and CPropertyButtonEdit, an edit whose right part is the
// "..." button. The editor object lives inside its property; its window
// exists only between Create and Destroy and is owned by the grid window.
// The editors turn Enter, Esc and focus loss into the grid's commit and
// end-edit operations.
#include <QLineEdit>
#include <QPointer>
#include <QString>

struct HDC__;

namespace KXDesign::KXProperty {

class CPropertyBase;
class CPropertyGridSite;

class CPropertyEdit {
public:
    class CWindow;

    explicit CPropertyEdit(CPropertyBase* property) : m_property(property) {}
    CPropertyEdit(const CPropertyEdit&) = delete;
    CPropertyEdit& operator=(const CPropertyEdit&) = delete;
    virtual ~CPropertyEdit();

    // Creates the edit window as a child of the grid; returns it.
    QLineEdit* Create(QWidget* grid);
    void Destroy();
    QLineEdit* GetWindow() const;
    bool IsWindow() const { return !m_window.isNull(); }
    CPropertyBase* GetProperty() const { return m_property; }
    QWidget* GetGrid() const { return m_grid; }
    // The grid as the editors' host; null when the grid is no property grid.
    CPropertyGridSite* GetSite() const;

    QString GetText() const;
    // Replaces the text; the modified mark is cleared as for a new text.
    void SetText(const QString& text);
    void SelectAll();
    // The edit control's modified mark: set by typing.
    bool GetModify() const;
    void SetModify(bool modified);

    // Window messages; true when handled (the edit's own handling is skipped).
    virtual bool OnKeyDown(QKeyEvent* event);
    virtual bool OnKeyUp(QKeyEvent* event);
    // After the default handling.
    virtual void OnKillFocus(QFocusEvent* event);
    virtual bool OnMouseDown(QMouseEvent* event);
    virtual bool OnMouseUp(QMouseEvent* event);
    // After the default painting.
    virtual void OnPaint(QPainter& painter);
    virtual void OnSize();

protected:
    // Style of the new window: margins and read-only state.
    virtual void Configure(QLineEdit* window);

private:
    CPropertyBase* m_property;
    QWidget* m_grid = nullptr;
    QPointer<CWindow> m_window;
};

// An edit with a "..." button in its right 18 pixels. Enter first commits
// the typed text, then runs the button's action.
class CPropertyButtonEdit : public CPropertyEdit {
public:
    static constexpr int kButtonWidth = 18;

    CPropertyButtonEdit(CPropertyBase* property, bool readOnly) : CPropertyEdit(property), m_readOnly(readOnly) {}
    bool IsReadOnly() const { return m_readOnly; }

    // The button: from right - 19 to right - 1, full height; empty when
    // the editor offers no button.
    QRect GetButtonRect() const;
    // Whether the "..." action can run here (its dialog is installed).
    virtual bool HasButton() const { return true; }
    bool IsButtonPushed() const { return m_pushed; }
    bool IsActionRunning() const { return m_actionRunning; }
    bool HasCapture() const { return m_capture; }
    // action-running := 1, the subclass action, action-running := 0.
    void RunButtonAction();

    bool OnKeyDown(QKeyEvent* event) override;
    bool OnKeyUp(QKeyEvent* event) override;
    void OnKillFocus(QFocusEvent* event) override;
    bool OnMouseDown(QMouseEvent* event) override;
    bool OnMouseUp(QMouseEvent* event) override;
    void OnPaint(QPainter& painter) override;
    void OnSize() override;

protected:
    void Configure(QLineEdit* window) override;
    // The "..." action; nothing in the base.
    virtual void ButtonAction();

private:
    void PushButton(bool pushed);

    bool m_readOnly;
    bool m_actionRunning = false;
    bool m_pushed = false;
    bool m_enterPushed = false;
    bool m_capture = false;
};

// The window of an edit editor: forwards its messages to the editor object.
class CPropertyEdit::CWindow : public QLineEdit {
public:
    CWindow(CPropertyEdit* editor, QWidget* parent) : QLineEdit(parent), m_editor(editor) {}
    void Detach() { m_editor = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CPropertyEdit* m_editor;
};

// Draws the "..." button as a push button, sunk while pushed.
void DrawEllipsisButton(HDC__* dc, const QRect& rect, bool pushed);

} // namespace KXDesign::KXProperty
