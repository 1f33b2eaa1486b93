#pragma once
// Drives a template dialog's real widgets the way a user does: clicks on
// buttons and list items, keys into edits and drop-downs.
#include "platform/win/template_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace KXTest {

inline KXPlatform::CTemplateDialog& AsTemplate(QDialog& dialog)
{
    return dynamic_cast<KXPlatform::CTemplateDialog&>(dialog);
}

inline void ClickListItem(KXPlatform::CTemplateDialog& dialog, int id, int row)
{
    auto* list = dialog.Item<QListWidget>(id);
    ASSERT_NE(list, nullptr) << id;
    ASSERT_LT(row, list->count()) << id;
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

inline void DoubleClickListItem(KXPlatform::CTemplateDialog& dialog, int id, int row)
{
    auto* list = dialog.Item<QListWidget>(id);
    ASSERT_NE(list, nullptr) << id;
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // Press and release, then the double-click and its release, as the window system sends them.
    QWidget* viewport = list->viewport();
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    const struct {
        QEvent::Type type;
        Qt::MouseButtons buttons;
    } events[] = {{QEvent::MouseButtonPress, Qt::LeftButton},
                  {QEvent::MouseButtonRelease, Qt::NoButton},
                  {QEvent::MouseButtonDblClick, Qt::LeftButton},
                  {QEvent::MouseButtonRelease, Qt::NoButton}};
    for (const auto& e : events) {
        QMouseEvent event(e.type, QPointF(at), global, Qt::LeftButton, e.buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

inline QStringList ListTexts(KXPlatform::CTemplateDialog& dialog, int id)
{
    QStringList texts;
    QWidget* list = dialog.GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(list)) {
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    }
    for (int i = 0; i < KXPlatform::ListBox_GetCount(list); ++i)
        texts.append(KXPlatform::ListBox_GetText(list, i));
    return texts;
}

// Key presses of each character; characters beyond ASCII come as the text
// of a key without a key code, as an input method delivers them.
inline void TypeText(QWidget* edit, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(edit, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

// Replaces an edit's text by typing: select all, then the keys of text.
inline void TypeInto(KXPlatform::CTemplateDialog& dialog, int id, const QString& text)
{
    QWidget* edit = dialog.GetDlgItem(id);
    ASSERT_NE(edit, nullptr) << id;
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        TypeText(edit, text);
}

// Keys the caret to the position (Home of the text, then Right).
inline void CaretTo(KXPlatform::CTemplateDialog& dialog, int id, int position)
{
    QWidget* edit = dialog.GetDlgItem(id);
    ASSERT_NE(edit, nullptr) << id;
    QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < position; ++i)
        QTest::keyClick(edit, Qt::Key_Right);
}

// Chooses a drop-down item with the arrow keys, as a user does with the list closed.
inline void ChooseComboItem(KXPlatform::CTemplateDialog& dialog, int id, int index)
{
    auto* combo = dialog.Item<QComboBox>(id);
    ASSERT_NE(combo, nullptr) << id;
    ASSERT_LT(index, combo->count()) << id;
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
}

inline void Click(KXPlatform::CTemplateDialog& dialog, int id) { ASSERT_TRUE(dialog.ClickDlgButton(id)) << id; }

} // namespace KXTest
