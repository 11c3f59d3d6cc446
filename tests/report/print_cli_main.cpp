// The print command as the program runs it, with the test register's print windows. A
// test copies this program into a folder of its own beside a configuration file.
#include "app/printcommand.h"
#include "testprints.h"

int main(int argc, char** argv)
{
    olvex::test::RegisterTestPrints();
    olvex::report::SetParishHeadingProvider(olvex::test::TestParishHeading);
    return olvex::RunPrintCommand(argc, argv);
}
