// The publishing roads as a user runs them: the program itself, started as
// a process of its own on the batch road (zelvorant --script JOB.lua: the
// start-up, the catalog opened, the order-lines list report opened from its
// file, its query run and the report published or exported, the end),
// beside a plain C program over the same rows (the statement the database
// layer sends to SQLite, stepped with sqlite3's own calls, the same bytes
// written with the libraries alone: bench/plain/). The two run in turns,
// three times each, the order swapped every time, and each prints its
// medians: the wall clock from the start to the end of the process, the
// processor time of all its threads (user and system) and the peak
// resident memory. Every output is compared with the plain program's
// before a figure counts: the delimited text and every HTML file byte for
// byte, the workbook's sheet and styles (bench/compare_xlsx.py), the words
// of every PDF page (pdftotext).
//
//  - BM_CsvRoad: the delimited export of about 1,000,000 order lines.
//    csv_to_plain (wall clock, goal at least 0.95) and csv_cpu_over_plain
//    (the program's processor time over the plain program's, goal at most
//    1.2).
//  - BM_HtmlRoad: about 100,000 order lines as HTML into an empty folder.
//    html_to_plain (goal at least 0.8).
//  - BM_HtmlRepublishRoad: the same publish over the folder of the run
//    before it against one into an empty folder: republish_over_first
//    (goal at most 1.2). Before each, the file system's writes are
//    finished (syncfs), as they are when a user publishes again.
//  - BM_XlsxRoad: about 1,000,000 order lines as a workbook.
//    xlsx_to_plain (goal at least 0.95).
//  - BM_PdfRoad: about 100,000 order lines as PDF, against a plain program
//    that shapes each distinct text once and shows a page's glyphs in one
//    call. pdf_to_plain (goal at least 0.9).
//  - BM_PeakMemory: the program's peak memory exporting and publishing
//    about 10,000 and about 1,000,000 order lines: what the larger run adds
//    (goal: flat), and beside it what it adds to the plain program.
//
// ZEL_BENCH_SHRINK=n makes every database n times smaller (the test run's
// outputs check); ZEL_BENCH_KEEP names a folder that receives the two
// outputs of a comparison that fails.
#include "BenchProcess.h"
#include "PlainSqliteLoop.h"
#include "ProductBenchMain.h"
#include "RoadProcess.h"
#include "RoadReport.h"
#include "SampleGrownDatabase.h"
#include "SampleQuery.h"

#include "data/sql/SqlEnvironment.h"
#include "output/html/HtmlButtons.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr long kMillion = 400000;      // growth orders for about 1,000,000 order lines
constexpr long kHundredThousand = 40000;
constexpr long kTenThousand = 4000;
constexpr int kPairs = 3;
// The rows a page of the report holds: the list's room below its column
// titles over a row's height (RoadReport.h).
constexpr int kRowsPerPage =
    (RoadReportGeometry::kPageHeight - 2 * RoadReportGeometry::kMargin) / RoadReportGeometry::kRowHeight - 1;

std::string LoadText() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where two texts part, for a comparison's error.
std::string Mismatch(const std::string& mine, const std::string& theirs) {
    const size_t at =
        static_cast<size_t>(std::mismatch(mine.begin(), mine.end(), theirs.begin(), theirs.end()).first - mine.begin());
    const size_t from = at < 80 ? 0 : at - 80;
    return "byte " + std::to_string(at) + ": the program's \"" + mine.substr(from, 160) + "\", the plain program's \"" +
           theirs.substr(from, 160) + "\"";
}

// The database, its catalog, the report file over it, and the statement
// the layer sends for the report's query.
class RoadSample {
public:
    explicit RoadSample(long growthOrders)
        : m_database(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", growthOrders) {
        if (!m_database.Ok()) {
            m_why = m_database.Why();
            return;
        }
        m_report = m_database.Folder() + "/orders.zmr";
        m_config = m_database.Folder() + "/config";
        fs::create_directories(m_config);
        if (!WriteOrderLinesReport(m_database.Catalog(), m_report, m_why)) return;
        {
            SampleQuerySession session;
            std::string step;
            if (!session.Open(m_database.Catalog(), m_database.Database(), step, m_why) ||
                !session.BuildOrderLines(step, m_why) || !session.Run(m_why)) {
                m_why = step + ": " + m_why;
                return;
            }
            m_native = NativeStatement(*session.GetQuery().GetStatement());
        }
        // The program's environment keeps its connection by the database's
        // name, which the databases of every size share.
        DestroySqlEnvironment();
        if (m_native.empty()) m_why = "the layer gave no native statement";
        // Beside the database, to run a plain program by hand.
        std::ofstream(Folder() + "/native.sql") << m_native;
    }
    // ZEL_BENCH_KEEP receives the whole folder too, to run its scripts again.
    ~RoadSample() {
        if (const char* lpszKeep = std::getenv("ZEL_BENCH_KEEP")) {
            std::error_code ec;
            fs::copy(Folder(), fs::path(lpszKeep) / fs::path(Folder()).filename(),
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
        }
    }
    RoadSample(const RoadSample&) = delete;
    RoadSample& operator=(const RoadSample&) = delete;
    bool Ok() const { return m_why.empty(); }
    const std::string& Why() const { return m_why; }
    const std::string& Folder() const { return m_database.Folder(); }
    const std::string& Database() const { return m_database.Database(); }
    // The catalog's name as the HTML heads give it: its file name without
    // its folder or extension.
    std::string CatalogName() const { return fs::path(m_database.Catalog()).stem().string(); }
    const std::string& Native() const { return m_native; }
    long OrderLines() const { return m_database.OrderLines(); }

    // A job script: the catalog opened, the report opened, the body run
    // with OUT naming the folder given.
    std::string WriteScript(const std::string& name, const std::string& out, const std::string& body) const {
        const std::string path = Folder() + "/" + name + ".lua";
        std::ofstream(path) << "local OUT = [[" << out << "]]\n"
                            << "assert(Application:OpenCatalog([[" << m_database.Catalog() << "]], '', '', '', '', true))\n"
                            << "local report = Application:OpenReport([[" << m_report << "]])\n"
                            << body << "\nApplication:Quit()\n";
        return path;
    }
    RoadProcessRun RunProgram(const std::string& script) const {
        return RunRoadProcess({RoadProgramFolder() + "/zelvorant", "--script", script},
                              {"XDG_CONFIG_HOME=" + m_config}, Folder() + "/program.log");
    }
    RoadProcessRun RunPlain(const std::string& program, std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {RoadProgramFolder() + "/" + program, Database(), m_native});
        return RunRoadProcess(arguments, {}, Folder() + "/plain.log");
    }
    std::string ProgramLog() const { return FileBytes(Folder() + "/program.log"); }

private:
    GrownSampleDatabase m_database;
    std::string m_report, m_config, m_native, m_why;
};

RoadSample& Sample(long growthOrders) {
    static std::map<long, std::unique_ptr<RoadSample>> made;
    auto& slot = made[growthOrders];
    if (!slot) slot = std::make_unique<RoadSample>(growthOrders);
    return *slot;
}

// The medians of a road's runs.
struct RoadFigures {
    std::vector<double> wall, cpu, peak;
    void Add(const RoadProcessRun& run) {
        wall.push_back(run.wallMs);
        cpu.push_back(run.CpuMs());
        peak.push_back(run.peakMb);
    }
    double Wall() const { return MedianOf(wall); }
    double Cpu() const { return MedianOf(cpu); }
    double Peak() const { return MedianOf(peak); }
};

// One road against its plain program: prepare (before each run, untimed,
// told which),
// the two runs in turns, the order swapped every pair, the outputs compared
// after the first pair. False with the benchmark's error set.
struct RoadPair {
    std::function<void(bool bProgram)> prepare;
    std::function<RoadProcessRun()> program;
    std::function<RoadProcessRun()> plain;
    std::function<std::string()> compare;  // empty when the outputs agree
};

bool RunPairs(benchmark::State& state, const RoadSample& sample, const RoadPair& pair, RoadFigures& program,
              RoadFigures& plain) {
    for (int n = 0; n < kPairs; ++n) {
        for (int half = 0; half < 2; ++half) {
            const bool bProgram = (half == 0) == (n % 2 == 0);
            if (pair.prepare) pair.prepare(bProgram);
            const RoadProcessRun run = bProgram ? pair.program() : pair.plain();
            if (!run.ok) {
                state.SkipWithError(((bProgram ? "the program failed: " + sample.ProgramLog()
                                               : std::string("the plain program failed, status ")) +
                                     std::to_string(run.status))
                                        .c_str());
                return false;
            }
            (bProgram ? program : plain).Add(run);
        }
        if (n == 0 && pair.compare) {
            const std::string difference = pair.compare();
            if (!difference.empty()) {
                state.SkipWithError(("the program and the plain program wrote other outputs: " + difference).c_str());
                return false;
            }
        }
    }
    return true;
}

void Report(benchmark::State& state, const char* lpszRoad, long rows, const RoadFigures& program,
            const RoadFigures& plain, const std::string& load, const std::string& extra = std::string()) {
    const double ratio = plain.Wall() / program.Wall();
    const double cpu = program.Cpu() / plain.Cpu();
    const std::string name(lpszRoad);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters[name + "_program_ms"] = program.Wall();
    state.counters[name + "_plain_ms"] = plain.Wall();
    state.counters[name + "_to_plain"] = ratio;
    state.counters[name + "_cpu_over_plain"] = cpu;
    state.counters[name + "_program_mb"] = program.Peak();
    std::printf("%s: %ld rows; program %.0f ms (processor %.0f ms, peak %.1f MB), plain %.0f ms (processor %.0f ms, "
                "peak %.1f MB); %s_to_plain %.3f, processor time %.3f times the plain program's%s; load %s\n",
                lpszRoad, rows, program.Wall(), program.Cpu(), program.Peak(), plain.Wall(), plain.Cpu(), plain.Peak(),
                lpszRoad, ratio, cpu, extra.c_str(), load.c_str());
    std::fflush(stdout);
}

// Empty when the two files hold the same bytes.
std::string CompareFiles(const fs::path& mine, const fs::path& theirs) {
    const std::string a = FileBytes(mine), b = FileBytes(theirs);
    if (a.empty()) return mine.string() + " is empty";
    return a == b ? std::string() : mine.filename().string() + " differs at " + Mismatch(a, b);
}

// Empty when every file of both folders is in the other with the same bytes.
std::string CompareFolders(const fs::path& mine, const fs::path& theirs) {
    size_t nMine = 0, nTheirs = 0;
    for (const auto& entry : fs::directory_iterator(theirs)) {
        (void)entry;
        ++nTheirs;
    }
    for (const auto& entry : fs::directory_iterator(mine)) {
        ++nMine;
        const fs::path other = theirs / entry.path().filename();
        if (!fs::exists(other)) return entry.path().filename().string() + " only in the program's folder";
        const std::string difference = CompareFiles(entry.path(), other);
        if (!difference.empty()) return difference;
    }
    if (nMine != nTheirs) return "the plain program wrote " + std::to_string(nTheirs) + " files, the program " +
                                 std::to_string(nMine);
    return std::string();
}

// The words of each page of a PDF document as pdftotext reads them, each
// page's sorted (the order follows how each document drew them).
std::vector<std::vector<std::string>> PdfPageWords(const std::string& pdf) {
    const std::string text = pdf + ".txt";
    std::vector<std::vector<std::string>> pages;
    if (RunPeerProgram({"/usr/bin/pdftotext", pdf, text}, "/dev/null") != 0) return pages;
    std::ifstream in(text, std::ios::binary);
    pages.emplace_back();
    for (std::string word; in >> word;) {
        for (size_t at; (at = word.find('\f')) != std::string::npos;) {
            if (at > 0) pages.back().push_back(word.substr(0, at));
            pages.emplace_back();
            word.erase(0, at + 1);
        }
        if (!word.empty()) pages.back().push_back(word);
    }
    while (!pages.empty() && pages.back().empty()) pages.pop_back();
    for (auto& page : pages) std::sort(page.begin(), page.end());
    return pages;
}

std::string ComparePdfTexts(const std::string& mine, const std::string& theirs) {
    const auto a = PdfPageWords(mine), b = PdfPageWords(theirs);
    if (a.size() != b.size()) return std::to_string(a.size()) + " pages against " + std::to_string(b.size());
    for (size_t n = 0; n < a.size(); ++n)
        if (a[n] != b[n]) return "page " + std::to_string(n + 1) + " holds other words";
    return a.empty() ? "no text" : std::string();
}

// A comparison that fails leaves both outputs in ZEL_BENCH_KEEP.
std::string Kept(const std::string& difference, const std::vector<fs::path>& outputs) {
    const char* lpszKeep = std::getenv("ZEL_BENCH_KEEP");
    if (difference.empty() || lpszKeep == nullptr) return difference;
    std::error_code ec;
    for (const fs::path& output : outputs)
        fs::copy(output, fs::path(lpszKeep) / output.filename(),
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
    return difference;
}

// The texts the HTML files' heads give: the report's title (the report has
// no title frame or document title: its file's name) and the report's name;
// the catalog's name is the sample's.
constexpr const char* kHtmlTitle = "orders";
constexpr const char* kHtmlReport = "orders";

// The button pictures, constant files the plain program copies.
std::string ButtonFolder(const RoadSample& sample) {
    const fs::path folder = fs::path(sample.Folder()) / "buttons";
    fs::create_directories(folder);
    for (const HtmlButtonImage& image : HtmlButtonImages()) {
        const std::vector<BYTE> bytes = MakeHtmlButtonGif(image.button, image.bEnabled);
        std::ofstream(folder / std::string(image.fileName), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return folder.string();
}

// The folder's files as a user republishing later finds them: written to
// the disk. (Right after a run the kernel may still be writing them, and a
// file is deleted or replaced only once that write is done: on a busy disk
// a republish would wait for the last run's writes.)
void SettleFolder(const fs::path& folder) {
    const int nFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nFd < 0) return;
    ::syncfs(nFd);
    ::close(nFd);
}

void EmptyFolder(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
}

// ---- the roads ----

void BM_CsvRoad(benchmark::State& state) {
    RoadSample& sample = Sample(kMillion);
    if (!sample.Ok()) return state.SkipWithError(sample.Why().c_str());
    const std::string load = LoadText();
    const std::string mine = sample.Folder() + "/orders.csv", theirs = sample.Folder() + "/plain.csv";
    const std::string script = sample.WriteScript("csv", sample.Folder(), "report:Export(OUT .. '/orders.csv', 'Plaintab.flt')");
    RoadFigures program, plain;
    for (auto _ : state) {
        RoadPair pair;
        pair.program = [&] { return sample.RunProgram(script); };
        pair.plain = [&] { return sample.RunPlain("plain_csv", {theirs}); };
        pair.compare = [&] { return Kept(CompareFiles(mine, theirs), {mine, theirs}); };
        if (!RunPairs(state, sample, pair, program, plain)) return;
    }
    Report(state, "csv", sample.OrderLines(), program, plain, load);
}

void BM_XlsxRoad(benchmark::State& state) {
    RoadSample& sample = Sample(kMillion);
    if (!sample.Ok()) return state.SkipWithError(sample.Why().c_str());
    const std::string load = LoadText();
    const std::string mine = sample.Folder() + "/orders.xlsx", theirs = sample.Folder() + "/plain.xlsx";
    const std::string script =
        sample.WriteScript("xlsx", sample.Folder(), "report:PublishExcel():Publish(OUT .. '/orders.xlsx')");
    RoadFigures program, plain;
    for (auto _ : state) {
        RoadPair pair;
        pair.program = [&] { return sample.RunProgram(script); };
        pair.plain = [&] { return sample.RunPlain("plain_xlsx", {theirs}); };
        pair.compare = [&] {
            const std::string differences = sample.Folder() + "/compare.txt";
            const int status = RunPeerProgram(
                {"/usr/bin/python3", std::string(ZEL_BENCH_DIR) + "/compare_xlsx.py", mine, theirs}, differences);
            return Kept(status == 0 ? std::string() : "the workbooks differ: " + FileBytes(differences),
                        {mine, theirs});
        };
        if (!RunPairs(state, sample, pair, program, plain)) return;
    }
    Report(state, "xlsx", sample.OrderLines(), program, plain, load);
}

void BM_PdfRoad(benchmark::State& state) {
    RoadSample& sample = Sample(kHundredThousand);
    if (!sample.Ok()) return state.SkipWithError(sample.Why().c_str());
    const std::string load = LoadText();
    const std::string mine = sample.Folder() + "/orders.pdf", theirs = sample.Folder() + "/plain.pdf";
    const std::string script =
        sample.WriteScript("pdf", sample.Folder(), "report:PublishPDF():Publish(OUT .. '/orders.pdf')");
    RoadFigures program, plain;
    for (auto _ : state) {
        RoadPair pair;
        pair.program = [&] { return sample.RunProgram(script); };
        pair.plain = [&] {
            return sample.RunPlain("plain_pdf", {theirs, std::to_string(kRowsPerPage), "Liberation Sans", "10"});
        };
        pair.compare = [&] { return Kept(ComparePdfTexts(mine, theirs), {mine, theirs}); };
        if (!RunPairs(state, sample, pair, program, plain)) return;
    }
    Report(state, "pdf", sample.OrderLines(), program, plain, load);
}

void BM_HtmlRoad(benchmark::State& state) {
    RoadSample& sample = Sample(kHundredThousand);
    if (!sample.Ok()) return state.SkipWithError(sample.Why().c_str());
    const std::string load = LoadText();
    const fs::path mine = fs::path(sample.Folder()) / "html", theirs = fs::path(sample.Folder()) / "plain-html";
    const std::string script = sample.WriteScript("html", mine.string(), "assert(report:PublishHTML():Publish(OUT, 'orders'))");
    const std::string buttons = ButtonFolder(sample);
    RoadFigures program, plain;
    for (auto _ : state) {
        RoadPair pair;
        pair.prepare = [&](bool bProgram) { EmptyFolder(bProgram ? mine : theirs); };
        pair.program = [&] { return sample.RunProgram(script); };
        pair.plain = [&] {
            return sample.RunPlain("plain_html", {theirs.string(), std::to_string(kRowsPerPage), buttons, kHtmlTitle,
                                                  kHtmlReport, sample.CatalogName()});
        };
        pair.compare = [&] { return Kept(CompareFolders(mine, theirs), {mine, theirs}); };
        if (!RunPairs(state, sample, pair, program, plain)) return;
    }
    Report(state, "html", sample.OrderLines(), program, plain, load);
}

void BM_HtmlRepublishRoad(benchmark::State& state) {
    RoadSample& sample = Sample(kHundredThousand);
    if (!sample.Ok()) return state.SkipWithError(sample.Why().c_str());
    const std::string load = LoadText();
    const fs::path first = fs::path(sample.Folder()) / "html-first", again = fs::path(sample.Folder()) / "html-again";
    const std::string firstScript =
        sample.WriteScript("html-first", first.string(), "assert(report:PublishHTML():Publish(OUT, 'orders'))");
    const std::string againScript =
        sample.WriteScript("html-again", again.string(), "assert(report:PublishHTML():Publish(OUT, 'orders'))");
    EmptyFolder(again);
    RoadFigures republish, firstPublish;
    for (auto _ : state) {
        // The folder published over holds the run before: one publish
        // first, untimed.
        if (!sample.RunProgram(againScript).ok) return state.SkipWithError(sample.ProgramLog().c_str());
        RoadPair pair;
        pair.prepare = [&](bool bProgram) {
            if (!bProgram) EmptyFolder(first);
            SettleFolder(bProgram ? again : first);
        };
        pair.program = [&] { return sample.RunProgram(againScript); };
        pair.plain = [&] { return sample.RunProgram(firstScript); };
        pair.compare = [&] { return Kept(CompareFolders(again, first), {again, first}); };
        if (!RunPairs(state, sample, pair, republish, firstPublish)) return;
    }
    const double ratio = republish.Wall() / firstPublish.Wall();
    state.counters["republish_ms"] = republish.Wall();
    state.counters["first_publish_ms"] = firstPublish.Wall();
    state.counters["republish_over_first"] = ratio;
    std::printf("HTML republish: %ld rows; over the run before %.0f ms, into an empty folder %.0f ms; "
                "republish_over_first %.3f (goal at most 1.2); load %s\n",
                sample.OrderLines(), republish.Wall(), firstPublish.Wall(), ratio, load.c_str());
    std::fflush(stdout);
}

void BM_PeakMemory(benchmark::State& state) {
    const std::string load = LoadText();
    // Each road with its plain program: what the larger run adds to the
    // plain program is the libraries' own growth (SQLite's sorter and page
    // cache), beside the program's.
    struct Road {
        const char* name;
        const char* body;
        std::function<RoadProcessRun(const RoadSample&)> plain;
    };
    const Road roads[] = {
        {"csv", "report:Export(OUT .. '/orders.csv', 'Plaintab.flt')",
         [](const RoadSample& sample) { return sample.RunPlain("plain_csv", {sample.Folder() + "/plain.csv"}); }},
        {"xlsx", "report:PublishExcel():Publish(OUT .. '/orders.xlsx')",
         [](const RoadSample& sample) { return sample.RunPlain("plain_xlsx", {sample.Folder() + "/plain.xlsx"}); }},
        {"html", "assert(report:PublishHTML():Publish(OUT .. '/html', 'orders'))",
         [](const RoadSample& sample) {
             const fs::path folder = fs::path(sample.Folder()) / "plain-html";
             EmptyFolder(folder);
             return sample.RunPlain("plain_html", {folder.string(), std::to_string(kRowsPerPage), ButtonFolder(sample),
                                                   kHtmlTitle, kHtmlReport, sample.CatalogName()});
         }}};
    for (auto _ : state) {
        for (const Road& road : roads) {
            double peaks[2] = {0, 0}, plainPeaks[2] = {0, 0};
            long rows[2] = {0, 0};
            int n = 0;
            for (long growth : {kTenThousand, kMillion}) {
                RoadSample& sample = Sample(growth);
                if (!sample.Ok()) return state.SkipWithError(sample.Why().c_str());
                EmptyFolder(fs::path(sample.Folder()) / "html");
                const RoadProcessRun run = sample.RunProgram(sample.WriteScript(road.name, sample.Folder(), road.body));
                if (!run.ok) return state.SkipWithError(sample.ProgramLog().c_str());
                const RoadProcessRun plain = road.plain(sample);
                if (!plain.ok)
                    return state.SkipWithError(("the plain program failed, status " + std::to_string(plain.status)).c_str());
                peaks[n] = run.peakMb;
                plainPeaks[n] = plain.peakMb;
                rows[n++] = sample.OrderLines();
            }
            state.counters[std::string(road.name) + "_peak_small_mb"] = peaks[0];
            state.counters[std::string(road.name) + "_peak_large_mb"] = peaks[1];
            state.counters[std::string(road.name) + "_plain_growth_mb"] = plainPeaks[1] - plainPeaks[0];
            std::printf("%s peak memory: %.1f MB at %ld rows, %.1f MB at %ld rows: %+.1f MB; the plain program %.1f MB "
                        "and %.1f MB: %+.1f MB; load %s\n",
                        road.name, peaks[0], rows[0], peaks[1], rows[1], peaks[1] - peaks[0], plainPeaks[0],
                        plainPeaks[1], plainPeaks[1] - plainPeaks[0], load.c_str());
            std::fflush(stdout);
        }
    }
}

BENCHMARK(BM_CsvRoad)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlRoad)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlRepublishRoad)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XlsxRoad)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfRoad)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("road_bench", argc, argv); }
