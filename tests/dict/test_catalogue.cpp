// The catalogue against the database it describes, the starter set of a new database, and
// every dictionary window opened from the main menu: shown with its captions, an entry
// added and saved.
#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <set>

#include "app/mainmenu.h"
#include "core/records/records.h"
#include "dict/equipment.h"
#include "dictfixture.h"
#include "forms/dblineedit.h"

using namespace olvex;
using namespace olvex::test;

namespace {

// Treats DictCatalogue as the one description of the dictionaries and holds it against Firebird's
// system tables and the windows opened from the main menu, so a new catalogue entry is checked
// without new test code. The starter rows are compared with fixed lists instead, on a separate
// database, because the menu test adds an entry to each dictionary it opens. Where a step opens a
// modal dialog, the script that answers it is queued before the action is triggered. The menu test
// ends by checking that no script was left over and no dialog came unannounced.
class CatalogueTest : public DictTest {};
// A database of its own that no other test adds to, whatever order the tests run in.
class NewDatabaseTest : public DictTest {};

// Firebird's numbers of the column types the catalogue uses.
int firebirdType(FieldType type)
{
    switch (type) {
    case FieldType::String:
        return 37;  // VARCHAR
    case FieldType::SmallInt:
        return 7;
    case FieldType::Integer:
        return 8;
    case FieldType::Float:
        return 27;  // DOUBLE PRECISION
    case FieldType::Memo:
        return 261;  // BLOB
    default:
        // No column has this type number, so a catalogue type without a case above fails the
        // comparison instead of passing unnoticed.
        return -1;
    }
}

TEST_F(CatalogueTest, EveryDictionaryTableIsAsTheCatalogueDescribesIt)
{
    std::set<QString> tables;
    for (const TDictEntry& entry : DictCatalogue()) {
        SCOPED_TRACE(entry.window.toStdString());
        // insert reports false in second when the table is already in the set, which catches two
        // catalogue entries sharing a table.
        EXPECT_TRUE(tables.insert(entry.table).second) << "one row per table";
        // System tables pad names with spaces, hence TRIM. The type and length belong to the
        // domain behind the column, hence the join, and the null flag is NULL for a column that
        // allows nulls, hence COALESCE.
        const auto rows = connection().selectRows(
            QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH,"
                           " COALESCE(rf.RDB$NULL_FLAG, 0)"
                           " FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                           " WHERE rf.RDB$RELATION_NAME = :t"),
            {{QStringLiteral("t"), entry.table.toUpper()}});
        std::map<QString, QVariantList> columns;
        for (const QVariantList& row : rows)
            columns[row.value(0).toString()] = row;
        const auto stored = entry.storedColumns();
        // Equal counts catch a database column that the catalogue lacks; the loop below catches
        // the opposite case.
        EXPECT_EQ(columns.size(), stored.size());
        for (const TDictColumn& column : stored) {
            // Firebird stores unquoted names in upper case, so the catalogue's names are raised
            // before the lookup.
            const QString name = entry.column(column.name).toUpper();
            SCOPED_TRACE(name.toStdString());
            // This has to stop the test, because the [] lookup below would quietly add an empty
            // row for a missing column.
            ASSERT_EQ(columns.count(name), 1u);
            const QVariantList& row = columns[name];
            EXPECT_EQ(row.value(1).toInt(), firebirdType(column.type));
            if (column.type == FieldType::String) {
                EXPECT_EQ(row.value(2).toInt(), column.size);
            }
            EXPECT_EQ(row.value(3).toInt() != 0, column.required);
        }
        // The generator stands past every key the database holds.
        const QVariant highest = value(QStringLiteral("SELECT MAX(%1) FROM %2").arg(entry.keyField(), entry.table));
        // A step of 0 reads the generator without moving it, and RDB$DATABASE has exactly one row.
        // For an empty table the highest key is NULL, which toInt turns into 0.
        const int generator = value(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(entry.generator())).toInt();
        EXPECT_GE(generator, highest.toInt());
    }
}

TEST_F(NewDatabaseTest, ANewDatabaseHasTheStarterSet)
{
    // The first active entry by order number is what new records get.
    const struct {
        const char* table;
        const char* prefix;
        const char* nameColumn;
        const char16_t* first;
    } defaults[] = {
        {"panstwa", "pnstw", "nazwa", u"Polska"},
        {"obywatelstwa", "obw", "nazwa", u"polskie"},
        {"wyznania", "wyz", "nazwa", u"rzymskokatolickie"},
        {"miejsca_chrztu", "mch", "okreslenie", u"kościół parafialny"},
        {"rodzaje_numeracji_lo", "rnl", "nazwa", u"wszystkie"},
        {"statusy_rodzin", "str", "nazwa", u"pełna"},
        {"stopy_zyciowe_rodzin", "szr", "nazwa", u"dobra"},
    };
    for (const auto& d : defaults) {
        const QString prefix = QString::fromLatin1(d.prefix);
        // The field names are built from the prefix: pnstw gives pnstw_id, pnstw_lp and
        // pnstw_f_aktualny.
        const int id = DefaultEntryId(prefix + QStringLiteral("_id"), prefix + QStringLiteral("_lp"),
                                      prefix + QStringLiteral("_f_aktualny"), QString::fromLatin1(d.table));
        // The first arg call fills %1 to %3 together, and the second puts the id into the
        // remaining %4.
        EXPECT_EQ(value(QStringLiteral("SELECT %1_%2 FROM %3 WHERE %1_id = %4")
                            .arg(prefix, QString::fromLatin1(d.nameColumn), QString::fromLatin1(d.table))
                            .arg(id))
                      .toString(),
                  QString::fromUtf16(d.first))
            << d.table;
    }
    EXPECT_EQ(count(QStringLiteral("wojewodztwa")), 16);
    // The keys themselves are compared, not just the number of rows, so renumbering these two
    // entries fails the test.
    EXPECT_EQ(connection().selectRows(QStringLiteral("SELECT rktch_id FROM rodzaje_katechez ORDER BY rktch_id")),
              (QList<QVariantList>{{100}, {101}}));
    EXPECT_EQ(connection().selectRows(
                  QStringLiteral("SELECT own_ocena_licz FROM oceny_wyn_nauczania ORDER BY own_lp")),
              (QList<QVariantList>{{1.0}, {2.0}, {3.0}, {4.0}, {5.0}, {6.0}}));
    // Lists of the parish's own places and people start empty.
    for (const char* table : {"kaplani_parafii", "koscioly_parafii", "miejscowosci_parafii", "parafie", "usc"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
}

TEST_F(CatalogueTest, TheReportingYearsGoOnFromTheLastOne)
{
    Dataset* years = module->qryLataSpr;
    years->open();
    const int now = QDate::currentDate().year();
    // The first round finds no stored year and expects the current one. It must be posted, because
    // the second round counts on from it: 2026 is followed by 2027.
    for (int expected : {now, now + 1}) {
        years->append();
        EXPECT_EQ(years->intValue(QStringLiteral("ROK_ID")), expected);
        EXPECT_EQ(years->text(QStringLiteral("CLC_F_ZAMKNIETY")), QStringLiteral("-"));
        years->post();
    }
    years->close();
}

// Gives a new entry a value in each column a user must fill.
void fillRequired(const TDictEntry& entry, Dataset* ds, const QString& text)
{
    for (const TDictColumn& column : entry.storedColumns()) {
        const QString field = entry.column(column.name);
        const bool isName = column.name == entry.name.name;
        // Columns that already hold a value, such as those filled when the entry starts, are left
        // alone. The name is filled even where the catalogue doesn't require it.
        if (!(column.required || isName) || !ds->isNull(field))
            continue;
        switch (column.type) {
        case FieldType::String:
            // The text is cut to the column's size, since a longer one would not fit.
            ds->setValue(field, text.left(column.size));
            break;
        case FieldType::Float:
            ds->setValue(field, 4.5);
            break;
        default:
            // A required column of another type is reported here by name, which is clearer than a
            // later failure on saving.
            ADD_FAILURE() << "no value for " << field.toStdString();
        }
    }
}

QString menuActionOf(const QString& window)
{
    // The first entry whose target matches, ignoring case, gives the action; with no match the
    // result is an empty string.
    for (const TMenuEntry& item : MainMenuEntries())
        if (item.target.compare(window, Qt::CaseInsensitive) == 0)
            return item.action;
    return {};
}

TEST_F(CatalogueTest, EveryDictionaryOpensFromTheMenuAndTakesANewEntry)
{
    // The user is added in upper case and logs in below in lower case.
    addUser(QStringLiteral("KANCELARIA"), QStringLiteral("Ewa"), QStringLiteral("Lis"), QStringLiteral("x"));
    auto main = loggedInMain(QStringLiteral("kancelaria"), QStringLiteral("x"));
    // Brings the actions up to date for the logged-in user before their enabled state is checked.
    main->UpdateActions();
    for (const TDictEntry& entry : DictCatalogue()) {
        if (entry.menuItem.isEmpty())
            continue;  // opened from another dictionary below
        SCOPED_TRACE(entry.window.toStdString());
        QAction* item = main->action(menuActionOf(entry.window));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), entry.menuItem);
        // Such a dictionary has a menu item but no window registered here, so the item's caption
        // is checked and the item is not triggered.
        if (entry.kind == TDictWindowKind::Elsewhere) {
            EXPECT_FALSE(IsFormRegistered(entry.window)) << "the window of another subsystem";
            continue;
        }
        // Triggering a disabled action does nothing, so without this check the failure would show
        // up later as a missing window.
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QMdiSubWindow* sub = FindChild(entry.window, main.get());
        ASSERT_NE(sub, nullptr);
        auto* list = qobject_cast<TbcDictList*>(sub->widget());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->objectName(), entry.window);
        EXPECT_EQ(list->windowTitle(), entry.caption);
        ASSERT_NE(main->mergedMenu(), nullptr);
        EXPECT_EQ(main->mergedMenu()->title(), entry.windowMenuCaption());
        Dataset* ds = list->DataSet();
        // Compared before anything is added, so a filter hiding some entries would show as a lower
        // row count.
        EXPECT_EQ(ds->rowCount(), count(entry.table)) << "the window lists every entry";

        const QString text = QStringLiteral("Próba ") + entry.window;
        if (entry.kind == TDictWindowKind::Rooms || entry.kind == TDictWindowKind::Parishes) {
            // The item dialog: the text typed into each field a user must fill.
            modal.then([&](QDialog& dialog) {
                ModalScript::show(dialog);
                for (const TDictColumn& column : entry.storedColumns()) {
                    if (!column.required || column.type != FieldType::String)
                        continue;
                    const QString field = entry.column(column.name);
                    DbLineEdit* edit = nullptr;
                    for (DbLineEdit* candidate : dialog.findChildren<DbLineEdit*>())
                        if (candidate->dataField().compare(field, Qt::CaseInsensitive) == 0)
                            edit = candidate;
                    // The lambda returns a value, so the ASSERT macros, which return nothing,
                    // can't be used in it; the check is followed by an if instead.
                    EXPECT_NE(edit, nullptr) << field.toStdString();
                    if (edit)
                        typeText(edit, text.left(column.size));
                }
                dialog.findChild<QPushButton*>(QStringLiteral("btnZapisz"))->click();
                return dialog.result();
            });
            list->actDodaj->trigger();
        } else {
            // The other kinds add the entry in the list window itself, so the dataset must be in
            // Insert before the values go in.
            list->actDodaj->trigger();
            ASSERT_EQ(ds->state(), DatasetState::Insert);
            fillRequired(entry, ds, text);
            list->DataSetPost1->trigger();
        }
        EXPECT_EQ(ds->state(), DatasetState::Browse);
        // After saving, the dataset still stands on the new entry, so its key can be read here and
        // used for the child records below.
        const int key = ds->intValue(entry.keyField());
        // Counts the row by its key and its flag together, which shows both that it reached the
        // database and that a new entry is active.
        EXPECT_EQ(count(entry.table, QStringLiteral("%1 = %2 AND %3 = 1").arg(entry.keyField()).arg(key).arg(entry.flagField())), 1);
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());

        if (entry.kind == TDictWindowKind::Localities) {
            modal.then([&](QDialog& dialog) {
                auto& streets = dynamic_cast<TbcDictDialog&>(dialog);
                ModalScript::show(dialog);
                streets.List()->actDodaj->trigger();
                // The script sets just the street's name; the link to the locality has to come
                // from the window, and the count on ump_mprf_id afterwards proves it.
                streets.DataSet()->setValue(QStringLiteral("UMP_NAZWA"), QStringLiteral("Długa"));
                streets.List()->DataSetPost1->trigger();
                dialog.findChild<QPushButton*>(QStringLiteral("btnZamknij"))->click();
                return dialog.result();
            });
            list->findChild<QAction*>(QStringLiteral("actUlice"))->trigger();
            EXPECT_EQ(count(QStringLiteral("ulice_miejscow_paraf"), QStringLiteral("ump_mprf_id = %1").arg(key)), 1);
        }
        if (entry.kind == TDictWindowKind::Groups) {
            modal.then([&](QDialog& dialog) {
                auto& types = dynamic_cast<TTpWps&>(*dynamic_cast<TbcDictDialog&>(dialog).List());
                ModalScript::show(dialog);
                EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Typy wyposażenia grupy ") + text.left(24));
                types.actDodaj->trigger();
                // Adding a type must move the focus to the name field, so that the user can type
                // at once.
                EXPECT_EQ(QApplication::focusWidget(), types.edtNazwa);
                typeText(types.edtNazwa, QStringLiteral("łóżko szpitalne"));
                types.btnDomyslnyKod->click();
                // The default code swaps the space for a dot and raises plain Latin letters, while
                // the Polish ones stay as typed: łóżko szpitalne gives łóżKO.SZPITALNE.
                EXPECT_EQ(types.edtKod->text(), QStringLiteral("łóżKO.SZPITALNE"));
                // The script saves nothing explicitly before closing, yet the query below expects
                // the new type in the table.
                dialog.findChild<QPushButton*>(QStringLiteral("btnZamknij"))->click();
                return dialog.result();
            });
            list->findChild<QAction*>(QStringLiteral("actTypyWps"))->trigger();
            EXPECT_EQ(value(QStringLiteral("SELECT tpw_kod FROM typy_wyposazenia WHERE tpw_gtw_id = %1").arg(key))
                          .toString(),
                      QStringLiteral("łóżKO.SZPITALNE"));
        }
        sub->close();
        // Qt may delete a closed window later, from the event loop, so the check is retried until
        // the window is gone and the next dictionary starts clean.
        QTRY_VERIFY(FindChild(entry.window, main.get()) == nullptr);
    }
    // A script still pending means that an expected dialog never opened; an unexpected one means
    // that a dialog came up with no script to answer it.
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(modal.unexpected(), 0);
}

}  // namespace
