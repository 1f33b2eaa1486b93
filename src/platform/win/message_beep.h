#pragma once
// The system beep, counted so that a refusal that only beeps can be observed.
#include "kx/com/types.h"

namespace KXPlatform {

constexpr UINT MB_BEEP_SIMPLE = 0xFFFFFFFF;

void MessageBeep(UINT type = MB_BEEP_SIMPLE);
// How many beeps have sounded since the process started.
int MessageBeepCount();

} // namespace KXPlatform
