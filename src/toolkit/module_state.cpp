#include "module_state.h"

#include "platform/gdi/gdi.h"
#include "platform/richedit/rich_edit_library.h"

namespace KXReuse {

namespace {

QString Limited(const QString& text) { return text.left(7); }

// The first character of a date or time pattern that is not a field letter.
QString SeparatorOf(const QString& pattern, const QString& fallback)
{
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || c.isLetterOrNumber())
            continue;
        if (c.isSpace())
            continue;
        return QString(c);
    }
    return fallback;
}

} // namespace

uint16_t LanguageIdOf(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Chinese:
        if (locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong
            || locale.territory() == QLocale::Macao || locale.script() == QLocale::TraditionalChineseScript)
            return 0x0404;
        return 0x0804;
    case QLocale::English: return locale.territory() == QLocale::UnitedKingdom ? 0x0809 : 0x0409;
    case QLocale::Japanese: return 0x0411;
    case QLocale::Korean: return 0x0412;
    case QLocale::German: return 0x0407;
    case QLocale::French: return 0x040C;
    case QLocale::C: return 0x007F;
    default: return static_cast<uint16_t>(0x0400 | (locale.language() & 0xFF));
    }
}

LocaleSeparators ReadLocaleSeparators(const QLocale& system, const QLocale& thread, const QLocale& user,
                                      const LanguageRecord& current, bool* switchThread)
{
    const uint16_t systemLanguage = LanguageIdOf(system);
    const bool takeSystem = systemLanguage != LanguageIdOf(thread) && systemLanguage == current.languageId;
    if (switchThread)
        *switchThread = takeSystem;
    LocaleSeparators s;
    s.currency = Limited((takeSystem ? system : user).currencySymbol(QLocale::CurrencySymbol));
    s.decimal = Limited(user.decimalPoint());
    s.thousands = Limited(user.groupSeparator());
    s.date = Limited(SeparatorOf(user.dateFormat(QLocale::ShortFormat), QStringLiteral("/")));
    s.time = Limited(SeparatorOf(user.timeFormat(QLocale::ShortFormat), QStringLiteral(":")));
    return s;
}

CModuleState& CModuleState::Instance()
{
    static CModuleState state;
    return state;
}

void CModuleState::CreateMeasuringDC()
{
    using namespace KXPlatform;
    HDC screen = GetDC(nullptr);
    HDC fresh = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (m_measuringDC)
        DeleteDC(m_measuringDC);
    m_measuringDC = fresh;
}

bool CModuleState::Load()
{
    if (m_loaded)
        return true;
    // 1. Locale separators; the thread follows the system locale when its
    // language is the current record's and differs from the thread's.
    bool switchThread = false;
    m_separators = ReadLocaleSeparators(QLocale::system(), QLocale(), QLocale::system(), CurrentLanguage(),
                                        &switchThread);
    if (switchThread)
        QLocale::setDefault(QLocale::system());
    // 2. The Rich Edit library, held for the module's lifetime.
    m_richEdit = KXPlatform::LoadRichEditLibrary();
    // 3. The measuring context, then the stock user-interface font: this is a
    // native 64-bit process, never a 32-bit one under a 64-bit system, so the
    // stock font is used as it is and not owned.
    CreateMeasuringDC();
    m_uiFont = KXPlatform::GetStockObject(KXPlatform::DEFAULT_GUI_FONT);
    m_ownsUIFont = false;
    m_loaded = true;
    if (!m_richEdit || !m_measuringDC || !m_uiFont) {
        Unload();
        return false;
    }
    return true;
}

void CModuleState::Unload()
{
    if (!m_loaded)
        return;
    KXPlatform::FreeRichEditLibrary(m_richEdit);
    m_richEdit = nullptr;
    if (m_ownsUIFont && m_uiFont)
        KXPlatform::DeleteObject(static_cast<KXPlatform::HGDIOBJ>(m_uiFont));
    m_uiFont = nullptr;
    m_ownsUIFont = false;
    if (m_measuringDC)
        KXPlatform::DeleteDC(m_measuringDC);
    m_measuringDC = nullptr;
    m_loaded = false;
}

} // namespace KXReuse
