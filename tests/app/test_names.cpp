// Windows, prints, pickers and dictionary look-ups are joined by their names, written as
// strings all over the program: the whole program is registered as start-up does it, and
// every name the menu, the record links and the code hand to the registries must resolve,
// so that a mistyped name fails here and not in a user's hands.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <memory>
#include <set>

#include "app/mainmenu.h"
#include "app/startup.h"
#include "appfixture.h"
#include "dict/dmdict.h"
#include "forms/childforms.h"
#include "forms/recordlink.h"
#include "printing/printdlg.h"
#include "support/programs.h"

using namespace olvex;
using namespace olvex::test;

namespace {

class NamesTest : public AppTest {
protected:
    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
        RegisterSubsystemForms();
        RegisterSessionForms();
    }

    // The names the program's sources hand to a call, as string literals: call("ShowPrintForm").
    static std::set<QString> namesGivenTo(const QString& call)
    {
        std::set<QString> names;
        const QRegularExpression pattern(QRegularExpression::escape(call) +
                                         QStringLiteral(R"re(\(\s*QStringLiteral\("([^"]+)"\))re"));
        QDirIterator files(sourceDir() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& m : pattern.globalMatch(text))
                names.insert(m.captured(1));
        }
        return names;
    }
};

TEST_F(NamesTest, EveryMenuCommandOpensARegisteredWindow)
{
    int checked = 0;
    for (const TMenuEntry& entry : MainMenuEntries()) {
        SCOPED_TRACE(entry.action.toStdString());
        switch (entry.command) {
        case TMenuCommand::OpenChild:
            EXPECT_TRUE(IsChildFormRegistered(entry.target)) << entry.target.toStdString();
            break;
        case TMenuCommand::OpenModal:
            EXPECT_TRUE(IsModalFormRegistered(entry.target)) << entry.target.toStdString();
            break;
        case TMenuCommand::PickThenOpen:
            EXPECT_TRUE(IsModalFormRegistered(entry.picker)) << entry.picker.toStdString();
            EXPECT_TRUE(IsChildFormRegistered(entry.target)) << entry.target.toStdString();
            break;
        default:
            continue;
        }
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

TEST_F(NamesTest, EveryRecordLinkRunsARegisteredPicker)
{
    for (const TLinkKind* kind : {&LinkKinds::Person, &LinkKinds::Family, &LinkKinds::Organisation, &LinkKinds::Parish,
                                  &LinkKinds::RegistryOffice, &LinkKinds::PostOffice, &LinkKinds::EquipmentType,
                                  &LinkKinds::WorkPlace, &LinkKinds::RestingPlace})
        EXPECT_TRUE(IsModalFormRegistered(QString::fromLatin1(kind->picker))) << kind->picker;
}

TEST_F(NamesTest, EveryNameTheCodeGivesResolves)
{
    const struct {
        const char* call;
        bool (*resolves)(const QString&);
    } calls[] = {
        {"ShowPrintForm", [](const QString& name) { return PrintFormNames().contains(name); }},
        {"CreatePrintForm", [](const QString& name) { return PrintFormNames().contains(name); }},
        {"RunModalForm", [](const QString& name) { return IsModalFormRegistered(name); }},
        {"OpenChildForm", [](const QString& name) { return IsChildFormRegistered(name); }},
        {"FindChild", [](const QString& name) { return IsChildFormRegistered(name); }},
        {"DictModule().Query", [](const QString& name) { return DictModule().Query(name) != nullptr; }},
    };
    TdmfDict dictionaries(&connection());
    int names = 0;
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        for (const QString& name : namesGivenTo(QString::fromLatin1(c.call))) {
            EXPECT_TRUE(c.resolves(name)) << name.toStdString();
            ++names;
        }
    }
    EXPECT_GT(names, 20) << "the sources were read";
}

// Every print is made by its name, carries it, and takes its parameters from the command
// line (a year, a range of dates, a key, a key and a year, or a day); only the prints of a whole
// book or list take none.
TEST_F(NamesTest, EveryPrintIsMadeByItsNameAndTakesItsParameters)
{
    const QStringList whole{QStringLiteral("TprtCalaKronika"), QStringLiteral("TprtKsInwGrunty"),
                            QStringLiteral("TprtKsInwObBud"), QStringLiteral("TprtKsInwWyposazenie"),
                            QStringLiteral("TprtWydrukListyTras"), QStringLiteral("TprtKsiegaCmentarna")};
    const QStringList prints = PrintFormNames();
    EXPECT_GE(prints.size(), 34);
    for (const QString& name : prints) {
        SCOPED_TRACE(name.toStdString());
        const std::unique_ptr<TbcPrintDlg> form(CreatePrintForm(name));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->objectName(), name);
        if (!whole.contains(name)) {
            EXPECT_NE(form->ParamStyle(), TPrintParams::None) << "the command line cannot say what to print";
        }
    }
}

}  // namespace
