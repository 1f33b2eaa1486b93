/*
 * Sounds the application beep whatever the type, counting each call in a process-wide counter.
 */
#include "message_beep.h"

#include <QApplication>

namespace KXPlatform {

namespace {
int g_beeps = 0;
} // namespace

void MessageBeep(UINT)
{
    ++g_beeps;
    QApplication::beep();
}

int MessageBeepCount() { return g_beeps; }

} // namespace KXPlatform
