/*
 * TFormAbout builds the About box as an icon beside a column of labels and two help links, with an
 * OK row underneath. When a link is activated, its page name is turned into an address with
 * HelpPageUrl and handed to OnOpenLink; by default OnOpenLink opens the address on the desktop.
 * Each time the box is shown, showEvent centres it on its screen. ShowSplash builds a separate
 * instance and strips it with MakeSplash to a frameless box without the OK row. It then shows the
 * box, waits in a local event loop that holds back user input, and deletes the box.
 */
#include "ui/FormAbout.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "textio/Shell.h"
#include "ui/HelpTopics.h"
#include "ui/Icons.h"

namespace {
// pointDelta is added to the label's own point size; word wrap lets long texts break within the
// column.
QLabel* AddLabel(QVBoxLayout* layout, const char* name, const QString& text, int pointDelta = 0, bool bold = false)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    QFont f = label->font();
    if (pointDelta) f.setPointSizeF(f.pointSizeF() + pointDelta);
    f.setBold(bold);
    label->setFont(f);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

QLabel* AddLink(QVBoxLayout* layout, const char* name, const QString& caption, const std::string& page)
{
    // The href holds only the page name; the address is made from it when the link is activated,
    // and the tooltip shows that address.
    auto* label = new QLabel(QString("<a href=\"%1\">%2</a>").arg(QString::fromStdString(page), caption));
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    // External links are not opened by the label itself, so activation reaches the linkActivated
    // handler below.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setToolTip(QString::fromStdString(HelpPageUrl(page)));
    layout->addWidget(label);
    return label;
}
}  // namespace

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent), OnOpenLink([](const std::string& url) { OpenDocument(url); })
{
    setObjectName("FormAbout");
    // Title and close button only, with no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle("About SEMORA Control Vivura");
    setMinimumSize(533, 344);
    resize(533, 344);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(24, 24, 24, 16);
    body->setSpacing(24);
    auto* icon = new QLabel;
    icon->setObjectName("ProgramIcon");
    icon->setPixmap(ProgramIcon().pixmap(96, 96));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    body->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    AddLabel(texts, "ProductName", "SEMORA Control Vivura", 6, true);
    AddLabel(texts, "Version", "Release 2.0.2 (May 2012)");
    AddLabel(texts, "Comments", "SEMORA: Simulation of Environment-limited crop MOdel Responses to Agro-climate", 0,
             true);
    texts->addSpacing(8);
    AddLabel(texts, "Copyright",
             "Copyright \u00a9 2012 The SEMORA crop modelling group. "
             "Free for research and teaching; provided without warranty.");
    AddLabel(texts, "Maker", "Made by the SEMORA crop modelling group.");
    texts->addSpacing(8);
    for (QLabel* link : {AddLink(texts, "lblWebSite", "SEMORA Control Vivura help", HelpStartPage),
                         AddLink(texts, "lblWiki", "Reference: all help topics", HelpReferencePage)}) {
        connect(link, &QLabel::linkActivated, this, [this](const QString& page) {
            try {
                // The check matters because calling an empty std::function throws, and a test may
                // clear the opener.
                if (OnOpenLink) OnOpenLink(HelpPageUrl(page.toStdString()));
            } catch (const std::exception&) {
                // The opener reports its own failures; the box stays open.
            }
        });
    }
    texts->addStretch();
    // Stretch factor 1 gives the text column all spare width; the icon keeps its size.
    body->addLayout(texts, 1);
    outer->addLayout(body, 1);

    // Kept as a member so that MakeSplash can hide the OK row.
    m_bottomPanel = new QFrame;
    m_bottomPanel->setObjectName("BottomPanel");
    auto* bottom = new QHBoxLayout(m_bottomPanel);
    bottom->setContentsMargins(12, 8, 12, 12);
    bottom->addStretch();
    auto* ok = new QPushButton("OK");
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(ok);
    outer->addWidget(m_bottomPanel);
}

void TFormAbout::showEvent(QShowEvent* e)
{
    // Centred on the screen, whatever window owns the box.
    if (QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        // frameGeometry includes the window frame, so the frame as a whole is centred, not just
        // the client area.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(e);
}

void TFormAbout::MakeSplash()
{
    setWindowTitle(QString());
    // Changing window flags hides a widget, so this must run before show, as ShowSplash does.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    m_bottomPanel->hide();
    // A frameless window has no edge of its own; this draws a one-pixel border around the dialog.
    setStyleSheet("#FormAbout { border: 1px solid palette(mid); }");
}

void TFormAbout::ShowSplash(int ms)
{
    // Starts as null so that the delete below does nothing if the construction throws.
    TFormAbout* splash = nullptr;
    try {
        splash = new TFormAbout;
        splash->MakeSplash();
        splash->show();
        // repaint paints at once and processEvents lets the window system put the box on screen
        // before the wait.
        splash->repaint();
        QApplication::processEvents();
        QEventLoop wait;
        QTimer::singleShot(ms, &wait, &QEventLoop::quit);
        // Keys and clicks made during the wait are not delivered while the loop runs; the timer,
        // owned by the loop, ends it after ms milliseconds.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    } catch (const std::exception&) {
        // The start goes on without the splash.
    }
    // The splash has no parent, so it is deleted here once the wait is over.
    delete splash;
}
