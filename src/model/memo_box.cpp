/*
 * Implements a text box whose text can be stacked, rotated or spaced, and which can flow into
 * another memo box of its cell. Loading stores the flow target as a name, and AfterLoadLinks turns
 * that name into a link once the boxes of the cell can be searched. From then on m_flowTo and
 * m_flowToName are changed together, whether by the user, by an attacher or because the target
 * goes away. Drawing and measuring choose among the same text modes in the same order, so a change
 * to one has to be matched in the other.
 */
#include "model/memo_box.h"

#include "model/band_cell.h"
#include "model/report.h"
#include "platform/gdi/gdi.h"
#include "toolkit/kx_exception.h"
#include "toolkit/text_layout.h"

#include <algorithm>
#include <cmath>

namespace KXDesign {

namespace {

// Points into the string's own buffer, so it is valid only while that string lives unchanged. A
// temporary passed inside a call lasts until that call has returned.
const WCHAR* Chars(const QString& text) { return reinterpret_cast<const WCHAR*>(text.utf16()); }

constexpr int16_t kMemoBoxKind = 8;

} // namespace

CDSMemoBox::CDSMemoBox(CDSBandCell* cell) : CDSTextBox(cell, kMemoBoxKind), CObjectAttacher(this), m_flowTo(this) {}

CDSMemoBox::~CDSMemoBox()
{
    // A virtual call made here still reaches this class's DetachAll, so the text box's links and
    // m_flowTo are both detached while they exist.
    NotifyGone();
    DetachAll();
}

void CDSMemoBox::CollectAttachmentRecords(std::vector<AttachmentRecord>& records)
{
    records.push_back(MakeAttachmentRecord(*this));
}

void CDSMemoBox::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSTextBox::LoadFromEngine(engine, full);
    if (!engine)
        return;
    AssignText(m_text, ReadText(engine, u"Text"));
    m_textOrientation = ReadLong(engine, u"TextOrientation", m_textOrientation);
    m_textAngle = static_cast<int16_t>(ReadLong(engine, u"TextAngle", m_textAngle));
    m_charSpacing = static_cast<int16_t>(ReadLong(engine, u"CharSpacing", m_charSpacing));
    m_lnSpacing = static_cast<int16_t>(ReadLong(engine, u"LnSpacing", m_lnSpacing));
    AssignText(m_flowToName, ReadText(engine, u"FlowTo"));
    // ResolveFlowTo skips a link that is already set, so the old target must be cleared here for
    // the newly loaded name to be looked up.
    m_flowTo.SetDirect(nullptr);
}

void CDSMemoBox::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSTextBox::SaveToEngine(engine, full);
    if (!engine)
        return;
    engine->PutText(u"Text", Chars(GetText()));
    engine->PutLong(u"TextOrientation", m_textOrientation);
    engine->PutLong(u"TextAngle", m_textAngle);
    engine->PutLong(u"CharSpacing", m_charSpacing);
    engine->PutLong(u"LnSpacing", m_lnSpacing);
    // The link supplies the saved name; m_flowToName serves as the text for the lookup after a
    // load.
    engine->PutText(u"FlowTo", Chars(GetFlowToName()));
}

void CDSMemoBox::InitNewObject()
{
    CDSTextBox::InitNewObject();
    // SetNewObjectName stores the name before it calls this, so a new box without text shows its
    // own name.
    if (m_text.ToQString().isEmpty())
        AssignText(m_text, GetName());
}

void CDSMemoBox::AfterLoadLinks()
{
    ResolveFlowTo();
    CDSTextBox::AfterLoadLinks();
}

// Returns the first match in the cell's control order, ignoring case, so "memo1" finds "Memo1".
// The box itself is skipped, which keeps a box from flowing into itself.
CDSMemoBox* CDSMemoBox::FindMemoBoxInCell(const QString& name) const
{
    CDSBandCell* cell = GetCell();
    if (!cell || name.isEmpty())
        return nullptr;
    for (int i = 0; i < cell->GetControlCount(); ++i) {
        CDSControl* control = cell->GetControl(i);
        if (control && control != this && control->GetControlKind() == kMemoBoxKind &&
            control->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return dynamic_cast<CDSMemoBox*>(control);
    }
    return nullptr;
}

// A name without a match is no error here: it stays stored with the link unset, and a later call
// can try again.
void CDSMemoBox::ResolveFlowTo()
{
    if (m_flowTo.IsSet())
        return;
    const QString name = m_flowToName.ToQString();
    if (CDSMemoBox* target = FindMemoBoxInCell(name)) {
        // Registration follows the loaded links (ReattachAll) unless the load is over.
        m_flowTo.SetDirect(target);
    }
}

void CDSMemoBox::AttachFlowTo(const QString& name)
{
    CDSMemoBox* target = nullptr;
    if (!name.isEmpty()) {
        target = FindMemoBoxInCell(name);
        // Thrown before any member changes, so a wrong name leaves the present link and its name
        // as they were.
        if (!target)
            throw KXReuse::CKXException(kMsgNoSuchMemoBox, {name});
    }
    AssignText(m_flowToName, name);
    if (m_flowTo.Set(target))
        InvalidateArea();
}

void CDSMemoBox::OnAttacherGone(CObjectAttacher* attacher)
{
    CDSTextBox::OnAttacherGone(attacher);
    if (m_flowTo.ClearIf(attacher)) {
        // The name goes with the link; otherwise a later ResolveFlowTo could link to another box
        // that bears the same name.
        AssignText(m_flowToName, QString());
        InvalidateArea();
    }
}

void CDSMemoBox::AttachTo(CObjectAttacher* attacher, int32_t attacherKind)
{
    CDSTextBox::AttachTo(attacher, attacherKind);
    // The attacher becomes the flow target only for kinds 20 to 28 and only if no target is set,
    // so an existing link is not replaced.
    if (!attacher || m_flowTo.IsSet() || attacherKind < 20 || attacherKind > 28)
        return;
    auto* memo = dynamic_cast<CDSMemoBox*>(attacher->AttacherObject());
    if (memo && memo != this) {
        m_flowTo.Set(memo);
        AssignText(m_flowToName, memo->GetName());
        InvalidateArea();
    }
}

void CDSMemoBox::ReattachAll()
{
    CDSTextBox::ReattachAll();
    m_flowTo.Reattach();
}

void CDSMemoBox::DetachAll()
{
    CDSTextBox::DetachAll();
    m_flowTo.Detach();
}

void CDSMemoBox::SetText(const QString& text)
{
    if (AssignText(m_text, text))
        InvalidateArea();
}

void CDSMemoBox::SetTextOrientation(int32_t value)
{
    if (m_textOrientation == value)
        return;
    m_textOrientation = value;
    InvalidateArea();
}

void CDSMemoBox::SetTextAngle(int16_t value)
{
    if (m_textAngle == value)
        return;
    m_textAngle = value;
    InvalidateArea();
}

void CDSMemoBox::SetCharSpacing(int16_t value)
{
    if (m_charSpacing == value)
        return;
    m_charSpacing = value;
    InvalidateArea();
}

void CDSMemoBox::SetLnSpacing(int16_t value)
{
    if (m_lnSpacing == value)
        return;
    m_lnSpacing = value;
    InvalidateArea();
}

// The block is first cut to the rectangle, then placed: bit 1 is left, 2 centre, neither right; 16
// is top, 32 middle, neither bottom. The lower bit wins if both are set. In a rectangle 100 wide
// and 40 high at the origin, a 30 by 60 block with align 18 becomes left 35, top 0, right 65,
// bottom 40.
RECT CDSMemoBox::PlaceBlock(const RECT& rect, int32_t align, int32_t w, int32_t h)
{
    const int32_t width = std::min<int32_t>(w, rect.right - rect.left);
    const int32_t height = std::min<int32_t>(h, rect.bottom - rect.top);
    RECT block = rect;
    if (align & 1)
        block.left = rect.left;
    else if (align & 2)
        block.left = rect.left + (rect.right - rect.left - width) / 2;
    else
        block.left = rect.right - width;
    if (align & 16)
        block.top = rect.top;
    else if (align & 32)
        block.top = rect.top + (rect.bottom - rect.top - height) / 2;
    else
        block.top = rect.bottom - height;
    block.right = block.left + width;
    block.bottom = block.top + height;
    return block;
}

void CDSMemoBox::DrawText(const QString& text, const RECT& rect)
{
    HDC__* dc = LayoutDC();
    if (!dc)
        return;
    const int n = int(text.size());
    // With orientation 0 an angle takes precedence over spacing, and the rotated call receives no
    // alignment, wrapping or spacing. With any other orientation the angle is ignored.
    if (m_textOrientation == 0) {
        if (m_textAngle != 0)
            KXReuse::DrawTextAtAngle(dc, Chars(text), n, &rect, m_textAngle);
        else if (m_charSpacing == 0 && m_lnSpacing == 0)
            CDSTextBox::DrawText(text, rect);
        else
            KXReuse::DrawWrappedText(dc, Chars(text), n, &rect, m_textAlign, m_wordWrap != 0, m_charSpacing,
                                     m_lnSpacing);
        return;
    }
    const SIZE size = KXReuse::MeasureSpacedText(dc, Chars(text), n, &rect, int(m_textOrientation), m_wordWrap != 0,
                                                 m_charSpacing, m_lnSpacing);
    // DrawSpacedText takes no alignment, so the text is measured first and handed a rectangle that
    // is already aligned.
    const RECT block = PlaceBlock(rect, m_textAlign, size.cx, size.cy);
    KXReuse::DrawSpacedText(dc, Chars(text), n, &block, int(m_textOrientation), m_wordWrap != 0, m_charSpacing,
                            m_lnSpacing);
}

SIZE CDSMemoBox::MeasureDisplayText(HDC__* dc, const QString& text, int32_t width) const
{
    const int n = int(text.size());
    if (m_textOrientation != 0) {
        // The available height comes from the box as it stands now, less both borders and 2
        // pixels, while the width is the caller's.
        const int32_t height = Height().pixels - GetBorderPixelsTop() - GetBorderPixelsBottom() - 2;
        const RECT area{0, 0, width, height};
        return KXReuse::MeasureSpacedText(dc, Chars(text), n, &area, int(m_textOrientation), m_wordWrap != 0,
                                          m_charSpacing, m_lnSpacing);
    }
    if (m_textAngle != 0) {
        // The bounding box of the one rotated line (angle in tenths of a degree).
        const SIZE line = MeasureTextRect(dc, text);
        const double a = m_textAngle / 10.0 * 3.14159265358979323846 / 180.0;
        const double c = std::fabs(std::cos(a));
        const double s = std::fabs(std::sin(a));
        // cos of a quarter turn is not exactly 0: a rounding crumb must not add a pixel.
        constexpr double kCrumb = 1e-6;
        // A line of 100 by 20 at angle 900 measures 20 by 100; without the crumb the tiny cosine
        // would lift the width to 21.
        return SIZE{static_cast<LONG>(std::ceil(line.cx * c + line.cy * s - kCrumb)),
                    static_cast<LONG>(std::ceil(line.cx * s + line.cy * c - kCrumb))};
    }
    if (m_charSpacing != 0 || m_lnSpacing != 0) {
        // The huge height puts practically no limit on the wrapped text, leaving the given width
        // as the real bound.
        const RECT area{0, 0, width, 0x3FFFFFFF};
        return KXReuse::MeasureWrappedText(dc, Chars(text), n, &area, m_wordWrap != 0, m_charSpacing, m_lnSpacing);
    }
    return CDSTextBox::MeasureDisplayText(dc, text, width);
}

} // namespace KXDesign
