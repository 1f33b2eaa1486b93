/*
 * Carries one value between the selected objects, the held property and the in-place editor, and
 * supplies the text and drawing helpers for value cells. Loading reads the first object and
 * compares the others with it; opening shows the value if they agree. Committing parses the
 * editor, then applies the value to each object between the optional hooks. Two marks steer this:
 * the editor's own mark says that its content needs parsing, and m_modified says that the held
 * value needs applying.
 */
#include "property/property_base.h"

#include "editing/undo_manager.h"
#include "property/named_colors.h"
#include "toolkit/kx_combo_box.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace KXDesign::KXProperty {

using namespace KXPlatform;

namespace {

constexpr UINT kIdBold = 29033;
constexpr UINT kIdItalic = 29034;
constexpr UINT kIdStrikeOut = 29035;
constexpr UINT kIdUnderline = 29036;
constexpr LONG kWeightBold = 700;
constexpr int kFontHeadMax = 31;

// The id dialogs read to find a child window.
constexpr char kControlIdProperty[] = "kx_dlg_id";

// The first object's controller speaks for the whole selection. With no object or no controller
// the result is null, and Commit then applies the value without an undo group.
KXUndoRedo::CUndoManager* UndoManagerOf(const InspectedObjects& objects)
{
    if (objects.empty() || !objects.front())
        return nullptr;
    IDesignHost* controller = objects.front()->GetController();
    return controller ? controller->GetUndoManager() : nullptr;
}

} // namespace

CPropertyBase::CPropertyBase() = default;

CPropertyBase::~CPropertyBase() = default;

std::vector<GroupChildEntry>* CPropertyBase::GetChildren() { return nullptr; }

bool CPropertyBase::IsDefault(CDSObject* object) { return m_isDefault ? m_isDefault(object) : false; }

void CPropertyBase::SetModified(bool) {}

void CPropertyBase::CommitChildren() {}

void CPropertyBase::RefreshChildren() {}

bool CPropertyBase::IsModified() { return false; }

QString CPropertyBase::GetDisplayName(bool native) const
{
    if (native)
        return KXReuse::GetResString(static_cast<UINT>(m_displayId));
    return m_englishName ? QString::fromUtf16(m_englishName) : QString();
}

// A disabled property returns early and keeps its old value and flags. Otherwise the first
// object's value stays held even when another differs, and m_valueValid = 0 marks it as not common
// to all. With no objects the held value is kept and counts as valid.
void CPropertyBase::LoadFromObjects(const InspectedObjects& objects)
{
    if (m_state == kPropertyDisabled)
        return;
    m_valueValid = 1;
    if (!objects.empty()) {
        ReadFrom(objects.front());
        for (size_t i = 1; i < objects.size(); ++i) {
            if (!Equals(objects[i])) {
                m_valueValid = 0;
                break;
            }
        }
    }
    // Children are refreshed only from a value that all objects share.
    if (m_valueValid)
        RefreshChildren();
    m_modified = 0;
}

QWidget* CPropertyBase::OpenEditor(QWidget* grid)
{
    m_editorWindow = CreateEditor(grid);
    if (m_editorWindow) {
        m_editorWindow->setFont(KXReuse::UIFontAsQFont());
        m_editorWindow->setProperty(kControlIdProperty, kPropertyEditorId);
        ShowValueInEditor();
    }
    return m_editorWindow;
}

void CPropertyBase::ShowValueInEditor()
{
    // When the objects disagree, the editor is not filled with the first object's value.
    if (!m_valueValid)
        return;
    ValueToEditor();
    // Cleared after filling, so that ParseEditor does not take text put there by the program for
    // user input.
    SetModified(false);
}

void CPropertyBase::CloseEditor()
{
    DestroyEditor();
    m_editorWindow = nullptr;
}

void CPropertyBase::ParseEditor()
{
    // The window is held by a QPointer, so it also reads as null once Qt has destroyed the widget.
    if (!m_editorWindow || !IsModified())
        return;
    // If this throws, neither mark has changed yet: the held value is not flagged for applying,
    // and a later call parses the editor again.
    EditorToValue();
    m_modified = 1;
    SetModified(false);
    m_valueValid = 1;
}

void CPropertyBase::ApplyToObjects(const InspectedObjects& objects)
{
    // The previous list is put back on both exits, so a nested call leaves IsLastAppliedObject
    // correct for the outer one, and no pointer to the caller's list outlives the call.
    const InspectedObjects* outer = m_applying;
    m_applying = &objects;
    try {
        for (CDSObject* object : objects)
            ApplyTo(object);
    } catch (...) {
        m_applying = outer;
        throw;
    }
    m_applying = outer;
}

// The flag is tested after the editor and the children have been dealt with, so a change raised by
// either step is included. It is cleared only after everything succeeded; when a hook or setter
// throws, it stays set and the next Commit tries again.
bool CPropertyBase::Commit(const InspectedObjects& objects)
{
    ParseEditor();
    CommitChildren();
    if (!m_modified)
        return false;
    KXUndoRedo::CUndoManager* undo = UndoManagerOf(objects);
    if (undo)
        undo->BeginMacro();
    try {
        if (m_preApply)
            m_preApply(objects);
        ApplyToObjects(objects);
        if (m_postApply)
            m_postApply(objects);
    } catch (...) {
        // An open group would swallow every later record, and a half-applied
        // value would differ between the objects: the group is rolled back.
        if (undo)
            undo->AbandonMacro();
        throw;
    }
    if (undo)
        undo->EndMacro();
    m_modified = 0;
    return true;
}

void DrawPropertyText(HDC dc, const RECT& cell, const QString& text, bool selected)
{
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT rect = cell;
    rect.left += 2;
    DrawText(dc, text, &rect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

void DrawColorSwatchText(HDC dc, const RECT& cell, OLE_COLOR color, int shrink, bool selected,
                         const QString* textOverride)
{
    RECT inner = cell;
    inner.top += shrink;
    inner.bottom -= shrink;
    const int height = inner.bottom - inner.top;
    // A cell 20 high with shrink 2 leaves 16, so the swatch is 24 wide; the text starts at its
    // right edge plus the 2 pixels of DrawPropertyText.
    RECT swatch{inner.left + 2, inner.top, inner.left + 2 + height * 3 / 2, inner.bottom};
    HBRUSH brush = CreateSolidBrush(ResolveColor(color));
    HBRUSH oldBrush = SelectObject(dc, brush);
    Rectangle(dc, swatch.left, swatch.top, swatch.right, swatch.bottom);
    // GDI requires a brush to be deselected before it is deleted.
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    RECT textRect = inner;
    textRect.left = swatch.right;
    DrawPropertyText(dc, textRect, textOverride ? *textOverride : ColorToText(color), selected);
}

QString FormatPropertyFontText(const LOGFONTW& font, bool native)
{
    const int dpi = ScreenDpi() > 0 ? ScreenDpi() : 96;
    // A negative lfHeight is a character height in pixels: -16 at 96 dpi gives 16 * 72 / 96 = 12
    // points. Adding 0.5 before floor rounds to the nearest whole point.
    const int points = static_cast<int>(std::floor(static_cast<double>(font.lfHeight) * -72.0 / dpi + 0.5));
    int faceLength = 0;
    // The bound matters for a face name that fills the array without a terminating zero.
    while (faceLength < LF_FACESIZE && font.lfFaceName[faceLength])
        ++faceLength;
    // The cut to 31 characters comes before the style words are added, so a long face name cannot
    // push them out.
    QString text = QStringLiteral("%1(%2)")
                       .arg(QString::fromUtf16(font.lfFaceName, faceLength))
                       .arg(points)
                       .left(kFontHeadMax);
    const auto add = [&](UINT id, const char* english) {
        text += QLatin1Char(',');
        text += native ? KXReuse::GetResString(id) : QString::fromLatin1(english);
    };
    if (font.lfWeight == kWeightBold)
        add(kIdBold, "Bold");
    if (font.lfItalic)
        add(kIdItalic, "Italic");
    if (font.lfStrikeOut)
        add(kIdStrikeOut, "StrikeOut");
    if (font.lfUnderline)
        add(kIdUnderline, "Underline");
    return text;
}

// Parsing stops at the first character that is not a digit: "12px" gives 12, and text without a
// leading number gives 0.
int32_t ParseIntegerText(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLocal8Bit();
    return static_cast<int32_t>(std::strtol(bytes.constData(), nullptr, 10));
}

double ParseFloatText(const QString& text)
{
    // The leading number, with '.' whatever the process locale says.
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    bool negative = false;
    // std::from_chars does not accept a leading plus, so the sign is taken off here and applied at
    // the end.
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    // On a range error std::from_chars leaves value untouched, while strtod supplies a limit:
    // "1e400" becomes infinity. Text that is no number gives 0.
    if (result.ec == std::errc::result_out_of_range)
        value = std::strtod(first, nullptr);
    else if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

} // namespace KXDesign::KXProperty
