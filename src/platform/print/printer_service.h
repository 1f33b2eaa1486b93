#pragma once
// The print spooler stand-in: the installed printers, the default one, and
// each printer's paper names, kinds and sizes, over Qt Print Support. Tests
// replace the service with a scripted printer list.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace KXPlatform::Print {

// The user-defined paper kind.
inline constexpr int DMPAPER_USER = 256;

// One paper of a printer: its name (at most 64 characters), the system
// paper kind code and its size in tenths of a millimetre.
struct PrinterPaper {
    QString name;
    int kind = 0;
    int width = 0;
    int length = 0;
};

// What an opened printer tells: its name, port and papers.
struct PrinterDescription {
    QString name;
    QString port;
    std::vector<PrinterPaper> papers;
};

class IPrinterService {
public:
    virtual ~IPrinterService() = default;
    virtual QStringList PrinterNames() const = 0;
    // Empty when no printer is the default.
    virtual QString DefaultPrinterName() const = 0;
    // False when there is no such printer.
    virtual bool OpenPrinter(const QString& name, PrinterDescription* out) const = 0;
};

// The printers of the system (CUPS through QPrinterInfo).
class CPrinterService final : public IPrinterService {
public:
    QStringList PrinterNames() const override;
    QString DefaultPrinterName() const override;
    bool OpenPrinter(const QString& name, PrinterDescription* out) const override;
};

// A list of printers given by a test.
class CScriptablePrinterService final : public IPrinterService {
public:
    void AddPrinter(PrinterDescription printer, bool isDefault = false);
    void Clear();

    QStringList PrinterNames() const override;
    QString DefaultPrinterName() const override;
    bool OpenPrinter(const QString& name, PrinterDescription* out) const override;
    // How often a printer was opened.
    int OpenCount() const { return m_opened; }

private:
    std::vector<PrinterDescription> m_printers;
    QString m_default;
    mutable int m_opened = 0;
};

IPrinterService& PrinterService();
std::unique_ptr<IPrinterService> SetPrinterService(std::unique_ptr<IPrinterService> service);

// The default printer, opened for the life of the holder.
class CDefaultPrinter {
public:
    // Opens the default printer; IsOpen is false without one.
    CDefaultPrinter();
    bool IsOpen() const { return m_open; }
    const PrinterDescription& Description() const { return m_description; }
    void Close();

private:
    PrinterDescription m_description;
    bool m_open = false;
};

} // namespace KXPlatform::Print
