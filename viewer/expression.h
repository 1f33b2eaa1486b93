#pragma once
// The expressions of summary boxes and memo box references: numbers, quoted
// texts, names (fields, parameters) and + - * / with parentheses. A "+" with
// a text operand joins texts.
#include <QString>
#include <QVariant>

#include <functional>

namespace KXEngine {

class CExpression {
public:
    // Answers a name; false when it names nothing.
    using Lookup = std::function<bool(const QString& name, QVariant* value)>;

    // False for a malformed text or an unknown name; *value is then invalid.
    static bool Evaluate(const QString& text, const Lookup& lookup, QVariant* value);
};

} // namespace KXEngine
