#pragma once
// Path operations, file-name characters, splitting texts and reading a whole
// text file. Paths use "/"; a Windows path with "\" (as report files written
// elsewhere hold them) is split at either separator.
#include <QChar>
#include <QString>
#include <QStringList>

namespace KXDesign {

// A file larger than this is not read whole.
inline constexpr qint64 kMaxWholeFileBytes = 64LL * 1024 * 1024;

// The text before the last separator; empty when there is none.
QString PathDirectory(const QString& path);
// The text after the last separator; the whole path when there is none.
QString PathFileName(const QString& path);
// False for "/", ",", ";", "*", "?", '"', "<", ">" and "|".
bool IsFileNameChar(QChar c);
// IsFileNameChar and not "\".
bool IsValidFileNameChar(QChar c);
// The name part has an extension: a "." with at least one character after it.
bool HasFileExtension(const QString& path);
// Appends every non-empty token between any of the delimiter characters.
void SplitText(const QString& text, const QString& delimiters, QStringList* tokens);

// The path to open: the path itself, or, when no such file exists and it holds
// "\", the path with "/" in place of every "\".
QString LocalFilePath(const QString& path);
// The whole existing file as text in the ANSI code page, up to its first NUL
// byte; empty when it cannot be read or is larger than kMaxWholeFileBytes.
QString ReadFileText(const QString& path);
// Bytes in the ANSI code page of the current language as text.
QString AnsiToText(const QByteArray& bytes);

} // namespace KXDesign
