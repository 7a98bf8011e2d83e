#pragma once
// The help book: its pages in reading order and the page of every help context number.
// The help window, the About box and the manual's generator all read these tables.
#include <string>
#include <vector>

struct THelpPage {
    const char* File;   // file name within the help folder
    const char* Title;  // entry of the contents list
};

// Every page of the book, the start page first.
const std::vector<THelpPage>& HelpPages();
// "page.html" or "page.html#anchor" for a help context number; the start page when unknown.
std::string HelpTopicPage(int helpContext);

constexpr const char* HelpStartPage = "index.html";
constexpr const char* HelpReferencePage = "reference.html";

// The folder of the help pages: "help/" in the program folder unless set otherwise.
std::string HelpDirectory();
void SetHelpDirectory(const std::string& dir);
// A page of the help folder as a "file://" address for the desktop's opener.
std::string HelpPageUrl(const std::string& page);
