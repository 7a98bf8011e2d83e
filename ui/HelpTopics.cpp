/*
 * Holds the help book's data: the page list in reading order, the map from help context numbers to
 * pages and anchors, and the help folder. The folder is empty until SetHelpDirectory sets it, and
 * HelpDirectory falls back to "help/" in the program folder. HelpPageUrl joins the folder and a
 * page into an absolute, normalised "file:" address.
 */
#include "ui/HelpTopics.h"

#include <filesystem>
#include <map>

#include "core/SmFileManager.h"
#include "textio/Paths.h"
#include "textio/Platform.h"

namespace {
std::string& HelpDir()
{
    // A function-local static, created on first call and shared by HelpDirectory and
    // SetHelpDirectory.
    static std::string dir;
    return dir;
}
}  // namespace

const std::vector<THelpPage>& HelpPages()
{
    static const std::vector<THelpPage> pages = {
        {"index.html", "Welcome"},
        {"getting-started.html", "A first session"},
        {"main-window.html", "The main window"},
        {"fields.html", "Entering numbers"},
        {"tab-general.html", "General tab"},
        {"tab-crop.html", "Crop tab"},
        {"tab-weather.html", "Weather tab and rainfall options"},
        {"tab-timer.html", "Timer tab"},
        {"tab-soil.html", "Soil tab"},
        {"tab-nutrients.html", "Nutrients tab"},
        {"tab-reruns.html", "Reruns tab"},
        {"session.html", "Opening, saving and resetting sessions"},
        {"run.html", "Running the model"},
        {"text-window.html", "Viewing and editing files"},
        {"results-detailed.html", "Detailed results"},
        {"graph.html", "Table and graph view"},
        {"results-summary.html", "Summary results"},
        {"output-files.html", "The output files"},
        {"workspace.html", "The workspace and its files"},
        {"batch.html", "The command line: semora-batch"},
        {"observed.html", "Observed data, goodness of fit and calibration"},
        {"help.html", "Help, manual and About"},
        {"reference.html", "Reference: all topics"},
    };
    return pages;
}

std::string HelpTopicPage(int helpContext)
{
    // The numbers of the menu items and of the result windows' graph button.
    static const std::map<int, std::string> topics = {
        {1001, "session.html#open"},
        {1002, "session.html#save"},
        {1003, "session.html#saveas"},
        {1004, "session.html#reset"},
        {1005, "run.html"},
        {1006, "run.html#log"},
        {1007, "text-window.html#view"},
        {1008, "text-window.html#edit"},
        {1009, "session.html#exit"},
        {2001, "results-detailed.html"},
        {2002, "results-summary.html"},
        {3001, "help.html#manual"},
        {3002, "help.html#about"},
        {211, "graph.html#potential"},
        {221, "graph.html#waterlimited"},
        {231, "graph.html#waterbalance"},
        {241, "results-detailed.html#nutrients"},
        {251, "results-summary.html#potential"},
        {261, "results-summary.html#waterlimited"},
        {271, "results-summary.html#statistics"},
    };
    const auto it = topics.find(helpContext);
    // An unknown number, such as 9999, gives HelpStartPage.
    return it == topics.end() ? HelpStartPage : it->second;
}

std::string HelpDirectory()
{
    // An empty folder means none was set.
    if (HelpDir().empty()) return TSmFileManager::ProgramDirectory() + "help/";
    return HelpDir();
}

// The trailing separator lets HelpDirectory() + page join with no separator of its own.
void SetHelpDirectory(const std::string& dir) { HelpDir() = dx::WithTrailingSeparator(dir); }

std::string HelpPageUrl(const std::string& page)
{
    const std::string path =
        plat::PathText(std::filesystem::absolute(plat::PathOf(HelpDirectory() + page)).lexically_normal());
    // A drive path ("C:/...") needs the empty host's slash too: "file:///C:/...".
    return (path.starts_with('/') ? "file://" : "file:///") + path;
}
