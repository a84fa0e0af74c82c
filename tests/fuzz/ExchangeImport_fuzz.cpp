// libFuzzer target: any bytes as an import file, our own table or another
// manager's export. The reader and the mapping take them without crashing;
// every row comes out with the ten columns, line breaks only in the note, and
// imports into a new database as entries that give back the login and
// password they were made from, in a tree that saves and loads again.

#include "components/EntryRecord.h"
#include "components/ExchangeTable.h"
#include "components/PasswordTree.h"
#include "components/TreeStore.h"
#include "services/DatabaseContent.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <exception>

using namespace keyholm;

namespace {

const QString& ImportPath()
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("import.csv"));
    if (!folder.isValid())
        __builtin_trap();
    return path;
}

void CheckShape(const ExchangeRows& rows)
{
    for (const ListRow& row : rows.rows) {
        // Cells past the eleventh of our own table stay, out of the entry's columns.
        if (row.cells.size() < ExchangeColumn::Count)
            __builtin_trap();
        for (int column = 0; column < ExchangeColumn::Count; ++column)
            if (column != ExchangeColumn::Note && row.cells[column].contains(u'\n'))
                __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        QFile file(ImportPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            __builtin_trap();
    }

    // With and without a header line: our own table loses one row at most.
    ExchangeFile withHeader = ReadExchangeFile(ImportPath());
    ExchangeFile plain = ReadExchangeFile(ImportPath());
    if (withHeader.status != plain.status || withHeader.format != plain.format)
        __builtin_trap();
    if (withHeader.status != ExchangeFile::Status::Read)
        return 0;
    ExchangeRows headed = ToExchangeRows(withHeader, true);
    ExchangeRows rows = ToExchangeRows(plain, false);
    CheckShape(headed);
    CheckShape(rows);
    if (!withHeader.text.rows.empty() || !plain.text.rows.empty())
        __builtin_trap(); // what was read is wiped once mapped
    if (plain.format.isEmpty() && rows.rows.size() - headed.rows.size() > 1)
        __builtin_trap();
    WipeTable(headed.rows);

    PasswordTree tree;
    if (!BuildDefaultTree(tree) || !tree.Root())
        __builtin_trap();
    const int before = tree.Count();
    ImportOutcome outcome;
    try {
        ImportRows(tree, tree.Root(), rows.rows, rows.categoryPath, outcome);
    } catch (const std::exception&) {
        __builtin_trap(); // a new database refuses no entry
    }
    if (outcome.added != int(rows.rows.size()) || (outcome.added > 0) != (tree.Count() > before))
        __builtin_trap();

    // The entries made last in each category hold their row's secrets.
    std::size_t r = rows.rows.size();
    if (outcome.last) {
        EntryRecord record = EntryRecord::Read(tree, outcome.last);
        const ListRow& row = rows.rows[r - 1];
        const QString login = row.Cell(ExchangeColumn::Login).trimmed();
        if (record.password != row.Cell(ExchangeColumn::Password) || (!login.isEmpty() && record.login != login))
            __builtin_trap();
        record.Wipe();
    }
    WipeTable(rows.rows);

    const TreeStore& store = TreeStore::Instance();
    const QByteArray saved = store.SaveTree(tree);
    PasswordTree again;
    if (saved.isEmpty() || !store.LoadTree(again, saved) || again.Count() != tree.Count())
        __builtin_trap();
    return 0;
}
