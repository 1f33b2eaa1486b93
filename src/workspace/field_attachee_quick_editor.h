#pragma once
// The field quick editors: a drop-down list of the grid's field names over a
// field box or a column content cell.
#include "workspace/base_object_quick_editor.h"

#include "platform/win/win_types.h"
#include "toolkit/kx_combo_box.h"

#include <QString>

namespace KXDesign {

class CDSObject;
class CDSFieldBox;
class CDSColumnContentCell;

// Height of the drop-down list combo in pixels.
inline constexpr int kFieldQuickEditHeight = 17;

class CFieldAttacheeQuickEditor : public KXReuse::CKXComboBox, public CBaseObjectQuickEditor {
public:
    explicit CFieldAttacheeQuickEditor(CDSObject* object);
    ~CFieldAttacheeQuickEditor() override;

    void Copy() override;
    void Cut() override;
    void Paste() override;
    QWidget* GetEditWindow() const override;
    void EndEdit(bool commit) override;

    // Opens the list at the rectangle's left and top (section-window pixels).
    void BeginEdit(CDSObject* object, const RECT& rect);
    CDSObject* GetObject() const { return m_object; }

protected:
    virtual QString GetText() const = 0;
    virtual void ApplyText(const QString& text) = 0;
    virtual void AfterEdit() {}

    void OnKillFocusHook() override;
    void OnEnter() override;
    void keyPressEvent(QKeyEvent* event) override;

    int m_initialSel = -1;
    CDSObject* m_object = nullptr;
};

class CFieldBoxQuickEditor final : public CFieldAttacheeQuickEditor {
public:
    explicit CFieldBoxQuickEditor(CDSFieldBox* box);

protected:
    QString GetText() const override;
    void ApplyText(const QString& text) override;
    void AfterEdit() override;
};

class CContentCellQuickEditor final : public CFieldAttacheeQuickEditor {
public:
    explicit CContentCellQuickEditor(CDSColumnContentCell* cell);

protected:
    QString GetText() const override;
    void ApplyText(const QString& text) override;
    void AfterEdit() override;
};

} // namespace KXDesign
