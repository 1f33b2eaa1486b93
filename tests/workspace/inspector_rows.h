#pragma once
// Reaching an inspector row with the mouse: the wheel scrolls it into view,
// a click on its value cell opens its editor, and a click on the editor's
// "..." button runs its command.
#include "property/property_base.h"
#include "property/property_edit.h"
#include "property/property_grid.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace KXTest {

// Scrolls the grid with the mouse wheel until the row is wholly in view.
inline void WheelRowIntoView(KXDesign::KXProperty::CPropertyGrid& grid, int row)
{
    for (int turn = 0; turn < 100 && grid.RowRect(row).bottom() >= grid.height(); ++turn) {
        const QPointF at(grid.width() / 2.0, grid.height() / 2.0);
        QWheelEvent wheel(at, grid.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&grid, &wheel);
    }
}

// Clicks the value cell of the row shown as `english` in the grid inside the
// top-level `host`; the row's property when its editor opened, else null.
inline KXDesign::KXProperty::CPropertyBase* OpenRowEditor(QWidget& host, KXDesign::KXProperty::CPropertyGrid& grid,
                                                          const QString& english)
{
    const int row = grid.FindRow(english);
    if (row < 0)
        return nullptr;
    WheelRowIntoView(grid, row);
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      grid.mapTo(&host, grid.ValueCellRect(row).center()));
    KXDesign::KXProperty::CPropertyBase* current = grid.GetCurrentProperty();
    if (!current || QString::fromUtf16(current->GetEnglishName()) != english || !current->GetEditorWindow())
        return nullptr;
    return current;
}

// Opens the row's editor and clicks its "..." button; false when the row or
// its editor is missing.
inline bool ClickRowEllipsis(QWidget& host, KXDesign::KXProperty::CPropertyGrid& grid, const QString& english)
{
    KXDesign::KXProperty::CPropertyBase* current = OpenRowEditor(host, grid, english);
    if (!current)
        return false;
    QWidget* edit = current->GetEditorWindow();
    const QPoint button(edit->width() - KXDesign::KXProperty::CPropertyButtonEdit::kButtonWidth / 2 - 1,
                        edit->height() / 2);
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, edit->mapTo(&host, button));
    QApplication::processEvents();
    return true;
}

} // namespace KXTest
