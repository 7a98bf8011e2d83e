// The SEMORA crop model program: started in its own folder, beside DIRECT.INI, without arguments.
#include <filesystem>
#include <iostream>

#include "model/Simulation.h"
#include "textio/Platform.h"

int main()
{
    // The log is written with CR LF line ends as they are, on every system.
    plat::BinaryStandardOutput();
    std::error_code ec;
    const auto dir = std::filesystem::current_path(ec);
    if (ec) {
        std::cout << "ERROR the current folder cannot be determined: " << ec.message() << "\n";
        return 1;
    }
    const int rc = RunModelProgram(plat::PathText(dir), std::cout);
    // The log is the model's standard output: when it could not be written, neither could the
    // error in it, so the failure goes to standard error too.
    if (!std::cout.flush()) {
        std::cerr << "semora: ERROR the log (standard output) cannot be written\n";
        return 1;
    }
    return rc;
}
