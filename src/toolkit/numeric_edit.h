#pragma once
// An edit that accepts only the characters of a number; dialog templates
// name it as the class KXNumericEdit.
#include <QLineEdit>

namespace KXReuse {

class CNumericEdit : public QLineEdit {
public:
    explicit CNumericEdit(QWidget* parent = nullptr);

    // '0' to '9', '.', '+', '-', Backspace, Tab and Enter.
    static bool IsAcceptedChar(char16_t ch);

    // Kept for the dialogs that own the edit; the filter does not use them.
    int m_digits = 9;
    int m_flag = 1;
    double m_value1 = 0;
    double m_value2 = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace KXReuse
