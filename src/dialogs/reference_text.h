#pragma once
// The written form of data references: names between "[" and "]" and the
// "expression:format" texts of computed text boxes.
#include <QString>

namespace KXDesign {

// A name whose first character is an ASCII letter, "_" or any character from
// 256 upwards, and whose other characters are such characters or ASCII
// digits, stays as it is; any other name is enclosed in "[" and "]", with
// each "]" inside it written twice so that the reference ends where it should.
QString WrapReferenceName(const QString& name);

// The ":" that starts the display format: the first one outside "[...]" names
// and quoted strings; -1 when there is none.
qsizetype FindFormatSeparator(const QString& text);
// Splits at that ":" (no separator: all of it is the expression).
void SplitExpressionText(const QString& text, QString* expression, QString* format);
// The expression, with ":" and the format when the format is not empty.
QString JoinExpressionText(const QString& expression, const QString& format);

} // namespace KXDesign
