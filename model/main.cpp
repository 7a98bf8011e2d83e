// The SEMORA crop model program: started in its own folder, beside DIRECT.INI, without arguments.
#include <filesystem>
#include <iostream>

#include "model/Simulation.h"

int main()
{
    std::error_code ec;
    const auto dir = std::filesystem::current_path(ec);
    if (ec) {
        std::cout << "ERROR the current folder cannot be determined: " << ec.message() << "\n";
        return 1;
    }
    const int rc = RunModelProgram(dir.string(), std::cout);
    std::cout.flush();
    return rc;
}
