#include "app/startup.h"

int main(int argc, char** argv)
{
    return olvex::RunOlvex(argc, argv);
}
