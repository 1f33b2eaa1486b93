/*
 * Turns the text form of a dialog into a DialogTemplate, read from memory, from a file or from a
 * resource path built out of an id. LoadDialogTemplate calls LoadDialogTemplateFile, which calls
 * ReadDialogTemplate; there Tokenize cuts a line into words and quoted texts, and ParseStyles
 * turns style lists into bits by way of StyleValue. Failures travel back as false plus an optional
 * error text. The registry of control classes is the one changing state shared between calls, and
 * the reader consults it, so a custom class must be registered before a template that names it is
 * read.
 */
#include "dialog_template.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace KXPlatform {

namespace {

// One row of the name table. The flag is needed because the two style words reuse the same bits:
// WS_GROUP and WS_EX_STATICEDGE are both 0x00020000, so the value alone can't tell which word it
// belongs to.
struct StyleName {
    const char* name;
    DWORD value;
    bool extended;
};

// clang-format off
const StyleName kStyles[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED, false}, {"WS_POPUP", WS_POPUP, false}, {"WS_CHILD", WS_CHILD, false},
    {"WS_VISIBLE", WS_VISIBLE, false}, {"WS_DISABLED", WS_DISABLED, false}, {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS, false},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN, false}, {"WS_CAPTION", WS_CAPTION, false}, {"WS_BORDER", WS_BORDER, false},
    {"WS_DLGFRAME", WS_DLGFRAME, false}, {"WS_VSCROLL", WS_VSCROLL, false}, {"WS_HSCROLL", WS_HSCROLL, false},
    {"WS_SYSMENU", WS_SYSMENU, false}, {"WS_THICKFRAME", WS_THICKFRAME, false}, {"WS_GROUP", WS_GROUP, false},
    {"WS_TABSTOP", WS_TABSTOP, false}, {"WS_MINIMIZEBOX", WS_MINIMIZEBOX, false}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX, false},
    {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME, true}, {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT, true},
    {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW, true}, {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE, true},
    {"WS_EX_CONTEXTHELP", WS_EX_CONTEXTHELP, true}, {"WS_EX_STATICEDGE", WS_EX_STATICEDGE, true},
    {"DS_SETFONT", DS_SETFONT, false}, {"DS_MODALFRAME", DS_MODALFRAME, false}, {"DS_3DLOOK", DS_3DLOOK, false},
    {"DS_FIXEDSYS", DS_FIXEDSYS, false}, {"DS_CONTROL", DS_CONTROL, false}, {"DS_CENTER", DS_CENTER, false},
    {"DS_CENTERMOUSE", DS_CENTERMOUSE, false}, {"DS_CONTEXTHELP", DS_CONTEXTHELP, false},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON, false}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON, false},
    {"BS_CHECKBOX", BS_CHECKBOX, false}, {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX, false},
    {"BS_RADIOBUTTON", BS_RADIOBUTTON, false}, {"BS_3STATE", BS_3STATE, false}, {"BS_AUTO3STATE", BS_AUTO3STATE, false},
    {"BS_GROUPBOX", BS_GROUPBOX, false}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON, false},
    {"BS_OWNERDRAW", BS_OWNERDRAW, false}, {"BS_LEFTTEXT", BS_LEFTTEXT, false}, {"BS_MULTILINE", BS_MULTILINE, false},
    {"BS_FLAT", BS_FLAT, false},
    {"ES_LEFT", ES_LEFT, false}, {"ES_CENTER", ES_CENTER, false}, {"ES_RIGHT", ES_RIGHT, false},
    {"ES_MULTILINE", ES_MULTILINE, false}, {"ES_UPPERCASE", ES_UPPERCASE, false}, {"ES_LOWERCASE", ES_LOWERCASE, false},
    {"ES_PASSWORD", ES_PASSWORD, false}, {"ES_AUTOVSCROLL", ES_AUTOVSCROLL, false},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL, false}, {"ES_NOHIDESEL", ES_NOHIDESEL, false},
    {"ES_READONLY", ES_READONLY, false}, {"ES_WANTRETURN", ES_WANTRETURN, false}, {"ES_NUMBER", ES_NUMBER, false},
    {"SS_LEFT", SS_LEFT, false}, {"SS_CENTER", SS_CENTER, false}, {"SS_RIGHT", SS_RIGHT, false},
    {"SS_ICON", SS_ICON, false}, {"SS_BLACKRECT", SS_BLACKRECT, false}, {"SS_GRAYRECT", SS_GRAYRECT, false},
    {"SS_WHITERECT", SS_WHITERECT, false}, {"SS_BLACKFRAME", SS_BLACKFRAME, false},
    {"SS_GRAYFRAME", SS_GRAYFRAME, false}, {"SS_WHITEFRAME", SS_WHITEFRAME, false}, {"SS_SIMPLE", SS_SIMPLE, false},
    {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP, false}, {"SS_OWNERDRAW", SS_OWNERDRAW, false},
    {"SS_BITMAP", SS_BITMAP, false}, {"SS_ETCHEDHORZ", SS_ETCHEDHORZ, false}, {"SS_ETCHEDVERT", SS_ETCHEDVERT, false},
    {"SS_ETCHEDFRAME", SS_ETCHEDFRAME, false}, {"SS_NOPREFIX", SS_NOPREFIX, false}, {"SS_NOTIFY", SS_NOTIFY, false},
    {"SS_CENTERIMAGE", SS_CENTERIMAGE, false}, {"SS_SUNKEN", SS_SUNKEN, false},
    {"LBS_NOTIFY", LBS_NOTIFY, false}, {"LBS_SORT", LBS_SORT, false}, {"LBS_MULTIPLESEL", LBS_MULTIPLESEL, false},
    {"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED, false}, {"LBS_OWNERDRAWVARIABLE", LBS_OWNERDRAWVARIABLE, false},
    {"LBS_HASSTRINGS", LBS_HASSTRINGS, false}, {"LBS_USETABSTOPS", LBS_USETABSTOPS, false},
    {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT, false}, {"LBS_WANTKEYBOARDINPUT", LBS_WANTKEYBOARDINPUT, false},
    {"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL, false}, {"LBS_DISABLENOSCROLL", LBS_DISABLENOSCROLL, false},
    {"LBS_NOSEL", LBS_NOSEL, false},
    {"CBS_SIMPLE", CBS_SIMPLE, false}, {"CBS_DROPDOWN", CBS_DROPDOWN, false}, {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST, false},
    {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED, false}, {"CBS_OWNERDRAWVARIABLE", CBS_OWNERDRAWVARIABLE, false},
    {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL, false}, {"CBS_SORT", CBS_SORT, false}, {"CBS_HASSTRINGS", CBS_HASSTRINGS, false},
    {"CBS_NOINTEGRALHEIGHT", CBS_NOINTEGRALHEIGHT, false}, {"CBS_DISABLENOSCROLL", CBS_DISABLENOSCROLL, false},
    {"SBS_HORZ", SBS_HORZ, false}, {"SBS_VERT", SBS_VERT, false},
    {"LVS_ICON", LVS_ICON, false}, {"LVS_REPORT", LVS_REPORT, false}, {"LVS_SMALLICON", LVS_SMALLICON, false},
    {"LVS_LIST", LVS_LIST, false}, {"LVS_SINGLESEL", LVS_SINGLESEL, false},
    {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS, false}, {"LVS_EDITLABELS", LVS_EDITLABELS, false},
    {"LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER, false}, {"LVS_NOSORTHEADER", LVS_NOSORTHEADER, false},
    {"TVS_HASBUTTONS", TVS_HASBUTTONS, false}, {"TVS_HASLINES", TVS_HASLINES, false},
    {"TVS_LINESATROOT", TVS_LINESATROOT, false}, {"TVS_EDITLABELS", TVS_EDITLABELS, false},
    {"TVS_DISABLEDRAGDROP", TVS_DISABLEDRAGDROP, false}, {"TVS_SHOWSELALWAYS", TVS_SHOWSELALWAYS, false},
    {"TVS_FULLROWSELECT", TVS_FULLROWSELECT, false},
    {"UDS_WRAP", UDS_WRAP, false}, {"UDS_SETBUDDYINT", UDS_SETBUDDYINT, false}, {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT, false},
    {"UDS_ALIGNLEFT", UDS_ALIGNLEFT, false}, {"UDS_AUTOBUDDY", UDS_AUTOBUDDY, false},
    {"UDS_ARROWKEYS", UDS_ARROWKEYS, false}, {"UDS_HORZ", UDS_HORZ, false}, {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS, false},
};
// clang-format on

const char* const kBuiltInClasses[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR",
                                       "SYSLISTVIEW32", "SYSTREEVIEW32", "MSCTLS_UPDOWN32", "MSCTLS_PROGRESS32",
                                       "MSCTLS_TRACKBAR32", "RICHEDIT20W"};

QHash<QString, DialogControlFactory>& Registered()
{
    // A function-local static is built on first use, so a registration made while other static
    // objects are still being constructed finds a ready map. Keys are upper-case class names.
    static QHash<QString, DialogControlFactory> classes;
    return classes;
}

// Splits a line into words and quoted texts; false with a reason on a bad quote.
bool Tokenize(const QString& line, QStringList* tokens, QList<bool>* quoted, QString* why)
{
    // Appends to two parallel lists: quoted[k] tells whether tokens[k] was written in quotes,
    // which the reader needs to tell the text "5" from the number 5. For example, CAPTION "a\"b"
    // gives the tokens CAPTION and a"b with the flags false and true. After a failure the lists
    // may hold the tokens found so far.
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('"')) {
            QString text;
            ++i;
            // Tells the two ways out of the loop below apart: the closing quote was met, or the
            // line ran out first.
            bool closed = false;
            while (i < n) {
                const QChar d = line[i];
                if (d == QLatin1Char('"')) {
                    closed = true;
                    ++i;
                    break;
                }
                if (d == QLatin1Char('\\')) {
                    // An escape needs a second character, so this check must come before line[i +
                    // 1] is read.
                    if (i + 1 >= n) {
                        *why = QStringLiteral("a backslash ends the text");
                        return false;
                    }
                    const QChar e = line[i + 1];
                    if (e == QLatin1Char('n'))
                        text += QLatin1Char('\n');
                    else if (e == QLatin1Char('t'))
                        text += QLatin1Char('\t');
                    else if (e == QLatin1Char('"') || e == QLatin1Char('\\'))
                        text += e;
                    else {
                        *why = QStringLiteral("unknown escape \\%1").arg(e);
                        return false;
                    }
                    // Steps over both characters of the escape, so an escaped quote is not taken
                    // for the closing one.
                    i += 2;
                    continue;
                }
                text += d;
                ++i;
            }
            if (!closed) {
                *why = QStringLiteral("the text has no closing quote");
                return false;
            }
            // Refuses input such as "a"b, which would otherwise split into two tokens without a
            // space between them. Here i is already past the closing quote.
            if (i < n && !line[i].isSpace()) {
                *why = QStringLiteral("a quoted text must be followed by a space");
                return false;
            }
            // An empty pair of quotes still adds a token, so an empty text counts as a value when
            // the reader checks the number of tokens.
            tokens->append(text);
            quoted->append(true);
            continue;
        }
        const qsizetype start = i;
        while (i < n && !line[i].isSpace()) {
            // A quote may only open a token, so BUTTON"x" is an error and not a word with quotes
            // in it.
            if (line[i] == QLatin1Char('"')) {
                *why = QStringLiteral("a quote inside a word");
                return false;
            }
            ++i;
        }
        tokens->append(line.mid(start, i - start));
        quoted->append(false);
    }
    return true;
}

bool ParseInt(const QString& s, int* v)
{
    // Decimal only: 0x10, 1.5 and values that don't fit an int all fail. On failure *v keeps its
    // old value.
    bool ok = false;
    const int value = s.toInt(&ok, 10);
    if (ok)
        *v = value;
    return ok;
}

// "A|B|~C" onto base; false with a reason for an unknown part.
bool ParseStyles(const QString& text, DWORD* style, DWORD* exStyle, QString* why)
{
    // Leaves the base as it is instead of zeroing it: a control with the style list 0 still has
    // WS_CHILD|WS_VISIBLE.
    if (text == QLatin1String("0"))
        return true;
    // Parts are applied from left to right to the values passed in, so a later part can undo an
    // earlier one. With an item's base of 0x50000000, WS_TABSTOP|~WS_VISIBLE first gives
    // 0x50010000 and then 0x40010000. When a part is bad, the parts before it have already been
    // applied, so a caller has to drop both words on failure.
    for (const QString& raw : text.split(QLatin1Char('|'))) {
        QString part = raw;
        const bool clear = part.startsWith(QLatin1Char('~'));
        if (clear)
            part.remove(0, 1);
        // Catches a doubled, leading or trailing bar as well as a lone tilde.
        if (part.isEmpty()) {
            *why = QStringLiteral("an empty style in \"%1\"").arg(text);
            return false;
        }
        DWORD value = 0;
        bool extended = false;
        bool ok = StyleValue(part, &value, &extended);
        if (!ok) {
            // Names are tried first, then numbers. Base 0 lets the prefix choose the notation, so
            // 0x10 is 16 and 010 is 8. A number leaves extended false and therefore goes to the
            // normal style word.
            value = part.toUInt(&ok, 0);
            if (!ok) {
                *why = QStringLiteral("unknown style %1").arg(part);
                return false;
            }
        }
        DWORD* target = extended ? exStyle : style;
        if (clear)
            *target &= ~value;
        else
            *target |= value;
    }
    return true;
}

} // namespace

const DialogItemTemplate* DialogTemplate::Item(int id) const
{
    // Returns the first match in file order; for IDC_STATIC, which may repeat, that is just the
    // first such item. The pointer refers into the items vector, so it must not be kept after that
    // vector changes or the template is destroyed.
    for (const DialogItemTemplate& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

bool StyleValue(const QString& name, DWORD* value, bool* extended)
{
    // Linear search with an exact, case-sensitive comparison, unlike class names. Either output
    // may be null, and both stay untouched when the name is unknown.
    for (const StyleName& s : kStyles) {
        if (name == QLatin1String(s.name)) {
            if (value)
                *value = s.value;
            if (extended)
                *extended = s.extended;
            return true;
        }
    }
    return false;
}

bool ReadDialogTemplate(const QByteArray& utf8, DialogTemplate* out, QString* error)
{
    // Everything is collected here and moved to the caller after the last line has passed, so an
    // early return can leave this half filled.
    DialogTemplate t;
    bool haveDialog = false;
    QSet<QString> seen;
    QSet<int> ids;
    const QString text = QString::fromUtf8(utf8);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Always returns false, so each check can report and leave in one statement. A null error just
    // drops the message.
    auto fail = [&](int line, const QString& why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return false;
    };
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // Counted from 1 over all lines, blank and comment lines included, so the number matches
        // what a text editor shows.
        const int lineNo = static_cast<int>(index + 1);
        QString line = lines[index];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // A # starts a comment only at the beginning of a line; after other values it is read as
        // an ordinary token.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        QStringList tok;
        QList<bool> quoted;
        QString why;
        if (!Tokenize(trimmed, &tok, &quoted, &why))
            return fail(lineNo, why);
        // The line is known to be non-blank here, so Tokenize has produced at least one token and
        // index 0 exists.
        if (quoted[0])
            return fail(lineNo, QStringLiteral("a line must begin with a keyword"));
        const QString keyword = tok[0];
        // True when no token in the half-open range [from, to) was quoted. Callers check the token
        // count first, because the range isn't checked against the list size.
        auto words = [&](qsizetype from, qsizetype to) {
            for (qsizetype k = from; k < to; ++k)
                if (quoted[k])
                    return false;
            return true;
        };
        // Makes DIALOG the first line that counts. After it, the other keywords may come in any
        // order.
        if (!haveDialog && keyword != QLatin1String("DIALOG"))
            return fail(lineNo, QStringLiteral("the template must begin with DIALOG"));
        if (keyword == QLatin1String("DIALOG")) {
            if (haveDialog)
                return fail(lineNo, QStringLiteral("a second DIALOG"));
            if (tok.size() != 4 || !words(1, 4))
                return fail(lineNo, QStringLiteral("DIALOG takes a resource id, a width and a height"));
            if (!ParseInt(tok[1], &t.resourceId) || !ParseInt(tok[2], &t.width) || !ParseInt(tok[3], &t.height))
                return fail(lineNo, QStringLiteral("DIALOG values must be whole numbers"));
            if (t.width <= 0 || t.height <= 0)
                return fail(lineNo, QStringLiteral("the dialog size must be positive"));
            haveDialog = true;
        } else if (keyword == QLatin1String("CAPTION") || keyword == QLatin1String("FONT")
                   || keyword == QLatin1String("STYLE") || keyword == QLatin1String("EXSTYLE")) {
            // CAPTION, FONT, STYLE and EXSTYLE share this set, so each may appear once. DIALOG has
            // its own flag and CONTROL may repeat.
            if (seen.contains(keyword))
                return fail(lineNo, QStringLiteral("a second %1").arg(keyword));
            seen.insert(keyword);
            if (keyword == QLatin1String("CAPTION")) {
                if (tok.size() != 2 || !quoted[1])
                    return fail(lineNo, QStringLiteral("CAPTION takes one quoted text"));
                t.caption = tok[1];
            } else if (keyword == QLatin1String("FONT")) {
                bool ok = false;
                if (tok.size() != 3 || quoted[1] || !quoted[2])
                    return fail(lineNo, QStringLiteral("FONT takes a point size and a quoted face name"));
                // The size may be a fraction such as 10.5. The value is stored before it is
                // checked, which does no harm because a failure discards the whole template.
                t.fontPoints = tok[1].toDouble(&ok);
                if (!ok || t.fontPoints <= 0 || tok[2].isEmpty())
                    return fail(lineNo, QStringLiteral("bad font size or empty face name"));
                t.fontName = tok[2];
            } else {
                if (tok.size() != 2 || quoted[1])
                    return fail(lineNo, QStringLiteral("%1 takes one style list").arg(keyword));
                // Starts from zero, not from the template's current styles, so a ~NAME here can
                // only clear bits set earlier in the same list.
                DWORD style = 0;
                DWORD ex = 0;
                if (!ParseStyles(tok[1], &style, &ex, &why))
                    return fail(lineNo, why);
                // STYLE sorts each name into its own word, so a WS_EX_ name is accepted there too.
                // EXSTYLE merges both words into exStyle, because ParseStyles puts plain numbers
                // in the normal word: EXSTYLE 0x400 arrives in style and still has to end up as
                // WS_EX_CONTEXTHELP.
                if (keyword == QLatin1String("STYLE")) {
                    t.style |= style;
                    t.exStyle |= ex;
                } else {
                    t.exStyle |= style | ex;
                }
            }
        } else if (keyword == QLatin1String("CONTROL")) {
            // The keyword and seven values make 8 tokens; the optional text makes 9.
            if (tok.size() != 8 && tok.size() != 9)
                return fail(lineNo, QStringLiteral("CONTROL takes id, class, styles, x, y, width, height and a text"));
            if (!words(1, 8) || (tok.size() == 9 && !quoted[8]))
                return fail(lineNo, QStringLiteral("only the last value of CONTROL is a quoted text"));
            DialogItemTemplate item;
            item.line = lineNo;
            if (!ParseInt(tok[1], &item.id))
                return fail(lineNo, QStringLiteral("bad item id %1").arg(tok[1]));
            // Ids run from 0 to 65535, with IDC_STATIC (-1) as the one negative value let through.
            if (item.id != IDC_STATIC && (item.id < 0 || item.id > 0xFFFF))
                return fail(lineNo, QStringLiteral("item id %1 out of range").arg(item.id));
            if (item.id != IDC_STATIC && ids.contains(item.id))
                return fail(lineNo, QStringLiteral("item id %1 used twice").arg(item.id));
            item.className = tok[2];
            // Checked while reading, so the answer depends on what is registered at this moment.
            // The name is stored as written, and lookups fold its case.
            if (!IsDialogControlClass(item.className))
                return fail(lineNo, QStringLiteral("unknown class %1").arg(item.className));
            // The new item already holds WS_CHILD|WS_VISIBLE, and the list is applied on top.
            // BS_GROUPBOX (0x7) gives 0x50000007.
            if (!ParseStyles(tok[3], &item.style, &item.exStyle, &why))
                return fail(lineNo, why);
            int x = 0, y = 0, w = 0, h = 0;
            if (!ParseInt(tok[4], &x) || !ParseInt(tok[5], &y) || !ParseInt(tok[6], &w) || !ParseInt(tok[7], &h))
                return fail(lineNo, QStringLiteral("the rectangle must be whole numbers"));
            // Zero sizes are accepted, and x and y may be negative.
            if (w < 0 || h < 0)
                return fail(lineNo, QStringLiteral("negative item size"));
            item.rect = QRect(x, y, w, h);
            if (tok.size() == 9)
                item.text = tok[8];
            // IDC_STATIC goes into the set as well, but the duplicate test above skips it.
            ids.insert(item.id);
            t.items.push_back(item);
        } else {
            return fail(lineNo, QStringLiteral("unknown keyword %1").arg(keyword));
        }
    }
    if (!haveDialog)
        return fail(1, QStringLiteral("no DIALOG line"));
    if (out)
        *out = std::move(t);
    return true;
}

bool LoadDialogTemplateFile(const QString& path, DialogTemplate* out, QString* error)
{
    // The file is closed when this object goes out of scope, on each way out.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QString why;
    if (!ReadDialogTemplate(file.readAll(), out, &why)) {
        // Puts the path in front of the reader's message, giving "path: line N: reason". The
        // reason is gathered in a local string so that a null error needs no special case in the
        // reader.
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return false;
    }
    return true;
}

// Id 225 gives :/kx/dialogs/225.dlg; the leading colon makes Qt look in its resource system and
// not on disk.
QString DialogTemplatePath(int resourceId) { return QStringLiteral(":/kx/dialogs/%1.dlg").arg(resourceId); }

bool LoadDialogTemplate(int resourceId, DialogTemplate* out, QString* error)
{
    // Read into a local first, because the id check below can still fail after the file itself was
    // read without error, and out must not change in that case.
    DialogTemplate t;
    if (!LoadDialogTemplateFile(DialogTemplatePath(resourceId), &t, error))
        return false;
    // The id on the DIALOG line must agree with the file name, so a copied template whose id was
    // not changed is caught here.
    if (t.resourceId != resourceId) {
        if (error)
            *error = QStringLiteral("%1: holds dialog %2").arg(DialogTemplatePath(resourceId)).arg(t.resourceId);
        return false;
    }
    if (out)
        *out = std::move(t);
    return true;
}

void RegisterDialogControlClass(const QString& className, DialogControlFactory factory)
{
    // Registering a name again replaces the earlier factory, and an empty factory removes the
    // entry. The name is upper-cased in both branches, as the lookups expect.
    if (factory)
        Registered().insert(className.toUpper(), std::move(factory));
    else
        Registered().remove(className.toUpper());
}

bool IsDialogControlClass(const QString& className)
{
    // The built-in names are compared after upper-casing only the argument, so entries in that
    // table must be written in upper case or they never match.
    const QString upper = className.toUpper();
    for (const char* name : kBuiltInClasses)
        if (upper == QLatin1String(name))
            return true;
    return Registered().contains(upper);
}

DialogControlFactory RegisteredDialogControl(const QString& className)
{
    // Looks only in the registry and returns an empty function when the name has no entry. Callers
    // must test the result before calling it.
    return Registered().value(className.toUpper());
}

} // namespace KXPlatform
