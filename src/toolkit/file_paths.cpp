/*
 * Splits paths and lists, checks file name characters and reads whole text files. Paths may use
 * either slash, and LocalFilePath adapts them before a file is opened. File bytes are cut at the
 * first NUL and decoded with the code page of the module's current language.
 */
#include "toolkit/file_paths.h"

#include "platform/richedit/code_page.h"
#include "toolkit/module_state.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace KXDesign {

namespace {

qsizetype LastSeparator(const QString& path)
{
    // A missing separator counts as -1, so the later of the two wins and the result is negative
    // only when neither occurs.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

// The separator itself is dropped, so "/a" gives an empty string, just like a bare name.
QString PathDirectory(const QString& path)
{
    const qsizetype separator = LastSeparator(path);
    return separator < 0 ? QString() : path.left(separator);
}

QString PathFileName(const QString& path)
{
    const qsizetype separator = LastSeparator(path);
    return separator < 0 ? path : path.mid(separator + 1);
}

bool IsFileNameChar(QChar c)
{
    switch (c.unicode()) {
    case u'/':
    case u',':
    case u';':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
        return false;
    default:
        return true;
    }
}

// Stricter than IsFileNameChar, which lets the backslash through.
bool IsValidFileNameChar(QChar c) { return IsFileNameChar(c) && c != QLatin1Char('\\'); }

bool HasFileExtension(const QString& path)
{
    // Looks at the name alone, so a dot in a directory does not count. "a." has no extension,
    // ".txt" has one.
    const QString name = PathFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && dot + 1 < name.size();
}

void SplitText(const QString& text, const QString& delimiters, QStringList* tokens)
{
    if (!tokens)
        return;
    qsizetype start = 0;
    // Runs one step past the end so that the last token is stored too. Empty tokens are dropped,
    // "a;;b" giving a and b, and the list is appended to, not cleared.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !delimiters.contains(text[i]))
            continue;
        if (i > start)
            tokens->append(text.mid(start, i - start));
        start = i + 1;
    }
}

QString LocalFilePath(const QString& path)
{
    // A path that exists as written is kept, because a backslash can be part of a file name on
    // some systems.
    if (!path.contains(QLatin1Char('\\')) || QFileInfo::exists(path))
        return path;
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
}

QString AnsiToText(const QByteArray& bytes)
{
    return KXPlatform::DecodeCodePage(bytes, int(KXReuse::CModuleState::Instance().CurrentLanguage().codePage));
}

QString ReadFileText(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QFile file(LocalFilePath(path));
    // A missing, unreadable or oversized file gives the same empty string as an empty file, so
    // callers cannot tell them apart.
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly) || file.size() > kMaxWholeFileBytes)
        return QString();
    // One byte past the cap tells a file that grew while it was read.
    QByteArray bytes = file.read(kMaxWholeFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxWholeFileBytes)
        return QString();
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return AnsiToText(bytes);
}

} // namespace KXDesign
