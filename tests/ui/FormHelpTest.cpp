// The About box, the help window and the help book's pages.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

#include "ui/FormAbout.h"
#include "ui/FormHelp.h"
#include "ui/HelpTopics.h"

namespace {
// Reads a help page from the build-time help directory as UTF-8. A file that cannot be opened
// gives an empty string, and the callers treat that as a failed check.
QString PageText(const QString& file)
{
    QFile f(QString(SEMORA_HELP_DIR) + "/" + file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Returns the browser's source as a file name plus "#fragment" when there is one, for example
// "session.html#open". Dropping the directory keeps the comparisons independent of where the book
// lies.
QString Shown(const QTextBrowser* b)
{
    return b->source().fileName() + (b->source().hasFragment() ? "#" + b->source().fragment() : QString());
}

// These are the help context numbers checked against the topic table. Each one must map to a page
// other than the start page, and no two may map to the same topic.
const int AllContexts[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009,
                           2001, 2002, 3001, 3002, 211,  221,  231,  241};
}  // namespace

class FormHelpTest : public QObject {
    Q_OBJECT
private slots:
    // Points the help system at the built book before any test runs. missingBookSaysWhereItLooked
    // changes this and sets it back.
    void initTestCase() { SetHelpDirectory(SEMORA_HELP_DIR); }
    // Closes the help window after each test and delivers the deferred deletes. Without this, the
    // next test's HelpWindow() could still return the previous test's window.
    void cleanup()
    {
        CloseHelp();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void everyTopicHasItsOwnPageAndAnchor()
    {
        // A set drops duplicates, so two contexts sharing one topic show up as a size below the
        // array's length at the end.
        QSet<QString> topics;
        for (int context : AllContexts) {
            const QString topic = QString::fromStdString(HelpTopicPage(context));
            QVERIFY2(topic != HelpStartPage, qPrintable(QString::number(context)));
            topics.insert(topic);
            // A topic without '#' gives an empty anchor, so for it only the file's presence is
            // checked.
            const QString file = topic.section('#', 0, 0);
            const QString anchor = topic.section('#', 1);
            const QString html = PageText(file);
            QVERIFY2(!html.isEmpty(), qPrintable(file));
            // The anchor is looked up as the literal text id="anchor" in the raw HTML.
            if (!anchor.isEmpty()) QVERIFY2(html.contains("id=\"" + anchor + "\""), qPrintable(topic));
        }
        QCOMPARE(topics.size(), int(std::size(AllContexts)));
        // An unknown number, here 9999, must fall back to the start page.
        QCOMPARE(QString::fromStdString(HelpTopicPage(9999)), QString(HelpStartPage));
    }

    void everyLinkOfTheBookLeadsSomewhere()
    {
        const QDir dir(SEMORA_HELP_DIR);
        // Matches only links without a scheme, because ':' is excluded from the path. Group 1 is
        // the path up to any '#', and group 3 is the anchor.
        const QRegularExpression href("href=\"([^\"#:]*)(#([^\"]*))?\"");
        QStringList pages;
        for (const THelpPage& p : HelpPages())
            pages << p.File;
        // The number of .html files on disk must equal the number of pages HelpPages() lists.
        QCOMPARE(QStringList(dir.entryList({"*.html"}, QDir::Files, QDir::Name)).size(), pages.size());
        for (const QString& page : pages) {
            const QString html = PageText(page);
            QVERIFY2(html.contains("<title>"), qPrintable(page));
            for (auto m = href.globalMatch(html); m.hasNext();) {
                const auto link = m.next();
                // An empty path, as in href="#x", is a link within the same page.
                const QString target = link.captured(1).isEmpty() ? page : link.captured(1);
                if (target.endsWith(".css")) continue;
                QVERIFY2(pages.contains(target), qPrintable(page + " -> " + target));
                if (!link.captured(3).isEmpty())
                    QVERIFY2(PageText(target).contains("id=\"" + link.captured(3) + "\""),
                             qPrintable(page + " -> " + link.captured(0)));
            }
        }
    }

    void showsTheTopicOfTheNumberInOneWindow()
    {
        ShowHelpTopic(1001);
        TFormHelp* w = HelpWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(Shown(w->Browser()), QString("session.html#open"));
        auto* contents = w->findChild<QListWidget*>("HelpContents");
        // The contents list selects the item whose UserRole data is the page's file name, without
        // the anchor.
        QCOMPARE(contents->currentItem()->data(Qt::UserRole).toString(), QString("session.html"));

        ShowHelpTopic(221);
        // A second topic reuses the open window instead of opening another one.
        QCOMPARE(HelpWindow(), w);
        QCOMPARE(Shown(w->Browser()), QString("graph.html#waterlimited"));
        auto* back = w->findChild<QAction*>("HelpBack");
        QVERIFY(back->isEnabled());
        // Back returns to the previous topic with its anchor; Home then shows the start page.
        back->trigger();
        QCOMPARE(Shown(w->Browser()), QString("session.html#open"));
        w->findChild<QAction*>("HelpHome")->trigger();
        QCOMPARE(Shown(w->Browser()), QString(HelpStartPage));

        // An unknown number shows the start page in the window that is already open.
        ShowHelpTopic(12345);
        QCOMPARE(Shown(w->Browser()), QString(HelpStartPage));
        CloseHelp();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!HelpWindow());
    }

    void followsTheWindowThatAsks()
    {
        QWidget modal;
        ShowHelpTopic(2001);
        QPointer<TFormHelp> w = HelpWindow();
        // Asking from another window reparents the help window to it, while it stays a separate,
        // visible top-level window.
        ShowHelpTopic(211, &modal);
        QCOMPARE(HelpWindow(), w.data());
        QCOMPARE(w->parentWidget(), &modal);
        QVERIFY(w->isWindow());
        QVERIFY(w->isVisible());
    }

    void missingBookSaysWhereItLooked()
    {
        SetHelpDirectory("/nonexistent/help");
        ShowHelpTopic(1005);
        // The directory is restored before the check, so a failing QVERIFY, which returns early,
        // cannot leave later tests pointing at the missing path.
        SetHelpDirectory(SEMORA_HELP_DIR);
        QVERIFY(HelpWindow()->Browser()->toPlainText().contains("/nonexistent/help/"));
    }

    void aboutBoxShowsTheReleaseAndOpensTheHelpBook()
    {
        TFormAbout about;
        QCOMPARE(about.windowTitle(), QString("About SEMORA Control Vivura"));
        QCOMPARE(about.minimumSize(), QSize(533, 344));
        QStringList texts;
        for (auto* l : about.findChildren<QLabel*>())
            texts << l->text();
        QVERIFY(texts.contains("SEMORA Control Vivura"));
        QVERIFY(texts.contains("Release 2.0.2 (May 2012)"));

        std::vector<std::string> opened;
        // Records each activated link instead of opening it.
        about.OnOpenLink = [&](const std::string& url) { opened.push_back(url); };
        for (const char* name : {"lblWebSite", "lblWiki"}) {
            auto* link = about.findChild<QLabel*>(name);
            QVERIFY(link);
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            // Takes the href as the text between the first pair of double quotes in the label's
            // rich text.
            const QString href = link->text().section('"', 1, 1);
            emit link->linkActivated(href);
        }
        QCOMPARE(opened.size(), size_t(2));
        // The first link must be a file URL of the start page, built from the help directory's
        // absolute path.
        QCOMPARE(opened[0], "file://" + QDir(SEMORA_HELP_DIR).absolutePath().toStdString() + "/" + HelpStartPage);
        QVERIFY(QString::fromStdString(opened[1]).endsWith(HelpReferencePage));

        about.show();
        about.findChild<QPushButton*>("OKButton")->click();
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void manualHoldsEveryPageOfTheBook()
    {
        QFile pdf(SEMORA_MANUAL_PDF);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        int pages = 0;
        // Counts page objects: "/Type /Page" followed by anything but 's', so the "/Pages" tree
        // nodes are skipped. Latin-1 keeps each byte as one character.
        for (auto m = QRegularExpression("/Type\\s*/Page[^s]").globalMatch(QString::fromLatin1(bytes)); m.hasNext();
             m.next())
            ++pages;
        // The manual must have more pages than the help book has.
        QVERIFY2(pages > int(HelpPages().size()), qPrintable(QString::number(pages)));
    }

    void splashLeavesNoWindowBehind()
    {
        TFormAbout::ShowSplash(30);
        // Once deferred deletes are delivered, no About form may remain among the top-level
        // widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TFormAbout*>(w));
    }
};

QTEST_MAIN(FormHelpTest)
#include "FormHelpTest.moc"
