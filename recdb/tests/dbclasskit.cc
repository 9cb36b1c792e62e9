// The class-layer test kit.
#include "recdb/tests/dbclasskit.h"

#include <ostream>

#include "classlib/services/errchain.h"
#include "recdb/tests/dbopenkit.h"
#include "tools/checker.h"

namespace classtest {

// The walk starts at GetLastErrors and follows get_prev_error, and inserting at the front reverses
// it: errors met as C, B, A come back as A, B, C. A null message becomes an empty string, since
// std::string can't be built from null.
std::vector<ChainEntry> Chain()
{
    std::vector<ChainEntry> entries;
    for (ERRORS* e = ERRORS::GetLastErrors(); e; e = e->get_prev_error())
        entries.insert(entries.begin(), {e->m_code, e->m_module, e->m_level, e->get_mess() ? e->get_mess() : ""});
    return entries;
}

std::vector<uint16_t> ChainCodes()
{
    std::vector<uint16_t> codes;
    for (const ChainEntry& entry : Chain())
        codes.push_back(entry.code);
    return codes;
}

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it
// must stay in the namespace of ChainEntry.
void PrintTo(const ChainEntry& entry, std::ostream* out)
{
    *out << "{" << entry.code << ", " << entry.module << ", " << entry.level << ", \"" << entry.text << "\"}";
}

::testing::AssertionResult Sound(const std::string& stem)
{
    // The problems reach the test output only when the check returns false, one per line.
    std::vector<std::string> problems;
    if (ClCheckDatabase(stem + ".DBS", &problems))
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    for (const std::string& problem : problems)
        failure << problem << "\n";
    return failure;
}

void ClassBase::SetUp() { CleareError(); }

void ClassBase::TearDown()
{
    CleareError();
    // A non-null _db_current fails the test that left it so, not a later one.
    EXPECT_EQ(_db_current, nullptr) << "a database was left open";
}

bool ClassBase::Make(Kind kind)
{
    const std::string error = dbtest::MakeBase("classes", m_folder.Path(), kind);
    EXPECT_EQ(error, "");
    return error.empty();
}

// The caller owns the returned object and must delete it.
DB_DATA_BASE* ClassBase::Open(DB_OPEN_FLAG flag) const { return new DB_DATA_BASE(Stem().c_str(), flag, 0); }

// Call Make first, because the files are read from m_folder. The compiled files go into the store,
// while DB.DBS and DB.DBV are copied loose beside it. Returns the path without extension, or an
// empty string if packing fails.
std::string ClassBase::PackCopy(Kind kind)
{
    std::vector<containertest::DataFile> files;
    for (const std::string& name : dbtest::Compile("classes").m_fileNames)
        files.push_back({name, containertest::ReadHostFile(m_folder.Path() + name)});
    if (!containertest::MakeStore(kind, m_packed.Path(), files)) {
        ADD_FAILURE() << "packing the cabinet failed";
        return "";
    }
    for (const char* file : {"DB.DBS", "DB.DBV"})
        containertest::WriteHostFile(m_packed.Path() + file, containertest::ReadHostFile(m_folder.Path() + file));
    return m_packed.Path() + "DB";
}

Item::Item(DB_DATA_BASE* database) : record(database, "ITEM")
{
    // Registration waits for the constructor body, where all the fields whose addresses are passed
    // already exist.
    record.AddFields({&count, &flags, &size, &stamp, &title, &raw, &codes, &code, &ratio});
}

}  // namespace classtest
