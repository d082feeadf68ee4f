// qorv-designer: the form designer. See command_line.h for its arguments.
#include <iostream>

#include "apps/designer/command_line.h"
#include "vcl/sysutils/exceptions.h"

// Arguments that ParseArguments refuses with a vcl::Exception end the program with status 2 and
// the usage text; otherwise RunDesigner's result is the exit status.
int main(int argc, char** argv)
{
    designer::TOptions options;
    try {
        options = designer::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const vcl::Exception& e) {
        std::cerr << "qorv-designer: " << e.Message() << "\n" << designer::Usage();
        return 2;
    }
    return designer::RunDesigner(options, std::cout, std::cerr);
}
