/*
 * Implements what the text boxes share: common settings, font choice, measuring, drawing and the
 * entry to text editing. Derived boxes supply GetDisplayText, which feeds both CalcTextBoxSize and
 * DrawContent, so the insets used in those two must agree. Drawing goes to the designer's current
 * paint DC, while measuring uses a separate DC and works outside painting. Editing runs through a
 * table of callbacks set from outside, and stays unavailable until the needed ones are present.
 */
#include "model/text_box.h"

#include "model/control_factory.h"
#include "model/field_box.h"
#include "model/memo_box.h"
#include "model/report.h"
#include "model/static_box.h"
#include "model/summary_box.h"
#include "model/system_var_box.h"
#include "platform/com/ole_font.h"
#include "platform/gdi/gdi.h"
#include "toolkit/dc_device.h"
#include "toolkit/module_state.h"
#include "toolkit/money_text.h"
#include "toolkit/text_layout.h"
#include "model/design_host.h"

namespace KXDesign {

using namespace KXPlatform;

namespace {

// A local static is built on first use, so the table can be set or read at any point of static
// initialisation.
TextBoxEditHooks& Hooks()
{
    static TextBoxEditHooks hooks;
    return hooks;
}

const WCHAR* Chars(const QString& text) { return reinterpret_cast<const WCHAR*>(text.utf16()); }

// The measuring context with a font selected for one scope.
class MeasuringScope {
public:
    explicit MeasuringScope(IFont* font)
    {
        m_dc = KXReuse::CModuleState::Instance().MeasuringDC();
        // Only a DC created here is remembered in m_temporary and deleted later; the module's
        // measuring DC is borrowed and must outlive the scope.
        if (!m_dc)
            m_dc = m_temporary = CreateCompatibleDC(nullptr);
        if (font) {
            m_font = CreateFontFromIFont(font);
            m_previous = SelectObject(m_dc, m_font);
        }
    }
    ~MeasuringScope()
    {
        if (m_font) {
            // The order matters: GDI does not properly delete a font that is still selected, so
            // the previous one goes back first, and a temporary DC goes last.
            SelectObject(m_dc, m_previous);
            DeleteObject(m_font);
        }
        if (m_temporary)
            DeleteDC(m_temporary);
    }
    MeasuringScope(const MeasuringScope&) = delete;
    MeasuringScope& operator=(const MeasuringScope&) = delete;
    HDC dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HDC m_temporary = nullptr;
    HFONT m_font = nullptr;
    HFONT m_previous = nullptr;
};

// The number passed in is not needed, since a box gives its own kind to the base constructor, as
// CDSSystemVarBox does with 3.
template <class Box>
std::unique_ptr<CDSControl> CreateBox(CDSBandCell* cell, int16_t)
{
    return std::make_unique<Box>(cell);
}

// Registers the five box types during static initialisation; the constant itself carries no
// information.
const bool kCreatorsRegistered = (RegisterTextBoxCreators(), true);

} // namespace

void RegisterTextBoxCreators()
{
    RegisterControlCreator(ControlType::StaticBox, &CreateBox<CDSStaticBox>);
    RegisterControlCreator(ControlType::SystemVarBox, &CreateBox<CDSSystemVarBox>);
    RegisterControlCreator(ControlType::FieldBox, &CreateBox<CDSFieldBox>);
    RegisterControlCreator(ControlType::SummaryBox, &CreateBox<CDSSummaryBox>);
    RegisterControlCreator(ControlType::MemoBox, &CreateBox<CDSMemoBox>);
}

// Measures without word wrap, underline or a width limit, in the font already selected in dc. A
// null dc gives a zero size.
SIZE MeasureTextRect(HDC__* dc, const QString& text)
{
    if (!dc)
        return SIZE{0, 0};
    return KXReuse::MeasureTextBlock(dc, Chars(text), int(text.size()), false, false, 0);
}

void SetTextBoxEditHooks(const TextBoxEditHooks& hooks) { Hooks() = hooks; }
const TextBoxEditHooks& GetTextBoxEditHooks() { return Hooks(); }

template <class T>
SIZE CKXTextBoxImpl<T>::CalcTextBoxSize(int32_t width) const
{
    const T& box = static_cast<const T&>(*this);
    MeasuringScope scope(box.GetFont());
    const int32_t left = box.GetBorderPixelsLeft();
    const int32_t right = box.GetBorderPixelsRight();
    // The 3 pixels are the 2 on the left and 1 on the right that DrawContent leaves free; the 2
    // added to the height are its top and bottom pixel. With width 100 and borders of 1 pixel, 95
    // remain for text; a text of 60 by 14 then gives a box of 65 by 18.
    const int32_t available = width - 3 - left - right;
    const SIZE text = box.MeasureDisplayText(scope.dc(), box.GetDisplayText(), available);
    return SIZE{text.cx + left + right + 3, text.cy + box.GetBorderPixelsTop() + box.GetBorderPixelsBottom() + 2};
}

// The template body is in this source file, so this line creates the code other files link to. Use
// with another box class would need its own line here.
template class CKXTextBoxImpl<CDSTextBox>;

CDSTextBox::CDSTextBox(CDSBandCell* cell, int16_t controlKind) : CDSControl(cell, controlKind) {}

CDSTextBox::~CDSTextBox() { DetachAll(); }

// A box without its own font follows its container, so the result can change when the container's
// font does.
IFont* CDSTextBox::GetFont() const { return m_font ? m_font.Get() : GetContainerFont(); }

void CDSTextBox::SetFont(IFont* font)
{
    if (font == m_font.Get())
        return;
    m_font = font;
    InvalidateArea();
}

bool CDSTextBox::ReadBool(KXEngine::IEngineObject* engine, const OLECHAR* name)
{
    // Starts as false, so a property that writes no value reads as false, whatever the member held
    // before.
    VARIANT_BOOL value = VARIANT_FALSE;
    engine->GetBool(name, &value);
    return value != VARIANT_FALSE;
}

int32_t CDSTextBox::ReadLong(KXEngine::IEngineObject* engine, const OLECHAR* name, int32_t fallback)
{
    LONG value = fallback;
    if (FAILED(engine->GetLong(name, &value)))
        return fallback;
    return static_cast<int32_t>(value);
}

QString CDSTextBox::ReadText(KXEngine::IEngineObject* engine, const OLECHAR* name)
{
    BSTR text = nullptr;
    engine->GetText(name, &text);
    QString result = BstrToQString(text);
    // The engine hands over ownership of the string, so it is freed once its characters are
    // copied. A null BSTR is fine for SysFreeString.
    SysFreeString(text);
    return result;
}

void CDSTextBox::WriteBool(KXEngine::IEngineObject* engine, const OLECHAR* name, int16_t value)
{
    engine->PutBool(name, value ? VARIANT_TRUE : VARIANT_FALSE);
}

void CDSTextBox::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::LoadFromEngine(engine, full);
    if (!engine)
        return;
    m_canGrow = ReadBool(engine, u"CanGrow");
    m_canShrink = ReadBool(engine, u"CanShrink");
    m_shrinkFontToFit = ReadBool(engine, u"ShrinkFontToFit");
    m_endEllipsis = ReadBool(engine, u"EndEllipsis");
    // Read into an empty pointer first: when the engine gives no font, m_font becomes null and the
    // box follows its container.
    ComPtr<IFont> font;
    engine->GetFont(u"Font", font.ReleaseAndGetAddressOf());
    m_font = std::move(font);
    m_textAlign = ReadLong(engine, u"TextAlign", m_textAlign);
    m_wordWrap = ReadBool(engine, u"WordWrap");
    m_showMoneyLabel = ReadBool(engine, u"ShowMoneyLabel");
    m_showMoneyLine = ReadBool(engine, u"ShowMoneyLine");
    AssignText(m_getDisplayTextScript, ReadText(engine, u"GetDisplayTextScript"));
}

void CDSTextBox::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::SaveToEngine(engine, full);
    if (!engine)
        return;
    WriteBool(engine, u"CanGrow", m_canGrow);
    WriteBool(engine, u"CanShrink", m_canShrink);
    WriteBool(engine, u"ShrinkFontToFit", m_shrinkFontToFit);
    WriteBool(engine, u"EndEllipsis", m_endEllipsis);
    // A font equal to the container's is not stored: the box follows the container.
    if (m_font && !KXReuse::IsSameFont(m_font.Get(), GetContainerFont()))
        engine->PutFont(u"Font", m_font.Get());
    engine->PutLong(u"TextAlign", m_textAlign);
    WriteBool(engine, u"WordWrap", m_wordWrap);
    WriteBool(engine, u"ShowMoneyLabel", m_showMoneyLabel);
    WriteBool(engine, u"ShowMoneyLine", m_showMoneyLine);
    engine->PutText(u"GetDisplayTextScript", Chars(m_getDisplayTextScript.ToQString()));
}

bool CDSTextBox::IsTextOverflowing() const
{
    const SIZE size = CalcTextBoxSize(Width().pixels);
    // A text that fits exactly does not overflow. With word wrap on, a long text shows up mainly
    // as too much height.
    return size.cx > Width().pixels || size.cy > Height().pixels;
}

void CDSTextBox::AutoSize()
{
    // Measured once, before the width changes, so both new sizes come from the same layout.
    const SIZE size = CalcTextBoxSize(Width().pixels);
    SetWidthPixels(size.cx);
    SetHeightPixels(size.cy);
    if (IDesignHost* designer = GetDesigner()) {
        designer->SetDirty(true);
        designer->SetPreviewStale(true);
    }
}

HDC__* CDSTextBox::LayoutDC() const
{
    IDesignHost* designer = GetDesigner();
    return designer ? designer->CurrentPaintDC() : nullptr;
}

bool CDSTextBox::IsFontUnderlined() const
{
    IFont* font = GetFont();
    BOOL underline = FALSE;
    return font && SUCCEEDED(font->get_Underline(&underline)) && underline;
}

void CDSTextBox::DrawContent(const RECT& content)
{
    HDC dc = LayoutDC();
    if (!dc)
        return;
    HFONT own = nullptr;
    HFONT previous = nullptr;
    // Without an own font, the text is drawn in whatever font the paint DC already has selected.
    if (m_font) {
        own = CreateFontFromIFont(m_font.Get());
        previous = SelectObject(dc, own);
    }
    const QString text = GetDisplayText();
    const RECT rect{content.left + 2, content.top + 1, content.right - 1, content.bottom - 1};
    DrawText(text, rect);
    if (own) {
        SelectObject(dc, previous);
        DeleteObject(own);
    }
}

void CDSTextBox::DrawText(const QString& text, const RECT& rect)
{
    HDC dc = LayoutDC();
    if (!dc)
        return;
    if (m_showMoneyLabel || m_showMoneyLine) {
        // Undoes the inset from DrawContent, because the money grid fills the whole content area:
        // content 0,0,100,20 arrives as 2,1,99,19 and is widened back. Alignment, word wrap and
        // ellipsis play no part in this mode.
        DrawMoneyText(dc, text, RECT{rect.left - 2, rect.top - 1, rect.right + 1, rect.bottom + 1});
        return;
    }
    KXReuse::DrawAlignedText(dc, Chars(text), int(text.size()), &rect, m_textAlign, m_wordWrap != 0,
                             m_endEllipsis != 0, IsFontUnderlined());
}

void CDSTextBox::DrawMoneyText(HDC__* dc, const QString& text, const RECT& rect)
{
    CDSReport* report = Report();
    const int count = report ? report->ShowMoneyDigit() : 0;
    // The report holds the width of one column; the grid is drawn by its whole width.
    const int column = report ? static_cast<int>(report->ShowMoneyWidth() * ScaleX() + 0.5) : 0;
    const int width = column > 0 && count > 0 ? column * count : 0;
    const COLORREF line = TranslateOleColor(report ? report->ShowMoneyLineColor() : 0x808000);
    const COLORREF separator = TranslateOleColor(report ? report->ShowMoneySepLineColor() : 0x800080);
    KXReuse::CDCDevice& device = KXReuse::SharedDCDevice();
    const HDC previous = device.DC();
    device.SetDC(dc);
    if (m_showMoneyLine && m_showMoneyLabel)
        KXReuse::DrawMoneyLabelLineText(&device, &rect, count, width, line, separator, text);
    else if (m_showMoneyLine)
        KXReuse::DrawMoneyLineText(&device, &rect, count, width, line, separator, text);
    else
        KXReuse::DrawMoneyLabelText(&device, &rect, count, width, line, separator, text);
    device.SetDC(previous);
}

SIZE CDSTextBox::MeasureDisplayText(HDC__* dc, const QString& text, int32_t width) const
{
    return KXReuse::MeasureTextBlock(dc, Chars(text), int(text.size()), m_wordWrap != 0, IsFontUnderlined(), width);
}

bool CDSTextBox::QuickEditAvailable() { return Hooks().beginQuickEdit != nullptr; }

// Needs both callbacks, because an edited text could not be stored without setTextWithUndo. The
// focus callback is optional.
bool CDSTextBox::EditTextAvailable() { return Hooks().editText && Hooks().setTextWithUndo; }

void CDSTextBox::RunQuickEdit()
{
    if (QuickEditAvailable())
        Hooks().beginQuickEdit(this, GetSectionRect());
}

void CDSTextBox::RunEditText()
{
    if (!EditTextAvailable())
        return;
    // Works on a copy, so the callbacks checked above stay the same ones even if the table is
    // replaced while the editor is open. The text is stored only when editText returns true; focus
    // moves back either way.
    const TextBoxEditHooks hooks = Hooks();
    QString text = GetText();
    if (hooks.editText(this, &text))
        hooks.setTextWithUndo(this, text);
    if (hooks.focusLayoutView)
        hooks.focusLayoutView(this);
}

void CDSTextBox::SetWordWrap(bool on)
{
    // The flag is a 16-bit integer, so it is reduced to true or false before comparing. An
    // unchanged value causes no repaint.
    if ((m_wordWrap != 0) == on)
        return;
    m_wordWrap = on ? 1 : 0;
    InvalidateArea();
}

void CDSTextBox::SetEndEllipsis(bool on)
{
    if ((m_endEllipsis != 0) == on)
        return;
    m_endEllipsis = on ? 1 : 0;
    InvalidateArea();
}

void CDSTextBox::SetTextAlign(int32_t align)
{
    if (m_textAlign == align)
        return;
    m_textAlign = align;
    InvalidateArea();
}

// These three setters do not repaint, because DrawContent and DrawText read none of the flags.
void CDSTextBox::SetCanGrow(bool on) { m_canGrow = on ? 1 : 0; }
void CDSTextBox::SetCanShrink(bool on) { m_canShrink = on ? 1 : 0; }
void CDSTextBox::SetShrinkFontToFit(bool on) { m_shrinkFontToFit = on ? 1 : 0; }

// Either money flag switches DrawText to the money grid, so a change here can alter the whole
// drawing and not only the label.
void CDSTextBox::SetShowMoneyLabel(bool on)
{
    if ((m_showMoneyLabel != 0) == on)
        return;
    m_showMoneyLabel = on ? 1 : 0;
    InvalidateArea();
}

void CDSTextBox::SetShowMoneyLine(bool on)
{
    if ((m_showMoneyLine != 0) == on)
        return;
    m_showMoneyLine = on ? 1 : 0;
    InvalidateArea();
}

} // namespace KXDesign
