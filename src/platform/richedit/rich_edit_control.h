#pragma once
// The Rich Edit control stand-in: a multi-line editor that streams RTF or text
// in and out and keeps a modified mark (EM_GETMODIFY/EM_SETMODIFY).
#include "platform/richedit/rich_edit.h"

#include <QTextEdit>

namespace KXPlatform {

class RichEditControl : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEditControl(QWidget* parent = nullptr);

    // Replaces the content (EM_STREAMIN); the modified mark is cleared and the
    // undo history dropped.
    void StreamIn(const QByteArray& data, int format = SF_RTF);
    // The content (EM_STREAMOUT).
    QByteArray StreamOut(int format = SF_RTF) const;
    bool GetModify() const;
    void SetModify(bool modified);
    // Selects everything and deletes it (EM_EXSETSEL 0..-1, WM_CLEAR); undoable.
    void ClearAll();

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
};

} // namespace KXPlatform
