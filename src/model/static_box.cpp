/*
 * Implements a text box that holds its own text and may also link to one report parameter. The
 * link wins on display, but the text stays stored beneath it and both are saved. Each link
 * override runs the CDSTextBox version first and then updates m_parameter, repainting where the
 * shown text may change.
 */
#include "model/static_box.h"

#include "model/report.h"
#include "toolkit/kx_exception.h"

namespace KXDesign {

CDSStaticBox::CDSStaticBox(CDSBandCell* cell) : CDSTextBox(cell, 1), m_parameter(this) {}

// The link is released while m_parameter still exists. A virtual call in a destructor stops at
// this class, so the base destructor makes its own DetachAll call afterwards.
CDSStaticBox::~CDSStaticBox() { DetachAll(); }

void CDSStaticBox::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSTextBox::LoadFromEngine(engine, full);
    if (!engine)
        return;
    AssignText(m_text, ReadText(engine, u"Text"));
    const QString name = ReadText(engine, u"Parameter");
    CDSReport* report = Report();
    // SetDirect stores a null target when the name is empty or there is no report; unlike
    // AttachParameter, loading does not throw for a name that is not found.
    m_parameter.SetDirect(name.isEmpty() || !report ? nullptr : report->FindParameterByName(name));
}

void CDSStaticBox::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSTextBox::SaveToEngine(engine, full);
    if (!engine)
        return;
    engine->PutText(u"Text", reinterpret_cast<const WCHAR*>(GetText().utf16()));
    engine->PutText(u"Parameter", reinterpret_cast<const WCHAR*>(GetParameterName().utf16()));
}

void CDSStaticBox::InitNewObject()
{
    CDSTextBox::InitNewObject();
    // Runs after the base has initialised the object, and only fills an empty text, so text that
    // is already there survives.
    if (m_text.ToQString().isEmpty())
        AssignText(m_text, GetName());
}

void CDSStaticBox::OnAttacherGone(CObjectAttacher* attacher)
{
    CDSTextBox::OnAttacherGone(attacher);
    if (m_parameter.ClearIf(attacher))
        InvalidateArea();
}

void CDSStaticBox::AttachTo(CObjectAttacher* attacher, int32_t attacherKind)
{
    CDSTextBox::AttachTo(attacher, attacherKind);
    // The first parameter wins: a box that already has a link ignores further attachers.
    if (attacher && attacherKind == PathKind::Parameter && !m_parameter.IsSet()) {
        m_parameter.Set(attacher->AttacherObject());
        InvalidateArea();
    }
}

void CDSStaticBox::ReattachAll()
{
    CDSTextBox::ReattachAll();
    m_parameter.Reattach();
}

void CDSStaticBox::DetachAll()
{
    CDSTextBox::DetachAll();
    m_parameter.Detach();
}

QString CDSStaticBox::GetDisplayText() const
{
    // A link to a parameter named Total shows as #Total#, whatever m_text holds.
    if (m_parameter.IsSet())
        return QStringLiteral("#") + GetParameterName() + QStringLiteral("#");
    return GetText();
}

void CDSStaticBox::SetText(const QString& text)
{
    if (AssignText(m_text, text))
        InvalidateArea();
}

void CDSStaticBox::AttachParameter(const QString& name)
{
    CDSObject* target = nullptr;
    if (!name.isEmpty()) {
        CDSReport* report = Report();
        target = report ? report->FindParameterByName(name) : nullptr;
        // Thrown before m_parameter is touched, so a failed call keeps the old link. A non-empty
        // name without a report ends here too.
        if (!target)
            throw KXReuse::CKXException(kMsgNoSuchParameter, {name});
    }
    if (m_parameter.Set(target))
        InvalidateArea();
}

bool CDSStaticBox::CanBeginQuickEdit() const { return QuickEditAvailable(); }
bool CDSStaticBox::CanEditText() const { return EditTextAvailable(); }
void CDSStaticBox::BeginQuickEdit() { RunQuickEdit(); }
void CDSStaticBox::EditAction() { RunEditText(); }

} // namespace KXDesign
