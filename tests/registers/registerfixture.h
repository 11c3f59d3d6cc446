#pragma once
// What the tests of the registers share: a fresh database per suite as the program's
// connection with the dictionaries' data module, the person and office pickers answered by
// the test with real rows (chosenPerson, chosenOffice; empty: the picker is cancelled), and a
// few row makers. A register's suite registers its windows and empties its tables.
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <initializer_list>
#include <memory>

#include "app/appfixture.h"
#include "core/dataset/dataset.h"
#include "dict/dmdict.h"
#include "forms/childforms.h"
#include "people/dmosoby.h"

namespace olvex::test {

class RegisterTest : public AppTest {
protected:
    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
        dictionaries = new TdmfDict;
        // The pickers as the person at the screen uses them: the test decides which row
        // (a real one, read as the picker hands it over) is chosen.
        RegisterModalForm(QStringLiteral("TOsobyLW"), [](QWidget*, const QVariant&) -> QVariant {
            return chosenPerson().isEmpty() ? QVariant() : QVariant(chosenPerson());
        });
        RegisterModalForm(QStringLiteral("TUrzedyScLW"), [](QWidget*, const QVariant&) -> QVariant {
            return chosenOffice().isEmpty() ? QVariant() : QVariant(chosenOffice());
        });
    }
    static void TearDownTestSuite()
    {
        UnregisterForm(QStringLiteral("TOsobyLW"));
        UnregisterForm(QStringLiteral("TUrzedyScLW"));
        delete dictionaries;
        dictionaries = nullptr;
        AppTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        AppTest::SetUp();
        chosenPerson().clear();
        chosenOffice().clear();
    }

    static QVariantMap& chosenPerson()
    {
        static QVariantMap chosen;
        return chosen;
    }
    static QVariantMap& chosenOffice()
    {
        static QVariantMap chosen;
        return chosen;
    }

    static void emptyTables(std::initializer_list<const char*> tables)
    {
        for (const char* table : tables)
            connection().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
    // Saves the row and returns the dataset's refusal ("Pole „…” musi być wypełnione.");
    // empty when the save went through.
    static QString postRefusal(Dataset& q)
    {
        try {
            q.post();
        } catch (const DatasetError& e) {
            return e.message();
        }
        return {};
    }
    static QVariant value(const QString& sql, const QVariantMap& params = {})
    {
        return connection().selectValue(sql, params);
    }
    static QVariantList row(const QString& sql, const QVariantMap& params = {})
    {
        return connection().selectRows(sql, params).value(0);
    }

    // A person; more columns as "column" → value.
    static int addPerson(const QString& surname, const QString& firstName, const QVariantMap& more = {})
    {
        const int id = NewId(QStringLiteral("g_osoby"));
        connection().execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_nazwisko, o_imie1) "
                                            "VALUES (:id, 1, :surname, :first)"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("surname"), surname},
                              {QStringLiteral("first"), firstName.isEmpty() ? QVariant() : QVariant(firstName)}});
        for (auto it = more.begin(); it != more.end(); ++it)
            connection().execute(QStringLiteral("UPDATE osoby SET %1 = :v WHERE o_id = :id").arg(it.key()),
                                 {{QStringLiteral("v"), it.value()}, {QStringLiteral("id"), id}});
        return id;
    }
    // The person as the picker hands it over: the person's row with its looked-up names.
    static QVariantMap personRecord(int id)
    {
        Dataset q(&connection());
        q.setSql(TdmfOsoby::PersonSelect(QStringLiteral("o.o_id = :id")));
        q.setParam(QStringLiteral("id"), id);
        q.open();
        QVariantMap record;
        for (int i = 0; i < q.fieldCount(); ++i)
            record.insert(q.field(i).name, q.value(i));
        return record;
    }
    // A row of a small table by its key column, named; returns the key.
    static int addRow(const QString& table, const QString& prefix, const QVariantMap& columns)
    {
        const int id = value(QStringLiteral("SELECT COALESCE(MAX(%1_id), 0) + 1 FROM %2").arg(prefix, table)).toInt();
        return insertRow(table, prefix, id, columns);
    }
    // A row keyed from the table's generator, as the program keys its own rows.
    static int addGeneratedRow(const QString& table, const QString& prefix, const QVariantMap& columns)
    {
        return insertRow(table, prefix, NewId(QStringLiteral("g_") + table), columns);
    }
    static int insertRow(const QString& table, const QString& prefix, int id, const QVariantMap& columns)
    {
        QStringList names{prefix + QStringLiteral("_id")}, params{QStringLiteral(":id")};
        QVariantMap values{{QStringLiteral("id"), id}};
        int n = 0;
        for (auto it = columns.begin(); it != columns.end(); ++it, ++n) {
            names << it.key();
            params << QStringLiteral(":v%1").arg(n);
            values.insert(QStringLiteral("v%1").arg(n), it.value());
        }
        connection().execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), params.join(u',')), values);
        return id;
    }
    static int addParish(const QString& locality, const QString& dedication, bool ours = false)
    {
        return addRow(QStringLiteral("parafie"), QStringLiteral("p"),
                      {{QStringLiteral("p_miejscowosc"), locality},
                       {QStringLiteral("p_wezwanie"), dedication},
                       {QStringLiteral("p_f_nasza"), ours ? 1 : 0},
                       {QStringLiteral("p_f_aktualny"), 1}});
    }
    static QString pdfFile(const char* name) { return QDir(database->folder()).filePath(QString::fromLatin1(name)); }

    template <typename List>
    static std::unique_ptr<List> openList()
    {
        auto list = std::make_unique<List>();
        list->show();
        (void)QTest::qWaitForWindowExposed(list.get());
        return list;
    }

    static TdmfDict* dictionaries;
    RecordingPresenter presenter;
};

inline TdmfDict* RegisterTest::dictionaries = nullptr;

}  // namespace olvex::test
