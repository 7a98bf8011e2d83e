/*
 * Runs the one help window: a contents list beside a browser that shows the HTML pages of the help
 * directory, with Back, Forward and Home on a toolbar. A function-local guarded pointer holds the
 * window. ShowHelpTopic creates the window on the first request, or moves it under the asking
 * window, and then shows the topic's page. ShowPage checks that the file exists before browsing to
 * it. SourceChanged keeps the title and the contents selection in step with the page that is
 * shown.
 */
#include "ui/FormHelp.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>

#include "textio/Paths.h"
#include "ui/HelpTopics.h"
#include "ui/Icons.h"
#include "ui/QtDialogs.h"

namespace {
QPointer<TFormHelp>& TheHelpWindow()
{
    // The window deletes itself when it closes, and the QPointer then reads null, so the next
    // request builds a new window.
    static QPointer<TFormHelp> window;
    return window;
}

QUrl PageUrl(const std::string& page)
{
    // "soil.html#depth" gives the file HelpDirectory() + "soil.html" and the fragment "depth".
    // Without a '#', find returns npos and substr takes the whole name.
    const auto hash = page.find('#');
    QUrl url = QUrl::fromLocalFile(FromFileText(HelpDirectory() + page.substr(0, hash)));
    if (hash != std::string::npos) url.setFragment(FromFileText(page.substr(hash + 1)));
    return url;
}
}  // namespace

TFormHelp::TFormHelp(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("FormHelp");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("SEMORA Control Vivura Help");
    setWindowIcon(ProgramIcon());
    resize(900, 640);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("HelpBrowser");
    // Links to outside pages are handed to the system's browser instead of being loaded in this
    // window.
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({FromFileText(HelpDirectory())});
    // The pages' shared style sheet, which the browser does not load from their link.
    QFile css(FromFileText(HelpDirectory()) + "help.css");
    // If the style sheet cannot be opened, the pages are shown unstyled.
    if (css.open(QIODevice::ReadOnly)) m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));

    m_contents = new QListWidget(this);
    m_contents->setObjectName("HelpContents");
    for (const THelpPage& p : HelpPages()) {
        auto* item = new QListWidgetItem(p.Title, m_contents);
        // The page's file name is stored with the item; it is used by clicks and matched again in
        // SourceChanged.
        item->setData(Qt::UserRole, QString(p.File));
    }
    connect(m_contents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(Qt::UserRole).toString().toStdString()); });

    auto* split = new QSplitter(this);
    split->addWidget(m_contents);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 1);
    // Wide enough for the longest title of the contents.
    const int contentsWidth = m_contents->sizeHintForColumn(0) + 2 * m_contents->frameWidth() + 8;
    m_contents->setMinimumWidth(contentsWidth);
    split->setSizes({contentsWidth, width() - contentsWidth});
    setCentralWidget(split);

    QToolBar* bar = addToolBar("Navigation");
    bar->setObjectName("HelpToolBar");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* back = bar->addAction(SmIcon("go-previous"), "&Back", m_browser, &QTextBrowser::backward);
    back->setObjectName("HelpBack");
    back->setShortcut(QKeySequence::Back);
    // Back and Forward start disabled; the browser's availability signals connected below turn
    // them on and off.
    back->setEnabled(false);
    QAction* forward = bar->addAction(SmIcon("go-next"), "&Forward", m_browser, &QTextBrowser::forward);
    forward->setObjectName("HelpForward");
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    QAction* home = bar->addAction(SmIcon("go-home"), "&Home", this, [this] { ShowPage(HelpStartPage); });
    home->setObjectName("HelpHome");
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &TFormHelp::SourceChanged);
    connect(m_browser, QOverload<const QUrl&>::of(&QTextBrowser::highlighted), this,
            [this](const QUrl& url) { statusBar()->showMessage(url.toString()); });
}

void TFormHelp::ShowPage(const std::string& page)
{
    const QUrl url = PageUrl(page);
    // A missing page gets an explanatory page that names the expected folder, rather than an empty
    // browser.
    if (!QFileInfo::exists(url.toLocalFile())) {
        m_browser->setHtml("<h2>Help page not found</h2><p>The help pages were expected in <tt>" +
                           FromFileText(HelpDirectory()).toHtmlEscaped() + "</tt>, and <tt>" +
                           FromFileText(page).toHtmlEscaped() + "</tt> is not there.</p>");
        return;
    }
    m_browser->setSource(url);
}

void TFormHelp::SourceChanged(const QUrl& url)
{
    setWindowTitle(m_browser->documentTitle().isEmpty() ? QString("SEMORA Control Vivura Help")
                                                        : m_browser->documentTitle() + " - SEMORA Control Vivura Help");
    // Only the file name is compared, so a link to an anchor inside a listed page still selects
    // that page's entry.
    const QString file = url.fileName();
    for (int i = 0; i < m_contents->count(); ++i) {
        if (m_contents->item(i)->data(Qt::UserRole).toString() == file) {
            // Blocking signals keeps the selection change from being reported as a list change.
            QSignalBlocker block(m_contents);
            m_contents->setCurrentRow(i);
            return;
        }
    }
    // A page that is not in the contents leaves no entry selected.
    m_contents->clearSelection();
}

void ShowHelpTopic(int helpContext, QWidget* parent)
{
    QPointer<TFormHelp>& window = TheHelpWindow();
    if (!window) {
        window = new TFormHelp(parent);
        // The Window flag makes the help a separate top-level window even though it has a parent.
        window->setWindowFlag(Qt::Window);
    } else if (window->parentWidget() != parent) {
        // A window that a modal window blocks cannot be read: it moves under the asking window.
        const QRect geometry = window->geometry();
        // setParent resets the window flags and hides the widget. The Window flag is therefore
        // added again, the geometry is put back, and show() below makes the window visible again.
        window->setParent(parent, window->windowFlags() | Qt::Window);
        window->setGeometry(geometry);
    }
    window->ShowPage(HelpTopicPage(helpContext));
    window->show();
    window->raise();
    window->activateWindow();
}

void CloseHelp()
{
    // Nothing happens if the window was never opened or has already deleted itself.
    if (TheHelpWindow()) TheHelpWindow()->close();
}

TFormHelp* HelpWindow() { return TheHelpWindow(); }
