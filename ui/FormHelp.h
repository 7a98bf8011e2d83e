#pragma once
// The help window: the help book's pages with back, forward, home and a contents list.
// There is one help window; asking for a topic opens it or brings it to the front.
#include <QMainWindow>

class QListWidget;
class QTextBrowser;
class QUrl;

class TFormHelp : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormHelp(QWidget* parent = nullptr);
    // Shows a page of the help folder, "page.html" or "page.html#anchor".
    void ShowPage(const std::string& page);
    QTextBrowser* Browser() const { return m_browser; }

private:
    void SourceChanged(const QUrl& url);

    QTextBrowser* m_browser = nullptr;
    QListWidget* m_contents = nullptr;
};

// Opens the help window at the topic of the number (unknown numbers: the start page).
// The window stays usable while parent, a modal window, is shown.
void ShowHelpTopic(int helpContext, QWidget* parent = nullptr);
void CloseHelp();
// The open help window, or nullptr.
TFormHelp* HelpWindow();
