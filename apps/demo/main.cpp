// The demo: grows into the calendar gallery as the package grows.
#include <iostream>

int main()
{
    std::cout << "Qorv Calendar demo\n";
    return 0;
}
