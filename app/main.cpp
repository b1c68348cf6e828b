// The korvex program: reads the command line, prints the banner and takes one
// road: show and rewrite a saved document (-l), one benchmark type (-b), loop
// mode (-c), stress mode (-t), or a whole run with the optional submission
// and result file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/document_text.h"
#include "app/korvex_driver.h"
#include "core/fatal.h"
#include "core/string_utils.h"
#include "document/doc_benchmark.h"
#include "document/doc_korvex.h"
#include "document/doc_section.h"
#include "files/replace_file.h"
#include "korvex/build_settings.h"
#include "report/console_output.h"
#include "report/quiet_output.h"
#include "report/result_host.h"
#include "report/submission.h"

namespace {

// What the options ask for.
struct Settings {
    bool load = false;
    std::string loadFile;
    std::string outputFile;
    int benchmark = 0;  // 0: no single benchmark
    bool loop = false;
    bool stress = false;
    bool quiet = false;
    bool submit = false;
    bool noSubmit = false;
    bool writeOutput = false;
};

const char* getprogname() { return "korvex"; }

// Writes out what standard output still holds. A report that could not be
// written whole is a failure: its message, and status 1 where the road
// would have succeeded; a failing status stays as it is.
int finishStandardOutput(int status) {
    std::cout.flush();
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout) && !std::cout.fail();
    if (written) return status;
    std::cerr << getprogname() << ": cannot write to standard output." << std::endl;
    return status == 0 ? 1 : status;
}

void standardHeader() {
    std::cout << "Korvex " KORVEX_VERSION " : " KORVEX_WEB_PAGE << std::endl;
    std::cout << std::endl;
}

[[noreturn]] void usage(int code) {
    standardHeader();
    const std::string host = result_host();
    std::cout << "Usage:\n"
                 "\n"
                 "    korvex [ options ]\n"
                 "\n"
                 "Options:\n"
                 "\n"
                 "    -h                    print this message\n"
                 "    -n                    don't submit results to "
              << host
              << "\n"
                 "    -o < filename >       write results to filename\n"
                 "    -q                    quiet mode\n"
                 "    -s                    submit results to "
              << host << "\n"
              << std::endl;
    std::exit(finishStandardOutput(code));
}

void conflict() {
    std::cerr << getprogname() << ": -n conflicts with -s." << std::endl;
    usage(-1);
}

// Parses the options in order; the first argument that is not an option ends
// the parsing. -h and -? end the process with status 0; a bad option or a
// missing argument with status 255 after its diagnostic.
Settings parseOptions(int argc, char** argv) {
    Settings settings;
    opterr = 0;  // the diagnostics below are ours, and -? is no error
    int option;
    while ((option = getopt(argc, argv, "+b:chl:no:qst")) != -1) {
        switch (option) {
            case 'b':
                settings.benchmark = read_int32(optarg);
                break;
            case 'c':
                settings.loop = true;
                break;
            case 'h':
                usage(0);
            case 'l':
                settings.load = true;
                settings.loadFile = optarg;
                break;
            case 'n':
                if (settings.submit) conflict();
                settings.noSubmit = true;
                break;
            case 'o':
                settings.outputFile = optarg;
                settings.writeOutput = true;
                break;
            case 'q':
                settings.quiet = true;
                break;
            case 's':
                if (settings.noSubmit) conflict();
                settings.submit = true;
                break;
            case 't':
                settings.stress = true;
                break;
            default:
                // The parser answers '?' for -?, for an unknown letter and for
                // an option without its argument; optopt tells them apart.
                if (optopt == '?') usage(0);
                if (optopt == 'b' || optopt == 'l' || optopt == 'o') {
                    std::cerr << getprogname() << ": option requires an argument -- '"
                              << char(optopt) << "'" << std::endl;
                    usage(-1);
                }
                std::cerr << getprogname() << ": invalid option -- '" << char(optopt) << "'"
                          << std::endl;
                usage(-1);
        }
    }
    return settings;
}

void cannotWrite(const std::string& file) {
    std::cerr << getprogname() << ": cannot write to file \"" << file << "\"." << std::endl;
}

// Writes the XML text and one newline to the file (files/replace_file.h says
// how); false when it cannot be written whole. The report goes out first:
// the file may be standard output, where the document follows it.
bool writeDocument(const std::string& file, const std::string& xml) {
    std::cout.flush();
    std::fflush(stdout);
    return replaceFile(file, xml + '\n');
}

void displayDocument(DocKorvex* document) {
    ConsoleOutput console;
    console.startKorvex(document);
    for (DocNode* sectionNode : document->sections) {
        DocSection* section = static_cast<DocSection*>(sectionNode);
        console.startSection(section->name);
        for (DocNode* benchmarkNode : section->benchmarks) {
            DocBenchmark* benchmark = static_cast<DocBenchmark*>(benchmarkNode);
            console.startBenchmark(benchmark->name);
            console.finishBenchmark(benchmark);
        }
    }
    console.finishKorvex(document);
}

// Shows a saved document and rewrites it to "output.xml". A file that cannot
// be read or parsed, or is longer than the reader takes, ends with status 1
// and leaves "output.xml" alone.
int loadRoad(const Settings& settings) {
    std::string text;
    const bool whole = readDocumentText(settings.loadFile, kDocumentTextLimit, &text);

    DocKorvex* document = new DocKorvex();
    if (!whole || !document->parse_document(text)) {
        std::cerr << getprogname() << ": cannot load \"" << settings.loadFile << "\"." << std::endl;
        delete document;
        return 1;
    }
    displayDocument(document);
    int status = 0;
    if (!writeDocument("output.xml", document->xml())) {
        cannotWrite("output.xml");
        status = 1;
    }
    delete document;
    return status;
}

// The prompt: only 'n' or 'N' declines; anything else, and the end of the
// input, accepts.
bool askToSubmit() {
    std::cout << "Submit results to the Korvex Result Browser? [Y/n] " << std::flush;
    int answer = std::cin.get();
    return answer != 'n' && answer != 'N';
}

void submit(const std::string& xml) {
    std::cout << "\nSubmitting results; this might take a minute or two." << std::endl;
    int id = 0;
    int key = 0;
    std::string message;
    std::string claim;
    if (!sendResult(xml, &id, &key, &message, &claim)) {
        std::cout << "\nSubmission failed! " << message << std::endl;
        return;
    }
    std::cout << "\nSubmission succeeded! Visit the following URL and view your results online:\n"
              << "\n"
              << "  http://" << result_host() << "/korvex2/view?id=" << id << "\n"
              << "\n"
              << "Visit the following URL and add this result to your profile:\n"
              << "\n"
              << "  " << claim << "\n"
              << std::endl;
}

int wholeRun(const Settings& settings, KorvexDriver& driver) {
    DocKorvex* document = driver.runBenchmarks(true, false);
    std::cout << std::endl;
    const std::string xml = document->xml();

    bool submitting = settings.submit || (!settings.noSubmit && askToSubmit());
    if (submitting) submit(xml);

    int status = 0;
    if (settings.writeOutput && !writeDocument(settings.outputFile, xml)) {
        cannotWrite(settings.outputFile);
        status = 1;
    }
    delete document;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    installNewHandler();
    const Settings settings = parseOptions(argc, argv);
    if (!settings.quiet) standardHeader();

    OutputFilter* output =
        settings.quiet ? static_cast<OutputFilter*>(new QuietOutput()) : new ConsoleOutput();
    int status = 0;
    if (settings.load) {
        status = loadRoad(settings);
    } else {
        KorvexDriver driver(output);
        if (settings.benchmark != 0) {
            delete driver.runSingleBenchmark(settings.benchmark);
        } else if (settings.loop) {
            driver.runLoopBenchmarks();
        } else if (settings.stress) {
            driver.runStressBenchmarks();
        } else {
            status = wholeRun(settings, driver);
        }
    }
    delete output;
    return finishStandardOutput(status);
}
