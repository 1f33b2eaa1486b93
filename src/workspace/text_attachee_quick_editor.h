#pragma once
// The text quick editors: an edit field over a static box, a memo box or a
// column title cell. Enter and focus loss commit, Escape discards, a double
// click commits and opens the object's own text editing.
#include "workspace/base_object_quick_editor.h"

#include "platform/win/win_types.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

namespace KXDesign {

class CDSObject;
class CDSStaticBox;
class CDSMemoBox;
class CDSColumnTitleCell;
class CTextAttacheeQuickEditor;

// Left and right margins of the edit field in pixels.
inline constexpr int kQuickEditLeftMargin = 2;
inline constexpr int kQuickEditRightMargin = 1;

// The edit field: hands its keys, double clicks and focus loss to its editor.
class CQuickEditField final : public QPlainTextEdit {
public:
    CQuickEditField(CTextAttacheeQuickEditor* editor, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CTextAttacheeQuickEditor* m_editor;
    // A press reached the field: a double click is one only after a press of its own.
    bool m_pressed = false;
};

class CTextAttacheeQuickEditor : public CBaseObjectQuickEditor {
public:
    explicit CTextAttacheeQuickEditor(CDSObject* object);
    ~CTextAttacheeQuickEditor() override;

    void Copy() override;
    void Cut() override;
    void Paste() override;
    QWidget* GetEditWindow() const override { return m_edit.data(); }
    void EndEdit(bool commit) override;

    // Opens the edit field at the rectangle (section-window pixels).
    void BeginEditControl(CDSObject* object, const RECT& rect);
    CDSObject* GetObject() const { return m_object; }

    // The double click: commit, then the object's fuller editing.
    void OnDoubleClick();

protected:
    virtual QString GetText() const = 0;
    virtual void ApplyText(const QString& text) = 0;
    virtual void AfterEdit() {}
    virtual void MoreEdit() {}

    CDSObject* m_object = nullptr;

private:
    QPointer<CQuickEditField> m_edit;
};

class CStaticBoxQuickEditor final : public CTextAttacheeQuickEditor {
public:
    explicit CStaticBoxQuickEditor(CDSStaticBox* box);

protected:
    QString GetText() const override;
    void ApplyText(const QString& text) override;
};

class CMemoBoxQuickEditor final : public CTextAttacheeQuickEditor {
public:
    explicit CMemoBoxQuickEditor(CDSMemoBox* box);

protected:
    QString GetText() const override;
    void ApplyText(const QString& text) override;
    void AfterEdit() override;
    void MoreEdit() override;
};

class CTitleCellQuickEditor final : public CTextAttacheeQuickEditor {
public:
    explicit CTitleCellQuickEditor(CDSColumnTitleCell* cell);

protected:
    QString GetText() const override;
    void ApplyText(const QString& text) override;
    void AfterEdit() override;
    void MoreEdit() override;
};

// The title cell text dialog: a cell that is not free edits its text in the
// plain text dialog, and a changed text is set with an undo record.
void EditTitleCellText(CDSColumnTitleCell* cell);

// The band container of an object's section window, which takes the focus
// back when an editor ends.
QWidget* BandContainerOf(CDSObject* object);

} // namespace KXDesign
