// Feeds arbitrary file contents to the four input file readers, then validates and writes
// out whatever reruns they built.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "core/SmSession.h"
#include "fuzz/support/FuzzFile.h"
#include "modelio/RerunFile.h"
#include "modelio/RunOptionsFile.h"
#include "modelio/SiteFile.h"
#include "modelio/TimerFile.h"
#include "reruns/VariableTable.h"
#include "textio/Dialogs.h"

namespace {
// Every confirmation is refused and every message is dropped, so no reader can wait on a user
// while a fuzz input runs.
class TQuietDialogs : public IDxDialogs {
public:
    bool ConfirmYesNo(const std::string&) override { return false; }
    bool ConfirmOkCancel(const std::string&) override { return false; }
    TDxAnswer ConfirmYesNoCancel(const std::string&) override { return TDxAnswer::Cancel; }
    void ShowInfo(const std::string&) override {}
    void ShowError(const std::string&) override {}
};

// Built once per process. The dialogs are installed and a small variable table is loaded before
// the session exists, so the readers and ValidateReruns find the variables they look up.
TSmSession& Session()
{
    static TQuietDialogs dialogs;
    static std::unique_ptr<TSmSession> session = [] {
        InstallDialogs(&dialogs);
        VariableTable.LoadFromText("h\nIDEM,1,365,I,TD,x\nPRDEL,1,365,R,TD,x\nAMAXTB,0,100,SD,CF,x\nNBASE,0,200,R,SD,x\n");
        static const TFuzzFiles folder;
        return std::make_unique<TSmSession>(folder.Path(""));
    }();
    return *session;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TSmSession& s = Session();
    const std::string name = WriteFuzzFile(data, size);
    // Reset first, so nothing read from the previous input carries into this one.
    s.Reset();
    // The same file goes to all four readers, and each one builds on the same session.
    ReadTimerFile(s, name);
    ReadSiteFile(s, name);
    ReadRunOptionsFile(s, name);
    ReadRerunFile(s.Rerun, name);
    (void)TimerFileBody(s);
    (void)SiteFileBody(s);
    (void)RunOptionsFileBody(s);
    // ValidateReruns may throw a std::exception; when it does, RerunFileBody is skipped for this
    // input.
    try {
        int count = 0;
        ValidateReruns(s.Rerun, count);
        (void)RerunFileBody(s.Rerun, s.FileManager);
    } catch (const std::exception&) {
        // Refused reruns are an expected outcome.
    }
    return 0;
}
