/*
 * Implements a text box that shows one system variable, chosen by number. It links to no other
 * object, so a change of number or format is all that repaints it here. The format is saved as the
 * box's text but is not part of what GetDisplayText returns.
 */
#include "model/system_var_box.h"

#include "model/system_var_enum.h"

namespace KXDesign {

CDSSystemVarBox::CDSSystemVarBox(CDSBandCell* cell) : CDSTextBox(cell, 3) {}

void CDSSystemVarBox::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSTextBox::LoadFromEngine(engine, full);
    if (!engine)
        return;
    AssignText(m_format, ReadText(engine, u"Format"));
    // The current number is the fallback, so a failed read keeps it.
    m_systemVar = ReadLong(engine, u"SystemVar", m_systemVar);
}

void CDSSystemVarBox::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSTextBox::SaveToEngine(engine, full);
    if (!engine)
        return;
    engine->PutText(u"Format", reinterpret_cast<const WCHAR*>(GetText().utf16()));
    engine->PutLong(u"SystemVar", m_systemVar);
}

QString CDSSystemVarBox::GetDisplayText() const
{
    // The display text is looked up by the stored number.
    return QStringLiteral("#") + KXProperty::EnumDisplayText(KXProperty::SystemVarEnum(), m_systemVar) +
           QStringLiteral("#");
}

void CDSSystemVarBox::SetText(const QString& text)
{
    if (AssignText(m_format, text))
        InvalidateArea();
}

void CDSSystemVarBox::SetSystemVar(int32_t value)
{
    if (m_systemVar == value)
        return;
    m_systemVar = value;
    InvalidateArea();
}

} // namespace KXDesign
