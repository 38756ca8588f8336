/*
 * Runs Python's sqlite3 module in a child process; the path and the query travel as arguments of
 * their own, so neither needs quoting inside the script.
 */
#include "support/ReaderElsewhere.h"

#include "support/ChildProcess.h"

namespace testsupport {

std::string QueryElsewhere(const std::filesystem::path& database, const std::string& query) {
    return RunAndRead({"/usr/bin/python3", "-c",
                       "import sqlite3, sys\n"
                       "c = sqlite3.connect(sys.argv[1])\n"
                       "print(c.execute(sys.argv[2]).fetchone()[0])\n"
                       "c.close()\n",
                       database.string(), query});
}

} // namespace testsupport
