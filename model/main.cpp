#include <iostream>

int main()
{
    std::cout << "SEMORA crop model: no model yet\n";
    return 1;
}
