// Relative data sources of connection strings, resolved against the report file.
#include "kx/engine/engine.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace KXEngine {

namespace {

// One "key=value" piece as it stands in the text, with its value unquoted.
struct Piece {
    QString raw;
    QString key;
    QString value;
    QChar quote;  // the quote the value was written with, if any
    bool hasValue = false;
};

// Splits at the semicolons outside quoted values; a quote inside a value
// quoted with it is written twice.
std::vector<Piece> SplitPieces(const QString& text)
{
    std::vector<Piece> pieces;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i <= n) {
        Piece piece;
        const qsizetype start = i;
        while (i < n && text[i] != u'=' && text[i] != u';')
            ++i;
        piece.key = text.mid(start, i - start).trimmed();
        if (i < n && text[i] == u'=') {
            piece.hasValue = true;
            ++i;
            while (i < n && text[i].isSpace())
                ++i;
            if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
                const QChar quote = text[i++];
                piece.quote = quote;
                while (i < n) {
                    if (text[i] == quote) {
                        if (i + 1 < n && text[i + 1] == quote) {
                            piece.value += quote;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    piece.value += text[i++];
                }
                while (i < n && text[i] != u';')
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < n && text[i] != u';')
                    ++i;
                piece.value = text.mid(valueStart, i - valueStart).trimmed();
            }
        }
        piece.raw = text.mid(start, i - start);
        pieces.push_back(piece);
        ++i;  // past the semicolon
    }
    return pieces;
}

// A value keeps the quote it had; one that would change the meaning of the
// string (a semicolon, a quote, outer blanks) is quoted.
QString QuotedValue(const QString& value, QChar quote)
{
    if (quote.isNull()) {
        const bool plain = !value.contains(u';') && !value.contains(u'"') && !value.contains(u'\'')
                        && value.trimmed() == value;
        if (plain)
            return value;
        quote = u'"';
    }
    QString escaped = value;
    escaped.replace(quote, QString(2, quote));
    return quote + escaped + quote;
}

} // namespace

QString ResolveConnectionString(const QString& connectionString, const QString& reportFile)
{
    // A name with a NUL character is no file name, and Qt's path functions misread it.
    if (reportFile.isEmpty() || reportFile.contains(QChar(0)))
        return connectionString;
    std::vector<Piece> pieces = SplitPieces(connectionString);
    bool changed = false;
    for (Piece& piece : pieces) {
        if (!piece.hasValue || piece.key.compare(u"Data Source", Qt::CaseInsensitive) != 0)
            continue;
        const QString& value = piece.value;
        // Empty, absolute and in-memory sources stay as they are.
        if (value.isEmpty() || QDir::isAbsolutePath(value) || value.startsWith(u':') || value.contains(QChar(0)))
            continue;
        const QString folder = QFileInfo(reportFile).absolutePath();
        const QString absolute = QDir::cleanPath(QDir(folder).filePath(value));
        const qsizetype eq = piece.raw.indexOf(u'=');
        piece.raw = piece.raw.left(eq + 1) + QuotedValue(absolute, piece.quote);
        changed = true;
    }
    if (!changed)
        return connectionString;
    QStringList out;
    for (const Piece& piece : pieces)
        out << piece.raw;
    return out.join(u';');
}

} // namespace KXEngine
