#pragma once
// printf-style formatting of string-table texts, checked against the
// arguments given so that a text from another module never reads past them.
#include <QString>

#include <span>
#include <variant>

namespace KXReuse {

using FormatArg = std::variant<QString, long long>;

// Fills the %s, %d, %i, %u, %x, %X, %c and %% placeholders (with optional
// flags, width and precision, and the l/ls/h size prefixes) of pattern with
// args in order. Returns false, leaving out untouched, when the placeholders
// ask for more arguments than given or for a kind the argument is not.
bool FormatResText(const QString& pattern, std::span<const FormatArg> args, QString* out);
// Whether the pattern has any placeholder other than %%.
bool HasPlaceholders(const QString& pattern);

} // namespace KXReuse
