#pragma once
// What the tests of the confirmation, banns and First Communion registers share: the
// register fixture with these registers' windows by name and their tables emptied per test.
#include "registerfixture.h"
#include "registers/registerforms.h"

namespace olvex::test {

class PastoralTest : public RegisterTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterTest::SetUpTestSuite();
        RegisterRegisterForms();
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        emptyTables({"bierzmowania", "zapowiedzi", "pierwsze_komunie"});
    }
};

}  // namespace olvex::test
