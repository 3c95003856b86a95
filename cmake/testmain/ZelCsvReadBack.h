// Reads a delimited text file back with an independent reader, Python's csv
// module (strict mode), for the tests of what the exports write. Each row
// comes back as its fields; empty lines (as a file with LF CR line ends
// reads) are dropped. Header only; needs /usr/bin/python3.
#pragma once

#include "ZelRunProgram.h"

#include <string>
#include <vector>

namespace zeltest {

struct CsvReadBack {
    bool ok = false;          // python3 ran and read the whole file
    std::string error;        // what it said otherwise
    std::vector<std::vector<std::string>> rows;
};

inline CsvReadBack ReadCsvWithPython(const std::string& path, const std::string& delimiter) {
    // Fields are joined by the unit separator, rows end in a line feed; a line
    // break inside a field travels as the record separator.
    const std::string script =
        "import csv, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
        "    for row in csv.reader(f, delimiter=sys.argv[2], strict=True):\n"
        "        if row: sys.stdout.write('\\x1f'.join(row).replace('\\n', '\\x1e') + '\\n')\n";
    const ProgramRun run = RunProgram({"/usr/bin/python3", "-c", script, path, delimiter});
    CsvReadBack result;
    result.ok = run.status == 0;
    result.error = run.err;
    size_t start = 0;
    for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = run.out.substr(start, end - start);
        for (char& c : line)
            if (c == '\x1e') c = '\n';
        std::vector<std::string> row;
        size_t from = 0;
        for (size_t sep; (sep = line.find('\x1f', from)) != std::string::npos; from = sep + 1)
            row.push_back(line.substr(from, sep - from));
        row.push_back(line.substr(from));
        result.rows.push_back(row);
    }
    return result;
}

}  // namespace zeltest
