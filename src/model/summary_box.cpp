/*
 * Implements a text box that shows a summary function applied to a data field. The field is known
 * either through the live link m_dataField or, when no such field was found, as plain text in
 * m_heldName, which lets an unresolved name survive load and save. The format is stored as the
 * box's text but does not appear in GetDisplayText.
 */
#include "model/summary_box.h"

#include "model/report.h"
#include "model/summary_fun_enum.h"

namespace KXDesign {

CDSSummaryBox::CDSSummaryBox(CDSBandCell* cell) : CDSTextBox(cell, 5), m_dataField(this) {}

CDSSummaryBox::~CDSSummaryBox() { DetachAll(); }

void CDSSummaryBox::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSTextBox::LoadFromEngine(engine, full);
    if (!engine)
        return;
    AssignText(m_format, ReadText(engine, u"Format"));
    m_summaryFun = ReadLong(engine, u"SummaryFun", m_summaryFun);
    m_rankNo = static_cast<int16_t>(ReadLong(engine, u"RankNo", m_rankNo));
    AssignText(m_extraText, ReadText(engine, u"ExtraText"));
    const QString name = ReadText(engine, u"DataField");
    m_dataField.LoadByName(Report(), name);
    // Either the link or the held name carries the field. A name that found no field is kept here,
    // and SaveToEngine writes it back unchanged through GetDataFieldName.
    AssignText(m_heldName, m_dataField.Field() ? QString() : name);
}

void CDSSummaryBox::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSTextBox::SaveToEngine(engine, full);
    if (!engine)
        return;
    engine->PutText(u"Format", reinterpret_cast<const WCHAR*>(GetText().utf16()));
    engine->PutLong(u"SummaryFun", m_summaryFun);
    engine->PutLong(u"RankNo", m_rankNo);
    engine->PutText(u"ExtraText", reinterpret_cast<const WCHAR*>(ExtraText().utf16()));
    engine->PutText(u"DataField", reinterpret_cast<const WCHAR*>(GetDataFieldName().utf16()));
}

void CDSSummaryBox::OnAttacherGone(CObjectAttacher* attacher)
{
    CDSTextBox::OnAttacherGone(attacher);
    // The link decides for itself whether this attacher concerns it, so comparing the field before
    // and after shows if a repaint is due. The held name was emptied when the link was made, so
    // the lost field's name does not come back.
    CDSObject* before = m_dataField.Field();
    m_dataField.OnAttacherGone(attacher);
    if (before != m_dataField.Field())
        InvalidateArea();
}

void CDSSummaryBox::AttachTo(CObjectAttacher* attacher, int32_t attacherKind)
{
    CDSTextBox::AttachTo(attacher, attacherKind);
    if (attacher && m_dataField.AttachTo(attacher, attacherKind)) {
        // A live link replaces the held name. Left in place, the old text would reappear as soon
        // as the linked field went away.
        AssignText(m_heldName, QString());
        InvalidateArea();
    }
}

void CDSSummaryBox::ReattachAll()
{
    CDSTextBox::ReattachAll();
    m_dataField.ReattachAll();
}

void CDSSummaryBox::DetachAll()
{
    CDSTextBox::DetachAll();
    m_dataField.DetachAll();
}

QString CDSSummaryBox::GetDataFieldName() const
{
    return m_dataField.Field() ? m_dataField.GetName() : m_heldName.ToQString();
}

QString CDSSummaryBox::GetDisplayText() const
{
    const QString name = GetDataFieldName();
    QString text = KXProperty::EnumDisplayText(KXProperty::SummaryFunEnum(), m_summaryFun) + QStringLiteral("(");
    if (!name.isEmpty())
        text += QStringLiteral("#") + name + QStringLiteral("#");
    // Only these two functions use the rank. With field Price and rank 2, function 17 ends in
    // (#Price#,2) and function 1 in (#Price#); without a field name, function 17 ends in (,2).
    if (m_summaryFun == KXProperty::kSummaryMinN || m_summaryFun == KXProperty::kSummaryMaxN)
        text += QStringLiteral(",") + QString::number(m_rankNo);
    return text + QStringLiteral(")");
}

void CDSSummaryBox::SetText(const QString& text)
{
    if (AssignText(m_format, text))
        InvalidateArea();
}

void CDSSummaryBox::SetSummaryFun(int32_t value)
{
    if (m_summaryFun == value)
        return;
    m_summaryFun = value;
    InvalidateArea();
}

void CDSSummaryBox::SetRankNo(int16_t value)
{
    if (m_rankNo == value)
        return;
    m_rankNo = value;
    InvalidateArea();
}

void CDSSummaryBox::AttachDataField(const QString& name)
{
    m_dataField.AttachByName(Report(), name, false);
    // Must follow the attach, because Field() tells whether the name was found. An empty name
    // leaves nothing held.
    AssignText(m_heldName, m_dataField.Field() ? QString() : name);
    InvalidateArea();
}

} // namespace KXDesign
