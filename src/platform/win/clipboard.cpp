/*
 * Keeps a process-wide table of named formats and a single open/closed state on top of QClipboard.
 * Reading and writing data both need a successful open first; writes gather in a pending set, and
 * each one is published at once, so closing only drops that set and flushes nothing. Reads go to
 * QClipboard itself, not to the pending set. Both text formats share one MIME entry, so storing
 * either makes the other readable, with conversion done on the way in and out.
 */
#include "clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QMimeData>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <memory>

namespace KXPlatform {

namespace {

// Both members must grow together: an id is derived from the position in names, so entries are
// only appended, never removed or reordered.
struct FormatTable {
    QStringList names;                 // index = id - 0xC000
    QHash<QString, UINT> idOfFolded;   // case-folded name -> id
};

FormatTable& Formats()
{
    static FormatTable table;
    return table;
}

struct ClipboardState {
    bool open = false;
    bool available = true;
    // The formats set since the clipboard was opened, by MIME type.
    std::unique_ptr<QMimeData> pending;
};

ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

const QString kTextMime = QStringLiteral("text/plain");

QClipboard* Board() { return QGuiApplication::clipboard(); }

QMimeData* CopyOf(const QMimeData* source)
{
    auto* copy = new QMimeData;
    if (source) {
        for (const QString& f : source->formats())
            copy->setData(f, source->data(f));
    }
    return copy;
}

// Drops every trailing NUL, not just one, in whole units. With unit 2 the bytes 41 00 00 00 lose
// the last pair and stop at 41 00, so the zero high byte of "A" survives; stripping byte by byte
// would cut that character in half.
QByteArray StripNul(QByteArray data, int unit)
{
    while (data.size() >= unit) {
        bool zero = true;
        for (int i = 0; i < unit; ++i)
            zero = zero && data[data.size() - unit + i] == 0;
        if (!zero)
            break;
        data.chop(unit);
    }
    return data;
}

} // namespace

UINT RegisterClipboardFormat(const QString& name)
{
    if (name.isEmpty())
        return 0;
    FormatTable& t = Formats();
    const QString folded = name.toCaseFolded();
    if (auto it = t.idOfFolded.constFind(folded); it != t.idOfFolded.constEnd())
        return it.value();
    // Caps the table so the last id handed out is 0xC000 + 0x3FFE = 0xFFFE; after that new names
    // get 0, while known names were already answered above.
    if (t.names.size() >= 0x3FFF)
        return 0;
    const UINT id = kFirstRegisteredFormat + static_cast<UINT>(t.names.size());
    t.names.append(name);
    t.idOfFolded.insert(folded, id);
    return id;
}

QString GetClipboardFormatName(UINT format)
{
    const FormatTable& t = Formats();
    // The lower bound is tested first because the subtraction is unsigned and would wrap for
    // smaller ids.
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= static_cast<UINT>(t.names.size()))
        return QString();
    return t.names[format - kFirstRegisteredFormat];
}

// Built from the name, not the id, since ids depend on registration order in this process. "Rich
// Text" becomes "application/x-kx-format.rich%20text".
QString ClipboardMimeType(UINT format)
{
    if (format == CF_TEXT || format == CF_UNICODETEXT)
        return kTextMime;
    const QString name = GetClipboardFormatName(format);
    if (name.isEmpty())
        return QString();
    // Percent-encoded and case-folded: names match case-insensitively.
    return QStringLiteral("application/x-kx-format.")
           + QString::fromLatin1(name.toCaseFolded().toUtf8().toPercentEncoding("-_."));
}

BOOL OpenClipboard(QWidget*)
{
    ClipboardState& s = State();
    if (s.open || !s.available || !Board())
        return FALSE;
    s.open = true;
    s.pending.reset();
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& s = State();
    if (!s.open)
        return FALSE;
    s.open = false;
    s.pending.reset();
    return TRUE;
}

bool IsClipboardOpen() { return State().open; }

BOOL EmptyClipboard()
{
    // The fresh empty set marks the old contents as discarded; without it the next
    // SetClipboardData would start from what QClipboard holds.
    ClipboardState& s = State();
    if (!s.open)
        return FALSE;
    Board()->clear();
    s.pending = std::make_unique<QMimeData>();
    return TRUE;
}

BOOL SetClipboardData(UINT format, const QByteArray& data)
{
    ClipboardState& s = State();
    const QString mime = ClipboardMimeType(format);
    if (!s.open || mime.isEmpty())
        return FALSE;
    // No EmptyClipboard since opening: start from the current contents, because setMimeData
    // replaces everything and the other formats would otherwise be lost.
    if (!s.pending)
        s.pending.reset(CopyOf(Board()->mimeData()));
    if (format == CF_TEXT) {
        QStringDecoder decode("GBK");
        s.pending->setText(decode(StripNul(data, 1)));
    } else if (format == CF_UNICODETEXT) {
        const QByteArray raw = StripNul(data, 2);
        s.pending->setText(QString(reinterpret_cast<const QChar*>(raw.constData()), raw.size() / 2));
    } else {
        s.pending->setData(mime, data);
    }
    // QClipboard takes its own copy; the pending set keeps collecting formats.
    Board()->setMimeData(CopyOf(s.pending.get()));
    return TRUE;
}

BOOL GetClipboardData(UINT format, QByteArray* data)
{
    if (!data || !State().open)
        return FALSE;
    const QString mime = ClipboardMimeType(format);
    const QMimeData* md = Board()->mimeData();
    if (mime.isEmpty() || !md || !md->hasFormat(mime))
        return FALSE;
    if (format == CF_TEXT) {
        QStringEncoder encode("GBK");
        QByteArray bytes = encode(md->text());
        bytes.append('\0');
        *data = bytes;
    } else if (format == CF_UNICODETEXT) {
        // The size counts UTF-16 units, so it is doubled for bytes, and the terminator takes two
        // more.
        const QString text = md->text();
        QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        bytes.append(2, '\0');
        *data = bytes;
    } else {
        *data = md->data(mime);
    }
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    const QString mime = ClipboardMimeType(format);
    // Works without opening the clipboard, so the board itself may still be missing here.
    const QMimeData* md = Board() ? Board()->mimeData() : nullptr;
    return !mime.isEmpty() && md && md->hasFormat(mime) ? TRUE : FALSE;
}

bool SetClipboardText(const QString& text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    const QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const bool ok = SetClipboardData(CF_UNICODETEXT, bytes);
    CloseClipboard();
    return ok;
}

bool GetClipboardText(QString* text)
{
    if (!text || !OpenClipboard(nullptr))
        return false;
    QByteArray bytes;
    const bool ok = GetClipboardData(CF_UNICODETEXT, &bytes);
    CloseClipboard();
    if (!ok)
        return false;
    // Removes the two-byte terminator that GetClipboardData appends to Unicode text; empty text
    // arrives as just those two bytes.
    bytes.chop(2);
    *text = QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
    return true;
}

// Checked only when opening, so a clipboard that is already open stays usable until it is closed.
void SetClipboardAvailable(bool available) { State().available = available; }

} // namespace KXPlatform
