#pragma once
// Cursors by their platform names, shown as Qt cursors.
#include "kx/com/types.h"

#include <QCursor>

class QWidget;

namespace KXPlatform {

// The platform's resource numbers of the standard cursors.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;
// Splitter-bar cursors (two-headed arrows across a bar).
constexpr int IDC_SPLITH = 32700;
constexpr int IDC_SPLITV = 32701;

// False for an id that names no standard cursor.
bool IsStandardCursor(int id);
// The Qt shape of a standard cursor; the arrow for an unknown id.
Qt::CursorShape CursorShapeOf(int id);
QCursor LoadCursor(int id);
// The standard cursor id that shows a Qt shape; 0 when none does.
int CursorIdOf(Qt::CursorShape shape);

// Shows the cursor over the window (the window keeps it until set again).
void SetCursor(QWidget* window, int id);
void SetCursor(QWidget* window, const QCursor& cursor);

} // namespace KXPlatform
