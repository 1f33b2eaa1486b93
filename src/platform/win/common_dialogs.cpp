/*
 * Routes file, colour and font requests through one replaceable service, either the Qt dialogs or
 * a queue of prepared answers. The entry points fill in a missing owner, call the service, and do
 * the work common to both kinds: filter checking, default extensions and path offsets for files,
 * size limits for fonts. File and font requests run on a copy, so a cancelled dialog leaves the
 * caller's fields alone apart from the owner. Colour requests run on the caller's struct directly,
 * because custom colours are kept even on cancel.
 */
#include "common_dialogs.h"

#include "message_box.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

#include <cmath>

namespace KXPlatform {

namespace {

std::unique_ptr<ICommonDialogService>& InstalledService()
{
    static std::unique_ptr<ICommonDialogService> service;
    return service;
}

// A COLORREF holds red in the lowest byte, then green, then blue: 0xFF8000 is red 0, green 128,
// blue 255. RefOf is the inverse and drops alpha.
QColor ColorOf(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
COLORREF RefOf(const QColor& c)
{
    return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The name part of a path (after the last "/").
qsizetype NameOffset(const QString& path)
{
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}

// Index of the extension (after the ".") in the path, 0 when the name has none.
qsizetype ExtensionOffset(const QString& path)
{
    // The dot must lie in the name part and have something after it. "/a/b.txt" has its name at 3
    // and its dot at 4, giving 5; "/a.b/c" gives 0 because the dot belongs to the folder, and "b."
    // gives 0 because nothing follows.
    const qsizetype name = NameOffset(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= name && dot + 1 < path.size() ? dot + 1 : 0;
}

// Extensions are completed before the offsets are taken, as the offsets describe the final path.
// With default extension "txt", both "report" and "report." become "report.txt", while "report.md"
// is kept. The single-path fields describe the first path only.
void FillOut(OPENFILENAMEW& ofn, QStringList paths)
{
    for (QString& path : paths) {
        if (!ofn.lpstrDefExt.isEmpty() && ExtensionOffset(path) == 0 && !path.endsWith(QLatin1Char('/'))) {
            if (!path.endsWith(QLatin1Char('.')))
                path += QLatin1Char('.');
            path += ofn.lpstrDefExt;
        }
    }
    ofn.files = paths;
    ofn.lpstrFile = paths.isEmpty() ? QString() : paths.first();
    const qsizetype name = NameOffset(ofn.lpstrFile);
    ofn.lpstrFileTitle = ofn.lpstrFile.mid(name);
    ofn.nFileOffset = static_cast<WORD>(name);
    ofn.nFileExtension = static_cast<WORD>(ExtensionOffset(ofn.lpstrFile));
}

BOOL RunFileDialog(OPENFILENAMEW* ofn, bool save)
{
    if (!ofn)
        return FALSE;
    QList<FileFilterEntry> entries;
    if (!ParseFileFilter(ofn->lpstrFilter, &entries)) {
        qWarning("file dialog filter is malformed");
        return FALSE;
    }
    if (!ofn->hwndOwner)
        ofn->hwndOwner = GetActiveWindow();
    // The service may change any field of the copy; only the filter index and the paths are
    // carried back, and only on success.
    OPENFILENAMEW work = *ofn;
    if (!CommonDialogService().OpenFile(work, save) || work.files.isEmpty())
        return FALSE;
    const QStringList paths = work.files;
    ofn->nFilterIndex = work.nFilterIndex;
    FillOut(*ofn, paths);
    return TRUE;
}

} // namespace

// Pieces are read in pairs. "Text\0*.txt;*.md\0\0" splits into four pieces, loses two empty ones
// and yields one entry with two patterns. An empty filter is valid and yields no entries. The
// output is written only when the whole list parses, so a failure leaves it unchanged.
bool ParseFileFilter(const QString& filter, QList<FileFilterEntry>* entries)
{
    QList<FileFilterEntry> out;
    QStringList parts = filter.split(QChar(0));
    // A terminated list ends with two NULs: drop the empty tail pieces.
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    if (parts.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        FileFilterEntry e;
        e.description = parts[i];
        // Blank pieces are no patterns; a list of blanks only has none.
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'))) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty())
                e.patterns.append(pattern);
        }
        if (e.description.isEmpty() || e.patterns.isEmpty())
            return false;
        out.append(e);
    }
    if (entries)
        *entries = out;
    return true;
}

QStringList QtNameFilters(const QList<FileFilterEntry>& entries)
{
    QStringList filters;
    for (const FileFilterEntry& e : entries)
        filters.append(e.description + QStringLiteral(" (") + e.patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    return filters;
}

bool CCommonDialogService::OpenFile(OPENFILENAMEW& ofn, bool save)
{
    QList<FileFilterEntry> entries;
    // A filter that fails to parse leaves the list empty here, and the dialog then opens without
    // name filters.
    ParseFileFilter(ofn.lpstrFilter, &entries);
    const QStringList filters = QtNameFilters(entries);
    QFileDialog dialog(ofn.hwndOwner, ofn.lpstrTitle, ofn.lpstrInitialDir);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(ofn.Flags & OFN_OVERWRITEPROMPT));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (ofn.Flags & OFN_ALLOWMULTISELECT)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode((ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // Turns the 1-based index into a list position; 0 or a value past the end selects the
        // first filter.
        const qsizetype index = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= filters.size() ? ofn.nFilterIndex - 1 : 0;
        dialog.selectNameFilter(filters[index]);
    }
    if (!ofn.lpstrDefExt.isEmpty())
        dialog.setDefaultSuffix(ofn.lpstrDefExt);
    if (!ofn.lpstrFile.isEmpty()) {
        const QFileInfo initial(ofn.lpstrFile);
        // A folder in the initial name takes precedence over lpstrInitialDir, which was given to
        // the constructor.
        if (ofn.lpstrFile.contains(QLatin1Char('/')))
            dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ofn.files = dialog.selectedFiles();
    // Back to 1-based: the second filter is found at 1 and reported as 2. A filter not in the list
    // leaves the caller's index as it was.
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0)
        ofn.nFilterIndex = static_cast<DWORD>(chosen + 1);
    return !ofn.files.isEmpty();
}

bool CCommonDialogService::ChooseColor(CHOOSECOLORW& cc)
{
    // Qt keeps the custom colours for the whole application, so the caller's sixteen are loaded
    // before the dialog and read back after it, whether or not it was accepted.
    if (cc.lpCustColors) {
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, ColorOf((*cc.lpCustColors)[static_cast<size_t>(i)]));
    }
    QColorDialog dialog(cc.hwndOwner);
    dialog.setCurrentColor((cc.Flags & CC_RGBINIT) ? ColorOf(cc.rgbResult) : QColor(Qt::black));
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (cc.lpCustColors) {
        for (int i = 0; i < 16; ++i)
            (*cc.lpCustColors)[static_cast<size_t>(i)] = RefOf(QColorDialog::customColor(i));
    }
    if (ok)
        cc.rgbResult = RefOf(dialog.selectedColor());
    return ok;
}

bool CCommonDialogService::ChooseFont(CHOOSEFONTW& cf)
{
    QFont initial(cf.font.name);
    initial.setPointSizeF(cf.font.points > 0 ? cf.font.points : 9.0);
    initial.setWeight(static_cast<QFont::Weight>(std::clamp(cf.font.weight, 100, 900)));
    initial.setItalic(cf.font.italic);
    initial.setUnderline(cf.font.underline);
    initial.setStrikeOut(cf.font.strike);
    QFontDialog dialog(initial, cf.hwndOwner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont f = dialog.selectedFont();
    cf.font.name = f.family();
    // A font sized in pixels reports no positive point size, so it is converted at 96 pixels per
    // inch: 16 px gives 12 points.
    cf.font.points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
    cf.font.weight = f.weight();
    cf.font.italic = f.italic();
    cf.font.underline = f.underline();
    cf.font.strike = f.strikeOut();
    return true;
}

void CScriptableCommonDialogService::QueueFile(const QString& path, DWORD filterIndex)
{
    m_files.push_back(FileAnswer{true, {path}, filterIndex});
}

// Filter index 0 means the answer leaves the request's own index unchanged. An empty path list
// acts as a cancel.
void CScriptableCommonDialogService::QueueFiles(const QStringList& paths)
{
    m_files.push_back(FileAnswer{true, paths, 0});
}

void CScriptableCommonDialogService::QueueFileCancel() { m_files.push_back(FileAnswer{false, {}, 0}); }

void CScriptableCommonDialogService::QueueColor(COLORREF color, std::optional<std::array<COLORREF, 16>> custom)
{
    m_colors.push_back(ColorAnswer{true, color, custom});
}

void CScriptableCommonDialogService::QueueColorCancel() { m_colors.push_back(ColorAnswer{false, 0, std::nullopt}); }

void CScriptableCommonDialogService::QueueFont(const FontValues& font, COLORREF color)
{
    m_fonts.push_back(FontAnswer{true, font, color});
}

void CScriptableCommonDialogService::QueueFontCancel() { m_fonts.push_back(FontAnswer{false, {}, 0}); }

// The request is copied before any answer is applied, so the record shows what was asked. An
// answer is used up even when it is a cancel, and without OFN_ALLOWMULTISELECT only its first path
// is returned.
bool CScriptableCommonDialogService::OpenFile(OPENFILENAMEW& ofn, bool save)
{
    Request r;
    r.kind = save ? Kind::Save : Kind::Open;
    r.owner = ofn.hwndOwner;
    r.file = ofn;
    FileAnswer answer{false, {}, 0};
    if (!m_files.empty()) {
        answer = m_files.front();
        m_files.pop_front();
    }
    if (answer.ok && !answer.paths.isEmpty()) {
        ofn.files = (ofn.Flags & OFN_ALLOWMULTISELECT) ? answer.paths : QStringList{answer.paths.first()};
        if (answer.filterIndex != 0)
            ofn.nFilterIndex = answer.filterIndex;
        r.accepted = true;
    }
    m_requests.push_back(r);
    return r.accepted;
}

bool CScriptableCommonDialogService::ChooseColor(CHOOSECOLORW& cc)
{
    Request r;
    r.kind = Kind::Color;
    r.owner = cc.hwndOwner;
    r.color = cc;
    // The array belongs to the caller and may be gone when the record is read, so its values are
    // copied into customColors instead of keeping the pointer.
    r.color.lpCustColors = nullptr;
    if (cc.lpCustColors)
        r.customColors = *cc.lpCustColors;
    ColorAnswer answer{false, 0, std::nullopt};
    if (!m_colors.empty()) {
        answer = m_colors.front();
        m_colors.pop_front();
    }
    // Custom colours edited in the dialog are kept even when it is cancelled.
    if (answer.custom && cc.lpCustColors)
        *cc.lpCustColors = *answer.custom;
    if (answer.ok) {
        cc.rgbResult = answer.color;
        r.accepted = true;
    }
    m_requests.push_back(r);
    return r.accepted;
}

bool CScriptableCommonDialogService::ChooseFont(CHOOSEFONTW& cf)
{
    Request r;
    r.kind = Kind::Font;
    r.owner = cf.hwndOwner;
    r.font = cf;
    FontAnswer answer{false, {}, 0};
    if (!m_fonts.empty()) {
        answer = m_fonts.front();
        m_fonts.pop_front();
    }
    if (answer.ok) {
        cf.font = answer.font;
        // The colour counts only when the request asked for effects; the font values are replaced
        // as a whole either way.
        if (cf.Flags & CF_EFFECTS)
            cf.rgbColors = answer.color;
        r.accepted = true;
    }
    m_requests.push_back(r);
    return r.accepted;
}

void CScriptableCommonDialogService::Reset()
{
    m_files.clear();
    m_colors.clear();
    m_fonts.clear();
    m_requests.clear();
}

ICommonDialogService& CommonDialogService()
{
    static CCommonDialogService real;
    ICommonDialogService* installed = InstalledService().get();
    return installed ? *installed : real;
}

// Hands the previous service to the caller, who then owns it; null means the Qt dialogs were in
// use. Passing null brings them back. References obtained from CommonDialogService end with the
// service they name.
std::unique_ptr<ICommonDialogService> SetCommonDialogService(std::unique_ptr<ICommonDialogService> service)
{
    std::swap(InstalledService(), service);
    return service;
}

BOOL GetOpenFileName(OPENFILENAMEW* ofn) { return RunFileDialog(ofn, false); }

BOOL GetSaveFileName(OPENFILENAMEW* ofn) { return RunFileDialog(ofn, true); }

BOOL ChooseColor(CHOOSECOLORW* cc)
{
    if (!cc)
        return FALSE;
    if (!cc->hwndOwner)
        cc->hwndOwner = GetActiveWindow();
    return CommonDialogService().ChooseColor(*cc) ? TRUE : FALSE;
}

BOOL ChooseFont(CHOOSEFONTW* cf)
{
    if (!cf)
        return FALSE;
    if (!cf->hwndOwner)
        cf->hwndOwner = GetActiveWindow();
    CHOOSEFONTW work = *cf;
    if (!CommonDialogService().ChooseFont(work))
        return FALSE;
    // The limits apply after the dialog, to any service's answer: with 8 to 72, a choice of 100
    // becomes 72. Reversed limits are skipped because std::clamp requires ordered bounds, and a
    // maximum of 0 means no limit.
    if ((work.Flags & CF_LIMITSIZE) && work.nSizeMax >= work.nSizeMin && work.nSizeMax > 0)
        work.font.points = std::clamp(work.font.points, double(work.nSizeMin), double(work.nSizeMax));
    // Taken from the limited size so both fields agree; 10.5 points gives 105.
    work.iPointSize = static_cast<INT>(std::lround(work.font.points * 10.0));
    *cf = work;
    return TRUE;
}

bool ChooseFontFor(QWidget* owner, IFont* font, DWORD flags)
{
    if (!font)
        return false;
    CHOOSEFONTW cf;
    cf.hwndOwner = owner;
    cf.font = GetFontValues(font);
    cf.Flags = flags | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFont(&cf))
        return false;
    CComBSTR name(cf.font.name);
    font->put_Name(name);
    // CY is a fixed-point number with four decimals, so 10.5 points is stored as 105000.
    font->put_Size(CY{static_cast<int64_t>(std::llround(cf.font.points * 10000.0))});
    font->put_Weight(static_cast<SHORT>(cf.font.weight));
    font->put_Italic(cf.font.italic ? TRUE : FALSE);
    font->put_Underline(cf.font.underline ? TRUE : FALSE);
    font->put_Strikethrough(cf.font.strike ? TRUE : FALSE);
    return true;
}

} // namespace KXPlatform
