#pragma once
// CDSTextBox: the base of the controls that show text (static, system
// variable, field, summary and memo boxes). It adds the text layout settings,
// an own font, the money grid flags and the display-text script to the
// control, draws the design-view text and measures it for auto-size and the
// overflow test.
#include "model/control.h"

#include "kx/com/comptr.h"
#include "kx/com/types.h"

#include <QString>

namespace KXDesign {

class CDSTextBox;

// Registers the five text box classes with the control factory (also done at load).
void RegisterTextBoxCreators();

// The extent of a text on one line without wrapping.
SIZE MeasureTextRect(HDC__* dc, const QString& text);

// What the quick editors and the text dialogs give the text boxes. They are
// installed by the modules that own them; while an entry is empty the command
// is not available (CanBeginQuickEdit, CanEditText) and does nothing.
struct TextBoxEditHooks {
    // Opens the quick editor of the box over the rectangle in its section window.
    void (*beginQuickEdit)(CDSTextBox* box, const RECT& sectionRect) = nullptr;
    // Runs the text dialog of the box (plain text or memo text); true when the text changed.
    bool (*editText)(CDSTextBox* box, QString* text) = nullptr;
    // Sets the text with an undo record, the notification and the dirty mark.
    void (*setTextWithUndo)(CDSTextBox* box, const QString& text) = nullptr;
    // Gives the keyboard focus back to the layout view.
    void (*focusLayoutView)(CDSTextBox* box) = nullptr;
};
void SetTextBoxEditHooks(const TextBoxEditHooks& hooks);
const TextBoxEditHooks& GetTextBoxEditHooks();

// The text renderer of a text box: measures the box's text for a width in
// pixels, borders and text margins included.
template <class T>
class CKXTextBoxImpl {
public:
    SIZE CalcTextBoxSize(int32_t width) const;
};

class CDSTextBox : public CDSControl, public CKXTextBoxImpl<CDSTextBox> {
public:
    CDSTextBox(CDSBandCell* cell, int16_t controlKind);
    ~CDSTextBox() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::TextBox; }
    bool HasFont() const override { return true; }
    IFont* GetFont() const override;
    void SetFont(IFont* font) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSControl
    bool IsTextBox() const override { return true; }
    bool IsTextOverflowing() const override;
    QString GetDesignText() const override { return GetDisplayText(); }
    void DrawContent(const RECT& content) override;

    // Virtual operations added by the text box.
    virtual QString GetDisplayText() const { return {}; }
    // Draws the text into the rectangle (the content rectangle less the text margins).
    virtual void DrawText(const QString& text, const RECT& rect);
    // The size of the display text laid out in the available width (no margins).
    virtual SIZE MeasureDisplayText(HDC__* dc, const QString& text, int32_t width) const;

    // The quick edit and the edit action are available.
    virtual bool CanBeginQuickEdit() const { return false; }
    virtual bool CanEditText() const { return false; }

    // The own font, null when the container's applies.
    IFont* OwnFont() const { return m_font.Get(); }

    // Text of the static box; Format of the system variable and summary boxes.
    virtual QString GetText() const { return {}; }
    virtual void SetText(const QString& text) { (void)text; }

    bool WordWrap() const { return m_wordWrap != 0; }
    void SetWordWrap(bool on);
    bool EndEllipsis() const { return m_endEllipsis != 0; }
    void SetEndEllipsis(bool on);
    int32_t TextAlign() const { return m_textAlign; }
    void SetTextAlign(int32_t align);
    bool CanGrow() const { return m_canGrow != 0; }
    void SetCanGrow(bool on);
    bool CanShrink() const { return m_canShrink != 0; }
    void SetCanShrink(bool on);
    bool ShrinkFontToFit() const { return m_shrinkFontToFit != 0; }
    void SetShrinkFontToFit(bool on);
    bool ShowMoneyLabel() const { return m_showMoneyLabel != 0; }
    void SetShowMoneyLabel(bool on);
    bool ShowMoneyLine() const { return m_showMoneyLine != 0; }
    void SetShowMoneyLine(bool on);
    QString GetGetDisplayTextScript() const { return m_getDisplayTextScript.ToQString(); }
    void SetGetDisplayTextScript(const QString& text) { AssignText(m_getDisplayTextScript, text); }

    // The auto-size action: the box takes the size its text needs at its width.
    void AutoSize();

    // The layout device context the box paints on (the designer's current paint context).
    HDC__* LayoutDC() const;
    bool IsFontUnderlined() const;

protected:
    // The quick editor and the text dialog through the installed hooks.
    static bool QuickEditAvailable();
    static bool EditTextAvailable();
    void RunQuickEdit();
    void RunEditText();
    // Draws the text as a Chinese money grid over the content rectangle.
    void DrawMoneyText(HDC__* dc, const QString& text, const RECT& rect);
    static bool ReadBool(KXEngine::IEngineObject* engine, const OLECHAR* name);
    static int32_t ReadLong(KXEngine::IEngineObject* engine, const OLECHAR* name, int32_t fallback);
    static QString ReadText(KXEngine::IEngineObject* engine, const OLECHAR* name);
    static void WriteBool(KXEngine::IEngineObject* engine, const OLECHAR* name, int16_t value);

    int16_t m_wordWrap = 0;
    int16_t m_endEllipsis = 0;
    int32_t m_textAlign = 33;
    int16_t m_canGrow = 0;
    int16_t m_canShrink = 0;
    int16_t m_shrinkFontToFit = 0;
    ComPtr<IFont> m_font;
    int16_t m_showMoneyLabel = 0;
    int16_t m_showMoneyLine = 0;
    CComBSTR m_getDisplayTextScript;
};

} // namespace KXDesign
