// qorv-designer: the form designer. See command_line.h for its arguments.
// Given no --package, it loads the package modules installed beside it
// (QORV_INSTALLED_MODULE_DIR, relative to the program's own folder), so an
// installed designer shows the installed package's components.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "apps/designer/command_line.h"
#include "vcl/sysutils/exceptions.h"

namespace {

std::vector<std::string> InstalledModules()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = program.parent_path() / QORV_INSTALLED_MODULE_DIR;
    std::vector<std::string> modules;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".so")
            modules.push_back(entry.path().string());
    std::sort(modules.begin(), modules.end());   // a load order that does not change between runs
    return modules;
}

}   // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end() ||
        std::find(arguments.begin(), arguments.end(), "-h") != arguments.end()) {
        std::cout << designer::Usage() << "Without --package it loads the modules in " << QORV_INSTALLED_MODULE_DIR
                  << " beside the program.\n";
        return 0;
    }
    designer::TOptions options;
    try {
        options = designer::ParseArguments(arguments);
    } catch (const vcl::Exception& e) {
        std::cerr << "qorv-designer: " << e.Message() << "\n" << designer::Usage();
        return 2;
    }
    if (options.Packages.empty())
        options.Packages = InstalledModules();
    return designer::RunDesigner(options, std::cout, std::cerr);
}
