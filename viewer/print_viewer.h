#pragma once
// The print viewer: the report laid out page by page with its records, one
// page at a time, with page buttons, zoom and printing.
#include "viewer/print_document.h"
#include "viewer/viewer_base.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace KXEngine {

// The current page, drawn at the zoom on a grey desk.
class CPageView final : public QWidget {
public:
    explicit CPageView(QWidget* parent) : QWidget(parent) {}
    void SetPage(const CPrintDocument* document, int page, double scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CPrintDocument* m_document = nullptr;
    int m_page = 0;
    double m_scale = 1.0;
};

class CPrintViewerWnd final : public QWidget {
public:
    explicit CPrintViewerWnd(QWidget* parent);

    void SetToolbarVisible(bool on);
    // Shows the page (0-based) of the document (null: nothing) at the zoom.
    void Show(const CPrintDocument* document, int page, int pageCount, double scale, const QString& error);
    // The size the page may take at the fitting zooms.
    QSize Viewport() const;

    // The tool bar's actions: page moves, a page number, a zoom choice, print.
    std::function<void(int)> onMove;  // 0 first, 1 previous, 2 next, 3 last
    std::function<void(int)> onPage;  // 1-based
    std::function<void(LONG, LONG)> onZoom;  // mode, percent
    std::function<void()> onPrint;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_toolbar = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoom = nullptr;
    QLabel* m_error = nullptr;
    QScrollArea* m_scroll = nullptr;
    CPageView* m_view = nullptr;
    bool m_updating = false;
};

class CPrintViewer final : public CViewerBase<IPrintViewer> {
public:
    CPrintViewer() = default;

    HRESULT get_PageCount(LONG* count) override;
    HRESULT get_CurrentPage(LONG* page) override;
    HRESULT put_CurrentPage(LONG page) override;
    HRESULT FirstPage() override;
    HRESULT PreviousPage() override;
    HRESULT NextPage() override;
    HRESULT LastPage() override;
    HRESULT put_ZoomMode(LONG mode) override;
    HRESULT get_ZoomMode(LONG* mode) override;
    HRESULT put_Zoom(LONG percent) override;
    HRESULT get_Zoom(LONG* percent) override;
    HRESULT GetPageSize(LONG* width, LONG* height) override;
    HRESULT RenderPage(LONG page, QImage* image) override;
    HRESULT Print() override;
    HRESULT PrintToFile(BSTR path) override;

    // The laid-out report of the running view (null when stopped).
    const CPrintDocument* Document() const { return m_document.get(); }

protected:
    bool QueryExtraInterface(REFIID riid, void** out) override;
    QWidget* MakeWindow(QWidget* parent) override;
    void ApplySettings() override;
    void Start() override;
    void Stop() override;
    QString ErrorText() const override;

private:
    CPrintViewerWnd* Window() const;
    double Scale() const;
    void Refresh();

    std::unique_ptr<CPrintDocument> m_document;
    int m_page = 0;
    LONG m_zoomMode = kZoomPercent;
    LONG m_zoom = 100;
};

} // namespace KXEngine
