/*
 * Shows a laid-out report one page at a time and prints it. The control holds the document, the
 * 0-based page and the zoom; its setters check their input, store it and call Refresh, which
 * pushes the whole state into the window. The window reports clicks, page numbers, zoom choices
 * and resizes through callbacks that lead back to those setters, so the page shown changes only by
 * way of the control. The page view borrows the document to paint from it, which is why a change
 * of document has to be followed by a Refresh before the next paint.
 */
#include "viewer/print_viewer.h"

#include "viewer/viewer_texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace KXEngine {

namespace {

// The desk around the page, in screen pixels.
constexpr int kDeskMargin = 12;
constexpr LONG kZoomSteps[] = {50, 75, 100, 150, 200, 300, 400};

} // namespace

// ---- the page view

void CPageView::SetPage(const CPrintDocument* document, int page, double scale)
{
    // The pointer is borrowed: the document has to live until the next SetPage replaces it.
    m_document = document;
    m_page = page;
    m_scale = scale;
    if (document && document->Model().pageWidth > 0) {
        // Rounding up keeps the last partial pixel: a page 801 wide at 0.75 is 600.75, so 601 plus
        // 24 for the desk on both sides makes 625.
        const int w = int(std::ceil(document->Model().pageWidth * scale)) + 2 * kDeskMargin;
        const int h = int(std::ceil(document->Model().pageHeight * scale)) + 2 * kDeskMargin;
        setFixedSize(w, h);
    } else {
        setFixedSize(0, 0);
    }
    update();
}

void CPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    // The desk is already filled here, so a missing document or a page out of range shows as plain
    // grey.
    if (!m_document || m_page < 0 || m_page >= m_document->PageCount())
        return;
    const QRectF page(kDeskMargin, kDeskMargin, m_document->Model().pageWidth * m_scale,
                      m_document->Model().pageHeight * m_scale);
    // The page's shadow, 3 pixels to the right and down; it is drawn first so that the page lies
    // over it.
    painter.fillRect(page.translated(3, 3), QColor(64, 64, 64));
    // The origin moves to the page's corner before the clip is set, so the clip is in page-view
    // coordinates from 0,0. It keeps content that runs over the page's edge off the desk.
    painter.translate(page.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), page.size()));
    m_document->PaintPage(&painter, m_page, m_scale);
}

// ---- the window

CPrintViewerWnd::CPrintViewerWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrintViewer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QWidget(this);
    auto* bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(4, 2, 4, 2);
    // The callback is looked up at each click, so it can be set after the constructor has run, as
    // MakeWindow does; while it is unset a click does nothing.
    const auto button = [&](const char16_t* text, const char* name, int move) {
        auto* b = new QPushButton(QString::fromUtf16(text), m_toolbar);
        b->setObjectName(QString::fromLatin1(name));
        QObject::connect(b, &QPushButton::clicked, this, [this, move] {
            if (onMove)
                onMove(move);
        });
        bar->addWidget(b);
    };
    button(ViewerTexts::kFirstPage, "firstPage", 0);
    button(ViewerTexts::kPreviousPage, "previousPage", 1);
    m_pageBox = new QSpinBox(m_toolbar);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    m_pageBox->setRange(0, 0);
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(m_toolbar);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    bar->addWidget(m_pageCount);
    button(ViewerTexts::kNextPage, "nextPage", 2);
    button(ViewerTexts::kLastPage, "lastPage", 3);
    m_zoom = new QComboBox(m_toolbar);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    // One number carries both kinds of choice: fitting modes are stored negated and percentages as
    // they are. This needs both mode constants to be above zero, since the handler below tells
    // them apart by sign.
    m_zoom->addItem(QString::fromUtf16(ViewerTexts::kWholePage), QVariant::fromValue(-kZoomWholePage));
    m_zoom->addItem(QString::fromUtf16(ViewerTexts::kPageWidth), QVariant::fromValue(-kZoomPageWidth));
    for (LONG step : kZoomSteps)
        m_zoom->addItem(QStringLiteral("%1%").arg(step), QVariant::fromValue(int(step)));
    // Two fitting entries come first, then 50, 75 and 100, so index 4 is 100%, the control's
    // starting zoom. New entries before it would shift this index. The signal is not connected
    // yet, so no zoom change is reported.
    m_zoom->setCurrentIndex(4);
    bar->addWidget(m_zoom);
    auto* print = new QPushButton(QString::fromUtf16(ViewerTexts::kPrint), m_toolbar);
    print->setObjectName(QStringLiteral("print"));
    bar->addWidget(print);
    bar->addStretch(1);
    m_toolbar->hide();
    layout->addWidget(m_toolbar);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("errorText"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_error->hide();
    layout->addWidget(m_error);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new CPageView(m_scroll);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);

    // The spin box also signals when Show sets its value; m_updating keeps those changes from
    // being taken for the user's.
    QObject::connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        if (!m_updating && onPage)
            onPage(page);
    });
    QObject::connect(m_zoom, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_updating || !onZoom || index < 0)
            return;
        // An entry of 150 calls onZoom(kZoomPercent, 150); a fitting entry calls onZoom with its
        // mode and a percentage of 0 that MakeWindow's handler ignores.
        const int value = m_zoom->itemData(index).toInt();
        if (value < 0)
            onZoom(-value, 0);
        else
            onZoom(kZoomPercent, value);
    });
    QObject::connect(print, &QPushButton::clicked, this, [this] {
        if (onPrint)
            onPrint();
    });
}

void CPrintViewerWnd::SetToolbarVisible(bool on) { m_toolbar->setVisible(on); }

void CPrintViewerWnd::Show(const CPrintDocument* document, int page, int pageCount, double scale, const QString& error)
{
    // Without the flag, setting the range or value would call onPage, which leads through
    // put_CurrentPage and Refresh back into Show.
    m_updating = true;
    // The range goes first because the spin box limits its value to it. Page 0 of 5 shows as 1 in
    // the range 1 to 5; with no pages both range and value are 0.
    m_pageBox->setRange(pageCount > 0 ? 1 : 0, pageCount);
    m_pageBox->setValue(pageCount > 0 ? page + 1 : 0);
    m_pageCount->setText(QString::fromUtf16(ViewerTexts::kPageOf).arg(pageCount));
    m_updating = false;
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    m_view->SetPage(document, page, scale);
}

QSize CPrintViewerWnd::Viewport() const
{
    // A viewport 1025 wide leaves 1000 for the page. The lower limit of 1 keeps the fitting scales
    // above zero in a tiny window.
    const QSize size = m_scroll->viewport()->size();
    // One pixel spare: the page's size is rounded up.
    return QSize(std::max(1, size.width() - 2 * kDeskMargin - 1), std::max(1, size.height() - 2 * kDeskMargin - 1));
}

void CPrintViewerWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (onResize)
        onResize();
}

// ---- the control

bool CPrintViewer::QueryExtraInterface(REFIID riid, void** out)
{
    if (riid == IEngineViewer::kIID) {
        *out = static_cast<IEngineViewer*>(this);
        return true;
    }
    return false;
}

// The cast relies on MakeWindow being what created m_window. The result can be null, so callers
// test it.
CPrintViewerWnd* CPrintViewer::Window() const { return static_cast<CPrintViewerWnd*>(m_window.data()); }

QWidget* CPrintViewer::MakeWindow(QWidget* parent)
{
    auto* window = new CPrintViewerWnd(parent);
    // The callbacks hold a plain pointer to this control, so they may run only while it exists.
    window->onMove = [this](int move) {
        switch (move) {
        case 0: FirstPage(); break;
        case 1: PreviousPage(); break;
        case 2: NextPage(); break;
        default: LastPage(); break;
        }
    };
    // The spin box and put_CurrentPage both count from 1. A refused number leaves the page as it
    // was, since the result is not looked at.
    window->onPage = [this](int page) { put_CurrentPage(page); };
    window->onZoom = [this](LONG mode, LONG percent) {
        if (mode == kZoomPercent)
            put_Zoom(percent);
        else
            put_ZoomMode(mode);
    };
    window->onPrint = [this] { Print(); };
    // Only the fitting zooms depend on the window's size; a fixed percentage needs no new layout
    // of the view.
    window->onResize = [this] {
        if (m_zoomMode != kZoomPercent)
            Refresh();
    };
    return window;
}

void CPrintViewer::ApplySettings()
{
    if (CPrintViewerWnd* window = Window())
        window->SetToolbarVisible(HasSetting(kViewerSettingToolbar));
    Refresh();
}

QString CPrintViewer::ErrorText() const { return m_document ? m_document->Records().error : QString(); }

void CPrintViewer::Start()
{
    // Each start lays the report out afresh and returns to the first page, while the zoom chosen
    // before is kept.
    m_document = std::make_unique<CPrintDocument>();
    m_document->Build(m_report.Get());
    m_page = 0;
    Refresh();
}

void CPrintViewer::Stop()
{
    // The view still holds the old pointer until Refresh passes it null, so nothing may paint
    // between these steps.
    m_document.reset();
    m_page = 0;
    Refresh();
}

double CPrintViewer::Scale() const
{
    // Without a document, a window or a usable page width there is nothing to fit to, so the last
    // set percentage serves in the fitting modes too.
    if (m_zoomMode == kZoomPercent || !m_document || !Window() || m_document->Model().pageWidth <= 0)
        return double(m_zoom) / 100.0;
    const QSize viewport = Window()->Viewport();
    const double byWidth = double(viewport.width()) / double(m_document->Model().pageWidth);
    if (m_zoomMode == kZoomPageWidth)
        return byWidth;
    // The tighter direction decides: a page of 800 by 1100 in a space of 1000 by 700 gives 1.25 by
    // width and about 0.636 by height, so 0.636 is used.
    return std::min(byWidth, double(viewport.height()) / double(std::max(1, m_document->Model().pageHeight)));
}

void CPrintViewer::Refresh()
{
    CPrintViewerWnd* window = Window();
    // The setters work without a window: the state is stored and shown by a later Refresh.
    if (!window)
        return;
    const int count = m_document ? m_document->PageCount() : 0;
    window->Show(m_document.get(), m_page, count, Scale(), ErrorText());
}

HRESULT CPrintViewer::get_PageCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = m_document ? m_document->PageCount() : 0;
    return S_OK;
}

HRESULT CPrintViewer::get_CurrentPage(LONG* page)
{
    if (!page)
        return E_POINTER;
    *page = m_document && m_document->PageCount() > 0 ? m_page + 1 : 0;
    return S_OK;
}

HRESULT CPrintViewer::put_CurrentPage(LONG page)
{
    // A refused page changes nothing, neither m_page nor the view.
    if (!m_document || page < 1 || page > m_document->PageCount())
        return E_INVALIDARG;
    m_page = int(page) - 1;
    Refresh();
    return S_OK;
}

HRESULT CPrintViewer::FirstPage() { return m_document && m_document->PageCount() > 0 ? put_CurrentPage(1) : S_FALSE; }

// m_page counts from 0 and put_CurrentPage from 1, so passing m_page unchanged means one page
// back: on page 4 it is 3.
HRESULT CPrintViewer::PreviousPage() { return m_document && m_page > 0 ? put_CurrentPage(m_page) : S_FALSE; }

HRESULT CPrintViewer::NextPage()
{
    // The same shift makes + 2 the next page: on page 4 m_page is 3 and page 5 is asked for. On
    // the last page the answer is S_FALSE.
    return m_document && m_page + 1 < m_document->PageCount() ? put_CurrentPage(m_page + 2) : S_FALSE;
}

HRESULT CPrintViewer::LastPage()
{
    return m_document && m_document->PageCount() > 0 ? put_CurrentPage(m_document->PageCount()) : S_FALSE;
}

HRESULT CPrintViewer::put_ZoomMode(LONG mode)
{
    if (mode != kZoomPercent && mode != kZoomWholePage && mode != kZoomPageWidth)
        return E_INVALIDARG;
    // Choosing kZoomPercent here goes back to the percentage last set, as m_zoom is kept through
    // the fitting modes.
    m_zoomMode = mode;
    Refresh();
    return S_OK;
}

HRESULT CPrintViewer::get_ZoomMode(LONG* mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_zoomMode;
    return S_OK;
}

HRESULT CPrintViewer::put_Zoom(LONG percent)
{
    if (percent < kZoomMinPercent || percent > kZoomMaxPercent)
        return E_INVALIDARG;
    // Setting a percentage also ends a fitting mode, which would otherwise go on overriding it.
    m_zoomMode = kZoomPercent;
    m_zoom = percent;
    Refresh();
    return S_OK;
}

HRESULT CPrintViewer::get_Zoom(LONG* percent)
{
    // Reports the zoom in effect, not the stored one: a fitting scale of 0.636 gives 64. In a
    // fitting mode it can lie outside the limits of put_Zoom.
    if (!percent)
        return E_POINTER;
    *percent = LONG(std::lround(Scale() * 100.0));
    return S_OK;
}

HRESULT CPrintViewer::GetPageSize(LONG* width, LONG* height)
{
    // The size is in page pixels, without the zoom. When stopped, both are set to 0 and the result
    // is S_FALSE.
    if (!width || !height)
        return E_POINTER;
    *width = m_document ? m_document->Model().pageWidth : 0;
    *height = m_document ? m_document->Model().pageHeight : 0;
    return m_document ? S_OK : S_FALSE;
}

HRESULT CPrintViewer::RenderPage(LONG page, QImage* image)
{
    if (!image)
        return E_POINTER;
    if (!m_document || page < 1 || page > m_document->PageCount() || image->isNull())
        return E_INVALIDARG;
    m_document->RenderPage(int(page) - 1, image);
    return S_OK;
}

HRESULT CPrintViewer::Print()
{
    if (!m_document || m_document->PageCount() == 0)
        return S_FALSE;
    QPrinter printer(QPrinter::HighResolution);
    // Done before the dialog, so that it opens with the report's paper and orientation.
    m_document->SetupPage(&printer);
    QPrintDialog dialog(&printer, m_window.data());
    dialog.setMinMax(1, m_document->PageCount());
    if (dialog.exec() != QDialog::Accepted)
        return S_FALSE;
    int first = 0, last = m_document->PageCount() - 1;
    // The dialog counts from 1: pages 2 to 4 become 1 to 3. A fromPage of 0 means no range was
    // given and all pages print; an end before the start prints the start page alone.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::max(first, printer.toPage() - 1);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = m_page;
    }
    return m_document->PrintTo(&printer, first, last) ? S_OK : E_FAIL;
}

HRESULT CPrintViewer::PrintToFile(BSTR path)
{
    const QString file = BstrToQString(path);
    // An empty path is refused before the document is looked at, so it gives E_INVALIDARG even
    // when stopped.
    if (file.isEmpty())
        return E_INVALIDARG;
    if (!m_document || m_document->PageCount() == 0)
        return S_FALSE;
    QPdfWriter writer(file);
    // Dots per inch; PrintTo takes its scale from the resulting viewport, so a page 8 inches wide
    // is painted 2400 pixels wide.
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("kxpro"));
    writer.setTitle(m_document->Model().title);
    m_document->SetupPage(&writer);
    return m_document->PrintTo(&writer, 0, m_document->PageCount() - 1) ? S_OK : E_FAIL;
}

} // namespace KXEngine
