#pragma once
// The module-wide state created when the module loads: language records,
// locale separators, the measuring device context, the user-interface font,
// the Rich Edit handle, and the panel colour scheme read at each reload.
#include "kx/com/types.h"

#include "kx/com/picture.h"

#include <QLocale>
#include <QString>

namespace KXReuse {

struct LanguageRecord {
    uint16_t languageId;
    const char* shortName;
    UINT codePage;
    const char* charsetName;
};

// Simplified Chinese first: it is the current record.
inline constexpr LanguageRecord kLanguageRecords[2] = {
    {0x0804, "chs", 936, "gb2312"},
    {0x0404, "cht", 950, "big5"},
};

// Each text holds at most 7 UTF-16 units, as its 8-unit buffer with the terminator.
struct LocaleSeparators {
    QString decimal;
    QString thousands;
    QString currency;
    QString date;
    QString time;
};

// The Windows language id of a Qt locale (0x0804 for zh_CN, 0x0404 for zh_TW, ...).
uint16_t LanguageIdOf(const QLocale& locale);
// Reads the separators: the currency symbol comes from the system locale when
// the system's language differs from the thread's and equals the current
// record's (and the thread then follows the system locale: *switchThread is
// set), else from the user locale; the other four always from the user locale.
LocaleSeparators ReadLocaleSeparators(const QLocale& system, const QLocale& thread, const QLocale& user,
                                      const LanguageRecord& current, bool* switchThread);

class CModuleState {
public:
    static CModuleState& Instance();

    // Creates the shared drawing state in its order; Unload frees it. False
    // when a step failed (the Rich Edit library did not load, or the measuring
    // context or the user-interface font could not be made): what was made is
    // freed again and the state stays unloaded.
    bool Load();
    void Unload();
    bool IsLoaded() const { return m_loaded; }

    const LanguageRecord& CurrentLanguage() const { return kLanguageRecords[0]; }
    const LocaleSeparators& Separators() const { return m_separators; }
    void SetSeparators(const LocaleSeparators& separators) { m_separators = separators; }

    // The memory device context measuring text and picture sizes.
    HDC__* MeasuringDC() const { return m_measuringDC; }
    // The user-interface font (an HFONT of the device context layer).
    void* UIFont() const { return m_uiFont; }
    bool OwnsUIFont() const { return m_ownsUIFont; }
    // The Rich Edit library of the stand-in; null when it failed to load.
    void* RichEditLibrary() const { return m_richEdit; }

    // 0 means no override.
    COLORREF PanelOverrideColor() const { return m_panelOverride; }
    bool GradientSwitch() const { return m_gradient != 0; }
    void SetPanelScheme(COLORREF overrideColor, bool gradient)
    {
        m_panelOverride = overrideColor;
        m_gradient = gradient ? 1 : 0;
    }

private:
    CModuleState() = default;
    void CreateMeasuringDC();

    bool m_loaded = false;
    LocaleSeparators m_separators;
    HDC__* m_measuringDC = nullptr;
    void* m_uiFont = nullptr;
    bool m_ownsUIFont = false;
    void* m_richEdit = nullptr;
    COLORREF m_panelOverride = 0;
    uint16_t m_gradient = 1;
};

} // namespace KXReuse
