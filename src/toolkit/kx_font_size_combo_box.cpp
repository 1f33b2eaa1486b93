/*
 * Offers font sizes from a table and sends the owner a size in points, while table and item data
 * hold points times 10000. SetFontSize shows the size of the selection without notifying the
 * owner; user choices and Enter go through ApplySize.
 */
#include "kx_font_size_combo_box.h"

#include "module_state.h"
#include "kx/com/bstr.h"

#include <cstdlib>

namespace KXReuse {

namespace {

constexpr FontSizeRow kFontSizes[] = {
    {u"初号", 420000}, {u"小初", 360000}, {u"一号", 262500}, {u"小一", 240000}, {u"二号", 217500},
    {u"小二", 180000}, {u"三号", 157500}, {u"小三", 150000}, {u"四号", 142500}, {u"小四", 120000},
    {u"五号", 105000}, {u"小五", 90000},  {u"六号", 75000},  {u"小六", 67500},  {u"七号", 52500},
    {u"8", 82500},     {u"9", 90000},     {u"10", 97500},    {u"11", 112500},   {u"12", 120000},
    {u"14", 142500},   {u"16", 157500},   {u"18", 180000},   {u"20", 202500},   {u"22", 217500},
    {u"24", 240000},   {u"26", 262500},   {u"28", 277500},   {u"36", 360000},   {u"48", 480000},
    {u"72", 720000},
};

constexpr int kMaxSizeTextChars = 8;
constexpr int kMaxShownSizeChars = 7;
constexpr UINT kChineseCodePage = 936;

} // namespace

std::span<const FontSizeRow> FontSizeTable() { return kFontSizes; }

QString FontSizeText(long sizeX10000)
{
    // 130000 gives "13"; 10000 or less gives an empty text.
    const double points = sizeX10000 / 10000.0;
    if (points <= 1.0)
        return QString();
    return QString::asprintf("%.0f", points).left(kMaxShownSizeChars);
}

bool CkxFontSizeComboBox::Create(IFontComboOwner* owner, QWidget* parent)
{
    if (!CKXComboBox::Create(parent, kClientEdge))
        return false;
    m_owner = owner;
    setFont(UIFontAsQFont());
    const bool chinese = CModuleState::Instance().CurrentLanguage().codePage == kChineseCodePage;
    for (const FontSizeRow& row : kFontSizes) {
        const QString text = QString::fromUtf16(row.text);
        // Rows that don't start with a digit are Chinese names and are left out under other code
        // pages. The list isn't sorted, so the table order stays.
        if (!text.at(0).isDigit() && !chinese)
            continue;
        SetItemData(AddString(text), row.value);
    }
    return true;
}

void CkxFontSizeComboBox::SetFontSize(long sizeX10000)
{
    for (int i = 0; i < GetCount(); ++i) {
        // The first match wins: under code page 936, 90000 selects the named row that precedes
        // "9".
        if (std::labs(GetItemData(i) - sizeX10000) < 100) {
            SetCurSel(i);
            return;
        }
    }
    // SetCurSel(-1) empties the edit, so the size text has to be set after it.
    SetCurSel(-1);
    setText(FontSizeText(sizeX10000));
}

// A typed "8" matches a row and sends its 8.25, while "13.5" has no row and is parsed. Text that
// isn't a number gives 0, and nothing is sent.
void CkxFontSizeComboBox::ApplySize()
{
    const int index = GetCurSel();
    double points = 0;
    if (index >= 0)
        points = GetItemData(index) / 10000.0;
    else
        points = text().left(kMaxSizeTextChars).trimmed().toDouble();
    if (points > 0 && m_owner)
        m_owner->SetObjectFontPoint(static_cast<float>(points));
}

void CkxFontSizeComboBox::OnSelChange() { ApplySize(); }

void CkxFontSizeComboBox::OnEnter()
{
    if (!isModified())
        return;
    ApplySize();
    setModified(false);
}

} // namespace KXReuse
