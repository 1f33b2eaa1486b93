/*
 * Fills a sorted combo with the system's font families and passes the face to the owner, if there
 * is one. Choices from the list arrive through OnSelChange; typed text waits for Enter and must
 * match a family exactly.
 */
#include "kx_font_name_combo_box.h"

#include "message_box.h"
#include "message_format.h"
#include "resource_strings.h"
#include "platform/win/message_box.h"
#include "kx/com/bstr.h"

#include <QFontDatabase>

namespace KXReuse {

namespace {
constexpr UINT kFontNotFoundString = 29030;
}

bool CkxFontNameComboBox::Create(IFontComboOwner* owner, QWidget* parent)
{
    if (!CKXComboBox::Create(parent, kSorted | kClientEdge))
        return false;
    m_owner = owner;
    setFont(UIFontAsQFont());
    for (const QString& family : QFontDatabase::families()) {
        const int index = AddString(family);
        // Stored straight away at the sorted place, because a later insertion may shift the item.
        SetItemData(index, QFontDatabase::isSmoothlyScalable(family) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE);
    }
    return true;
}

void CkxFontNameComboBox::OnSelChange()
{
    if (m_owner)
        m_owner->SetObjectFontName(CComBSTR(text().left(kMaxFaceNameChars)));
}

void CkxFontNameComboBox::OnEnter()
{
    // Choosing an item resets the flag through setText, so Enter then does nothing more.
    if (!isModified())
        return;
    const QString name = text();
    if (FindStringExact(name) >= 0) {
        if (m_owner)
            m_owner->SetObjectFontName(CComBSTR(name.left(kMaxFaceNameChars)));
        setModified(false);
        return;
    }
    const FormatArg args[] = {name};
    QString message;
    const QString pattern = GetResString(kFontNotFoundString);
    if (!FormatResText(pattern, args, &message))
        message = pattern;
    ShowMessageBox(message, KXPlatform::MB_ICONINFORMATION);
    // The flag stays set, so another Enter checks the text again.
    setFocus(Qt::OtherFocusReason);
}

} // namespace KXReuse
