/*
 * Translates between cursor ids and Qt shapes through one constant table, searched from the front
 * in both directions. Setting a cursor by id looks up its shape, wraps it in a QCursor and hands
 * it to the widget.
 */
#include "cursors.h"

#include <QWidget>

#include <array>
#include <utility>

namespace KXPlatform {

namespace {
// Ids and shapes are each unique here, so the mapping reverses exactly. Keep the array size equal
// to the number of rows: spare elements would be zero-filled and make id 0 count as a standard
// cursor.
constexpr std::array<std::pair<int, Qt::CursorShape>, 16> kCursors{{
    {IDC_ARROW, Qt::ArrowCursor},
    {IDC_IBEAM, Qt::IBeamCursor},
    {IDC_WAIT, Qt::WaitCursor},
    {IDC_CROSS, Qt::CrossCursor},
    {IDC_UPARROW, Qt::UpArrowCursor},
    {IDC_SIZENWSE, Qt::SizeFDiagCursor},
    {IDC_SIZENESW, Qt::SizeBDiagCursor},
    {IDC_SIZEWE, Qt::SizeHorCursor},
    {IDC_SIZENS, Qt::SizeVerCursor},
    {IDC_SIZEALL, Qt::SizeAllCursor},
    {IDC_NO, Qt::ForbiddenCursor},
    {IDC_HAND, Qt::PointingHandCursor},
    {IDC_APPSTARTING, Qt::BusyCursor},
    {IDC_HELP, Qt::WhatsThisCursor},
    {IDC_SPLITH, Qt::SplitHCursor},
    {IDC_SPLITV, Qt::SplitVCursor},
}};
} // namespace

bool IsStandardCursor(int id)
{
    for (const auto& [cid, shape] : kCursors)
        if (cid == id)
            return true;
    return false;
}

Qt::CursorShape CursorShapeOf(int id)
{
    for (const auto& [cid, shape] : kCursors)
        if (cid == id)
            return shape;
    return Qt::ArrowCursor;
}

QCursor LoadCursor(int id) { return QCursor(CursorShapeOf(id)); }

int CursorIdOf(Qt::CursorShape shape)
{
    for (const auto& [cid, s] : kCursors)
        if (s == shape)
            return cid;
    return 0;
}

void SetCursor(QWidget* window, int id) { SetCursor(window, LoadCursor(id)); }

// A null window is ignored.
void SetCursor(QWidget* window, const QCursor& cursor)
{
    if (window)
        window->setCursor(cursor);
}

} // namespace KXPlatform
