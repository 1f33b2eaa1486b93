#pragma once
// File, colour and font dialogs through services: real ones on the Qt
// dialogs, scriptable ones that answer queued results and record requests.
#include "kx/com/font.h"
#include "platform/com/ole_font.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <deque>
#include <memory>
#include <optional>

namespace KXPlatform {

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// The request and answer of an open or save dialog. lpstrFilter is the
// double-NUL list "description\0pattern\0...\0" (patterns separated by ";").
struct OPENFILENAMEW {
    QWidget* hwndOwner = nullptr;
    QString lpstrFilter;
    DWORD nFilterIndex = 1;       // 1-based; in and out
    QString lpstrFile;            // initial name in, chosen path out
    QString lpstrFileTitle;       // out: the name without the folder
    QString lpstrInitialDir;
    QString lpstrTitle;
    DWORD Flags = 0;
    WORD nFileOffset = 0;         // out: where the name begins in lpstrFile
    WORD nFileExtension = 0;      // out: where the extension begins, 0 when none
    QString lpstrDefExt;          // appended with "." to a name without extension
    QStringList files;            // out with OFN_ALLOWMULTISELECT: every chosen path
};

struct FileFilterEntry {
    QString description;
    QStringList patterns;
};
// Parses the double-NUL list; false for a list with a description but no
// pattern (or an unterminated pair).
bool ParseFileFilter(const QString& filter, QList<FileFilterEntry>* entries);
// Qt name filters: "description (patterns)".
QStringList QtNameFilters(const QList<FileFilterEntry>& entries);

constexpr DWORD CC_RGBINIT = 0x001;
constexpr DWORD CC_FULLOPEN = 0x002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x004;
constexpr DWORD CC_SOLIDCOLOR = 0x080;
constexpr DWORD CC_ANYCOLOR = 0x100;

struct CHOOSECOLORW {
    QWidget* hwndOwner = nullptr;
    COLORREF rgbResult = 0;                 // initial with CC_RGBINIT; out
    std::array<COLORREF, 16>* lpCustColors = nullptr;  // in and out
    DWORD Flags = 0;
};

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_ENABLEHOOK = 0x00000008;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
constexpr DWORD CF_SCALABLEONLY = 0x00020000;
constexpr DWORD CF_NOSCRIPTSEL = 0x00800000;

// The font is the values of an OLE font; iPointSize is in tenths of a point (out).
struct CHOOSEFONTW {
    QWidget* hwndOwner = nullptr;
    FontValues font;
    INT iPointSize = 0;
    DWORD Flags = 0;
    COLORREF rgbColors = 0;  // with CF_EFFECTS
    INT nSizeMin = 0;        // with CF_LIMITSIZE, points
    INT nSizeMax = 0;
};

class ICommonDialogService {
public:
    virtual ~ICommonDialogService() = default;
    // Fill in the out fields and return true on OK.
    virtual bool OpenFile(OPENFILENAMEW& ofn, bool save) = 0;
    virtual bool ChooseColor(CHOOSECOLORW& cc) = 0;
    virtual bool ChooseFont(CHOOSEFONTW& cf) = 0;
};

class CCommonDialogService final : public ICommonDialogService {
public:
    bool OpenFile(OPENFILENAMEW& ofn, bool save) override;
    bool ChooseColor(CHOOSECOLORW& cc) override;
    bool ChooseFont(CHOOSEFONTW& cf) override;
};

class CScriptableCommonDialogService final : public ICommonDialogService {
public:
    enum class Kind { Open, Save, Color, Font };
    struct Request {
        Kind kind = Kind::Open;
        QPointer<QWidget> owner;
        OPENFILENAMEW file;   // Open and Save, as asked
        CHOOSECOLORW color;   // Color, as asked (lpCustColors cleared)
        std::array<COLORREF, 16> customColors{};
        CHOOSEFONTW font;     // Font, as asked
        bool accepted = false;
    };

    // Queued answers, taken in order by the dialog of their kind; a dialog
    // without a queued answer is cancelled.
    void QueueFile(const QString& path, DWORD filterIndex = 0);
    void QueueFiles(const QStringList& paths);
    void QueueFileCancel();
    void QueueColor(COLORREF color, std::optional<std::array<COLORREF, 16>> custom = std::nullopt);
    void QueueColorCancel();
    void QueueFont(const FontValues& font, COLORREF color = 0);
    void QueueFontCancel();

    bool OpenFile(OPENFILENAMEW& ofn, bool save) override;
    bool ChooseColor(CHOOSECOLORW& cc) override;
    bool ChooseFont(CHOOSEFONTW& cf) override;

    const std::vector<Request>& Requests() const { return m_requests; }
    const Request* Last() const { return m_requests.empty() ? nullptr : &m_requests.back(); }
    void Reset();

private:
    struct FileAnswer { bool ok; QStringList paths; DWORD filterIndex; };
    struct ColorAnswer { bool ok; COLORREF color; std::optional<std::array<COLORREF, 16>> custom; };
    struct FontAnswer { bool ok; FontValues font; COLORREF color; };
    std::deque<FileAnswer> m_files;
    std::deque<ColorAnswer> m_colors;
    std::deque<FontAnswer> m_fonts;
    std::vector<Request> m_requests;
};

ICommonDialogService& CommonDialogService();
std::unique_ptr<ICommonDialogService> SetCommonDialogService(std::unique_ptr<ICommonDialogService> service);

// The entry points: a null owner means the active window. On OK the chosen
// path gets the default extension when it has none, and the title and offsets
// are filled in. FALSE on cancel or for a malformed filter.
BOOL GetOpenFileName(OPENFILENAMEW* ofn);
BOOL GetSaveFileName(OPENFILENAMEW* ofn);
BOOL ChooseColor(CHOOSECOLORW* cc);
BOOL ChooseFont(CHOOSEFONTW* cf);
// Asks with the font's values and writes the choice back into it.
bool ChooseFontFor(QWidget* owner, IFont* font, DWORD flags = CF_SCREENFONTS);

} // namespace KXPlatform
