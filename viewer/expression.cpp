/*
 * Works out an expression by recursive descent, straight to a value and without building a tree.
 * Evaluate runs one Parser over the text: Sum calls Product, Product calls Unary and Unary calls
 * Primary, which returns to Sum inside parentheses, so * and / bind tighter than + and -. They
 * share the position m_at, and a false from one of them ends the whole parse.
 */
#include "viewer/expression.h"

namespace KXEngine {

namespace {

bool IsNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 256;
}
// A dot is part of a name, so Order.Qty reaches the lookup as one name; a space ends it.
bool IsNameChar(QChar c) { return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'.'; }

bool IsText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

bool ToNumber(const QVariant& v, double* out)
{
    // An absent value counts as 0, while a text that is no number makes the expression fail.
    if (!v.isValid()) {
        *out = 0;
        return true;
    }
    bool ok = false;
    *out = IsText(v) ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok;
}

class Parser {
public:
    Parser(const QString& text, const CExpression::Lookup& lookup) : m_text(text), m_lookup(lookup) {}

    bool Parse(QVariant* value)
    {
        if (!Sum(value))
            return false;
        Skip();
        // Leftover text is an error: 1e5 reads as the number 1 followed by e5 and is refused.
        return m_at == m_text.size();
    }

private:
    void Skip()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }
    bool Peek(QChar c)
    {
        Skip();
        return m_at < m_text.size() && m_text[m_at] == c;
    }

    bool Sum(QVariant* value)
    {
        if (!Product(value))
            return false;
        while (Peek(u'+') || Peek(u'-')) {
            const QChar op = m_text[m_at++];
            QVariant right;
            if (!Product(&right))
                return false;
            // Decided anew at each plus, from left to right: 1 + 2 + 'A' gives 3A, but 'A' + 1 + 2
            // gives A12.
            if (op == u'+' && (IsText(*value) || IsText(right))) {
                *value = value->toString() + right.toString();
                continue;
            }
            double a = 0, b = 0;
            if (!ToNumber(*value, &a) || !ToNumber(right, &b))
                return false;
            *value = op == u'+' ? a + b : a - b;
        }
        return true;
    }

    bool Product(QVariant* value)
    {
        if (!Unary(value))
            return false;
        while (Peek(u'*') || Peek(u'/')) {
            const QChar op = m_text[m_at++];
            QVariant right;
            if (!Unary(&right))
                return false;
            double a = 0, b = 0;
            if (!ToNumber(*value, &a) || !ToNumber(right, &b))
                return false;
            // Division by zero gives no value instead of failing. Further arithmetic takes that as
            // 0, so 1 / 0 + 5 is 5.
            if (op == u'/' && b == 0) {
                *value = QVariant();
                continue;
            }
            *value = op == u'*' ? a * b : a / b;
        }
        return true;
    }

    bool Unary(QVariant* value)
    {
        // Nesting deeper than any report writes is refused rather than run
        // off the stack.
        if (++m_depth > kMaxDepth)
            return false;
        bool ok = false;
        if (Peek(u'-')) {
            ++m_at;
            double v = 0;
            ok = Unary(value) && ToNumber(*value, &v);
            if (ok)
                *value = -v;
        } else {
            ok = Primary(value);
        }
        --m_depth;
        return ok;
    }

    bool Primary(QVariant* value)
    {
        Skip();
        if (m_at >= m_text.size())
            return false;
        const QChar c = m_text[m_at];
        if (c == u'(') {
            ++m_at;
            if (!Sum(value) || !Peek(u')'))
                return false;
            ++m_at;
            return true;
        }
        if (c == u'\'' || c == u'"') {
            // There is no escape character; a text holding one kind of quote is written in the
            // other kind.
            const qsizetype end = m_text.indexOf(c, m_at + 1);
            if (end < 0)
                return false;
            *value = m_text.mid(m_at + 1, end - m_at - 1);
            m_at = end + 1;
            return true;
        }
        if (c.isDigit() || c == u'.') {
            qsizetype end = m_at;
            while (end < m_text.size() && (m_text[end].isDigit() || m_text[end] == u'.'))
                ++end;
            bool ok = false;
            // All digits and dots are taken together, so 1.2.3 is refused here as a whole.
            const double v = m_text.mid(m_at, end - m_at).toDouble(&ok);
            if (!ok)
                return false;
            *value = v;
            m_at = end;
            return true;
        }
        if (IsNameStart(c)) {
            qsizetype end = m_at;
            while (end < m_text.size() && IsNameChar(m_text[end]))
                ++end;
            const QString name = m_text.mid(m_at, end - m_at);
            m_at = end;
            // The first test keeps an empty lookup from being called, which would throw; names are
            // then unknown.
            return m_lookup && m_lookup(name, value);
        }
        return false;
    }

    static constexpr int kMaxDepth = 200;
    const QString& m_text;
    const CExpression::Lookup& m_lookup;
    qsizetype m_at = 0;
    int m_depth = 0;
};

} // namespace

bool CExpression::Evaluate(const QString& text, const Lookup& lookup, QVariant* value)
{
    QVariant result;
    Parser parser(text, lookup);
    const bool ok = parser.Parse(&result);
    // The result is copied out at the end, so a failed parse never leaves a partial value.
    if (value)
        *value = ok ? result : QVariant();
    return ok;
}

} // namespace KXEngine
