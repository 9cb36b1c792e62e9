/*
 * Collects the checker's problems in a list and, when the check returns false, writes them one per
 * line into the failure; on success they are dropped.
 */
#include "recdb/tests/checkkit.h"

#include <vector>

#include "tools/checker.h"

namespace checktest {

::testing::AssertionResult BaseIsSound(const std::string& path)
{
    std::vector<std::string> problems;
    if (ClCheckDatabase(path, &problems))
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    for (const std::string& problem : problems)
        failure << problem << "\n";
    return failure;
}

}  // namespace checktest
