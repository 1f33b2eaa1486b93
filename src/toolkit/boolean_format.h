#pragma once
// The two texts a boolean value is shown with: "true text:false text".
#include "kx/com/types.h"

#include <QString>

namespace KXReuse {

inline constexpr UINT kYesTextId = 29064;
inline constexpr UINT kNoTextId = 29063;

// The default texts of true and false from the current string module, loaded
// on first use and kept once they are not empty.
QString GetYesText();
QString GetNoText();

class CBooleanFormat {
public:
    // Null is an empty pattern.
    void SetPattern(const OLECHAR* text);
    void Parse(const QString& pattern);

    const QString& Pattern() const { return m_pattern; }
    const QString& TrueText() const { return m_trueText; }
    const QString& FalseText() const { return m_falseText; }

private:
    QString m_pattern;
    QString m_trueText;
    QString m_falseText;
};

} // namespace KXReuse
