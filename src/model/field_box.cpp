/*
 * Ties a text box to a recordset field by name and shows that name between # signs, as in #Price#.
 * Either the link has a field or the loaded name is held apart, so display and save can still use
 * it. Attachment events go to the text box base first and then to the link.
 */
#include "model/field_box.h"

#include "model/report.h"

namespace KXDesign {

CDSFieldBox::CDSFieldBox(CDSBandCell* cell) : CDSTextBox(cell, 4), m_dataField(this) {}

// The link must be let go in this body, since m_dataField is destroyed right after it.
CDSFieldBox::~CDSFieldBox() { DetachAll(); }

void CDSFieldBox::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSTextBox::LoadFromEngine(engine, full);
    if (!engine)
        return;
    const QString name = ReadText(engine, u"DataField");
    m_dataField.LoadByName(Report(), name);
    AssignText(m_heldName, m_dataField.Field() ? QString() : name);
}

void CDSFieldBox::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSTextBox::SaveToEngine(engine, full);
    if (engine)
        engine->PutText(u"DataField", reinterpret_cast<const WCHAR*>(GetDataFieldName().utf16()));
}

void CDSFieldBox::OnAttacherGone(CObjectAttacher* attacher)
{
    CDSTextBox::OnAttacherGone(attacher);
    // The attacher may be one this link does not use, so only a real change of field repaints the
    // box.
    CDSObject* before = m_dataField.Field();
    m_dataField.OnAttacherGone(attacher);
    if (before != m_dataField.Field())
        InvalidateArea();
}

void CDSFieldBox::AttachTo(CObjectAttacher* attacher, int32_t attacherKind)
{
    CDSTextBox::AttachTo(attacher, attacherKind);
    if (attacher && m_dataField.AttachTo(attacher, attacherKind)) {
        AssignText(m_heldName, QString());
        InvalidateArea();
    }
}

void CDSFieldBox::ReattachAll()
{
    CDSTextBox::ReattachAll();
    m_dataField.ReattachAll();
}

void CDSFieldBox::DetachAll()
{
    CDSTextBox::DetachAll();
    m_dataField.DetachAll();
}

QString CDSFieldBox::GetDataFieldName() const
{
    return m_dataField.Field() ? m_dataField.GetName() : m_heldName.ToQString();
}

QString CDSFieldBox::GetDisplayText() const
{
    const QString name = GetDataFieldName();
    return name.isEmpty() ? QString() : QStringLiteral("#") + name + QStringLiteral("#");
}

void CDSFieldBox::AttachDataField(const QString& name)
{
    // This may throw, so it comes before the held name is cleared. Clearing a held name changes
    // the shown text even when the link stays empty, hence the second test.
    const bool changed = m_dataField.AttachByName(Report(), name, true);
    const bool hadHeld = !m_heldName.ToQString().isEmpty();
    AssignText(m_heldName, QString());
    if (changed || hadHeld)
        InvalidateArea();
}

} // namespace KXDesign
