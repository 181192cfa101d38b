// quillfen --pdf end to end: the real program prints through Qt's printer to a PDF file,
// read back with poppler as a person reads the pages: texts, positions in inches, page
// numbers, and the colours and underlines of differing cells.
#include "support/pdf_pages.h"
#include "support/run_program.h"
#include "support/work_and_backup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sys/stat.h>

namespace quillfen {
namespace {

using test::PageImage;
using test::PdfPage;
using test::PdfWord;
using test::ProgramRun;
using test::TempDir;

constexpr double kTolerance = 0.012; // inches: a device unit of 1200 dpi, and poppler's rounding

// The order of the members matters: path is initialised from home, so home must be declared first.
// The directory has to outlive every read of the PDF.
struct Pdf {
    TempDir home; // HOME and the settings of the run
    std::string path = home / "listing.pdf";

    // Runs the program with the output option put ahead of the caller's arguments, which is why
    // args is taken by value. Each call writes to the same path, so one Pdf holds one listing at a
    // time; a test that compares two listings needs two of them. The configuration directory is
    // home's "config", where a test can place settings before it prints.
    ProgramRun print(std::vector<std::string> args, const std::string& lang = "en_US.UTF-8") {
        args.insert(args.begin(), {"--pdf", path});
        return test::runProgram(QUILLFEN_BINARY, args,
                                {"LANG=" + lang, "LC_ALL=" + lang, "TZ=America/New_York",
                                 "PATH=/usr/bin:/bin", "HOME=" + home.path(),
                                 "XDG_CONFIG_HOME=" + home.path() + "/config"});
    }
};

// The word `text` on the line whose top is near `y`, or on any line when y < 0.
const PdfWord* wordAt(const PdfPage& page, const std::string& text, double y = -1) {
    // The first match in the page's word order wins, so a name that stands on both sides gives
    // whichever word comes first there. 0.03 inches is far less than the 0.196 between lines, so a
    // neighbouring line can't match. The result points into page.words and is valid only as long
    // as the page is.
    for (const PdfWord& w : page.words)
        if (w.text == text && (y < 0 || std::abs(w.yMin - y) < 0.03))
            return &w;
    return nullptr;
}

TEST(PdfCommand, ExclusionsAndToleranceAsInTheReport) {
    test::WorkAndBackup ex;
    Pdf pdf;
    // Without Data.dat the rows that differ are Notes.txt and Report.doc.
    const ProgramRun r =
        pdf.print({"--exclude", "data.*", "--tolerance", "hours", ex.left, ex.right});
    // The hour tolerance doesn't hide Report.doc, whose dates are days apart and whose sizes
    // differ, and Notes.txt has no partner, so the status stays 1.
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<PdfPage> pages = test::pdfPages(pdf.path);
    ASSERT_EQ(pages.size(), 1u);
    const PdfWord* file = pages[0].find("File");
    ASSERT_NE(file, nullptr);
    // The heading reads as in the CSV report but without the quotes and commas that format needs.
    EXPECT_EQ(pages[0].lineOf(*file).substr(0, 49),
              "File Specs: *.* Exclude: data.* Filter: All Files");
    EXPECT_EQ(pages[0].find("Data.dat"), nullptr);
    EXPECT_NE(pages[0].find("Readme.txt"), nullptr);
}

TEST(PdfCommand, WorkAndBackupStandsWhereTheLayoutPutsIt) {
    test::WorkAndBackup ex;
    Pdf pdf;
    const ProgramRun r = pdf.print({ex.left, ex.right});
    EXPECT_EQ(r.status, 1) << r.err; // rows differ, as with --csv
    EXPECT_EQ(r.err, "");
    const std::vector<PdfPage> pages = test::pdfPages(pdf.path);
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& p = pages[0];
    EXPECT_NEAR(p.width, 8.5, 0.01); // Letter in a US locale
    EXPECT_NEAR(p.height, 11, 0.01);

    const PdfWord* file = p.find("File");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(p.lineOf(*file).substr(0, 34), "File Specs: *.* Filter: All Files ");
    // Everything is placed from the printable area's corner: find it from the first word.
    const double x0 = file->xMin - 0.1;
    const PdfWord* page = p.find("Page");
    ASSERT_NE(page, nullptr);
    // The distances are taken from x0, not from the paper's edge, so the checks hold whatever
    // margin the printer leaves.
    EXPECT_NEAR(page->xMin - x0, 7.3, kTolerance);
    EXPECT_EQ(p.lineOf(*page), "Page 1");

    const PdfWord* data = p.find("Data.dat");
    const PdfWord* report = p.find("Report.doc");
    ASSERT_TRUE(data && report);
    // Rows run Data.dat, Notes.txt, Readme.txt, Report.doc, so the first and the last are three
    // lines apart. Measuring over three lines also divides the rounding error by three.
    const double line = (report->yMin - data->yMin) / 3;
    EXPECT_NEAR(line, 1.4 * 10.08 / 72, 0.01); // 1.4 times the height of 9-point Arial
    const PdfWord* leftDir = wordAt(p, ex.left);
    ASSERT_NE(leftDir, nullptr);
    EXPECT_NEAR(leftDir->xMin - x0, 0.1, kTolerance);
    // The directory line stands one and a half lines under the heading, and the first row as far
    // again below it: 1.5 times 0.196 is about 0.29 inches each time.
    EXPECT_NEAR(leftDir->yMin - file->yMin, 1.5 * line, kTolerance);
    EXPECT_NEAR(data->yMin - leftDir->yMin, 1.5 * line, kTolerance);
    const PdfWord* rightDir = wordAt(p, ex.right);
    ASSERT_NE(rightDir, nullptr);
    EXPECT_NEAR(rightDir->xMin - x0, 4.04, kTolerance);

    // The Report.doc row: left edges, and right edges for size and time.
    const double y = report->yMin;
    // Sizes and times are checked by their right edge, since their left edge moves with the number
    // of digits; dates are checked by their left edge. On the left side 20,480 ends at 2.35 and
    // the date begins at 2.43, which leaves 0.08 inches between the columns.
    struct Cell {
        const char* text;
        bool rightEdge;
        double at;
    };
    const Cell cells[] = {
        {"20,480", true, 2.35}, {"06/18/98", false, 2.43}, {"4:02:10pm", true, 3.62},
        {"18,944", true, 6.3},  {"06/10/98", false, 6.38}, {"11:30:00am", true, 7.57},
    };
    for (const Cell& c : cells) {
        // The search is tied to the row's height because the same text could stand in another row.
        const PdfWord* w = wordAt(p, c.text, y);
        ASSERT_NE(w, nullptr) << c.text;
        EXPECT_NEAR((c.rightEdge ? w->xMax : w->xMin) - x0, c.at, kTolerance) << c.text;
    }
    EXPECT_EQ(p.lineOf(*report),
              "Report.doc 20,480 06/18/98 4:02:10pm Report.doc 18,944 06/10/98 11:30:00am");
    // Notes.txt exists on the left only, so its line ends after the left cells.
    EXPECT_EQ(p.lineOf(*wordAt(p, "Notes.txt")), "Notes.txt 512 05/02/98 8:00:00am");

    // One empty line, then the totals of both sides.
    const PdfWord* files = wordAt(p, "files;", y + 2 * line);
    // Report.doc is the last row, so the totals begin two lines below it.
    ASSERT_NE(files, nullptr);
    // The left total is 4,096 + 512 + 1,234 + 20,480 = 26,322. The right one lacks Notes.txt and
    // has the smaller Report.doc: 4,096 + 1,234 + 18,944 = 24,274.
    EXPECT_EQ(p.lineOf(*wordAt(p, "4", y + 2 * line)),
              "4 files; 26,322 bytes 3 files; 24,274 bytes");
}

// Prints the same comparison twice and checks each cell in both: what is coloured in the first
// listing must be underlined in the second, and a plain cell must be neither in either.
TEST(PdfCommand, DifferencesInColourOrUnderlinedInMonochrome) {
    test::WorkAndBackup ex;
    Pdf colour, mono;
    ASSERT_EQ(colour.print({ex.left, ex.right}).status, 1);
    ASSERT_EQ(mono.print({"--mono", ex.left, ex.right}).status, 1);
    const PdfPage cp = test::pdfPages(colour.path).at(0);
    const PdfPage mp = test::pdfPages(mono.path).at(0);
    const PageImage cImage(colour.path, 1, 150), mImage(mono.path, 1, 150);
    ASSERT_GT(cImage.width(), 0);
    ASSERT_GT(mImage.width(), 0);

    // Red marks the newer side's date or time, Blue the older side's, and Green a size that
    // differs, on both sides alike. In the monochrome listing the three mean the same thing, an
    // underline.
    enum Expect { Plain, Red, Green, Blue };
    struct Cell {
        const char* row;
        const char* text;
        // The index counts only words with this exact text in the row. 18,944 stands on the right
        // but occurs once, so its index is 0; 1,234 stands on both sides, so the right one is 1.
        int nth; // which of the row's words of that text: 0 left, 1 right
        Expect colour;
    };
    // Date and time are judged as separate cells: Data.dat has its dates coloured while its
    // 9:00:00am stays plain. The size in Notes.txt is plain too, because a file without a partner
    // has nothing to differ from.
    const Cell cells[] = {
        {"Report.doc", "20,480", 0, Green},     {"Report.doc", "18,944", 0, Green},
        {"Report.doc", "06/18/98", 0, Red},     {"Report.doc", "4:02:10pm", 0, Red},
        {"Report.doc", "06/10/98", 0, Blue},    {"Report.doc", "11:30:00am", 0, Blue},
        {"Data.dat", "06/01/98", 0, Blue},      {"Data.dat", "06/02/98", 0, Red},
        {"Data.dat", "9:00:00am", 0, Plain},    {"Data.dat", "4,096", 0, Plain},
        {"Readme.txt", "06/01/98", 0, Plain},   {"Readme.txt", "1,234", 1, Plain},
        {"Readme.txt", "Readme.txt", 0, Plain}, {"Notes.txt", "512", 0, Plain},
    };
    for (const Cell& c : cells) {
        for (const bool isColour : {true, false}) {
            const PdfPage& p = isColour ? cp : mp;
            const PageImage& image = isColour ? cImage : mImage;
            // The file name gives the height of the row, and only words at that height are
            // counted.
            const double y = wordAt(p, c.row)->yMin;
            std::vector<const PdfWord*> matches;
            for (const PdfWord& w : p.words)
                if (w.text == c.text && std::abs(w.yMin - y) < 0.03)
                    matches.push_back(&w);
            // This must stop the test before the index below is used, or a missing word would read
            // past the end.
            ASSERT_GT(matches.size(), std::size_t(c.nth)) << c.text;
            const PdfWord& w = *matches[std::size_t(c.nth)];
            test::Rgb8 mean;
            const int coloured = image.colouredPixels(w, &mean);
            const std::string what =
                std::string(c.row) + " " + c.text + (isColour ? " in colour" : " in monochrome");
            // Handles every monochrome cell and the plain cells of the colour listing. None may
            // have coloured pixels, and the underline is due only in monochrome on a cell that
            // differs: 20,480 of Report.doc has one there, Readme.txt has none.
            if (!isColour || c.colour == Plain) {
                EXPECT_EQ(coloured, 0) << what;
                EXPECT_EQ(image.underlined(w), !isColour && c.colour != Plain) << what;
                continue;
            }
            EXPECT_GT(coloured, 20) << what;
            EXPECT_FALSE(image.underlined(w)) << what;
            // Takes the channel of the mean that belongs to the expected colour; for 06/18/98 that
            // is red.
            const int mainChannel = c.colour == Red ? mean.r : c.colour == Green ? mean.g : mean.b;
            EXPECT_GT(mainChannel, 100) << what;
            for (const int other : {mean.r, mean.g, mean.b}) {
                if (other != mainChannel) {
                    EXPECT_LT(other, mainChannel - 60) << what;
                }
            }
        }
    }
}

TEST(PdfCommand, StoredMonochromeChoiceUnderlines) {
    test::WorkAndBackup ex;
    Pdf pdf;
    test::TempDir& home = pdf.home;
    home.dir("config");
    // The program finds this file because print() points XDG_CONFIG_HOME at this directory, so it
    // must be written before the run. No --mono is given: the stored value alone has to decide.
    home.file("config/Velmora.ini", "[General]\nPrintMono=1\n");
    ASSERT_EQ(pdf.print({ex.left, ex.right}).status, 1);
    const PdfPage p = test::pdfPages(pdf.path).at(0);
    const PageImage image(pdf.path, 1, 150);
    const PdfWord* date = wordAt(p, "06/18/98");
    ASSERT_NE(date, nullptr);
    // This date is red in the colour listing, so a missing colour and an underline here can only
    // come from the setting.
    EXPECT_EQ(image.colouredPixels(*date), 0);
    EXPECT_TRUE(image.underlined(*date));
}

TEST(PdfCommand, LongListingRunsOverPagesEachWithItsHeading) {
    TempDir root;
    const std::string left = root.dir("left"), right = root.dir("right");
    for (int i = 0; i < 100; ++i) {
        // Starting at 1000 keeps the numbers equally long, so order by name is also order by
        // number.
        const std::string name = "f" + std::to_string(1000 + i) + ".txt";
        // Both copies get one explicit date, so no row differs and the status can be 0.
        root.file("left/" + name, "x", 946684800);
        root.file("right/" + name, "x", 946684800);
    }
    Pdf pdf;
    const ProgramRun r = pdf.print({left, right});
    EXPECT_EQ(r.status, 0) << r.err; // nothing differs
    const std::vector<PdfPage> pages = test::pdfPages(pdf.path);
    // Letter: rows from 0.89 in, 0.196 in apart, while they start above 10.36 in.
    ASSERT_EQ(pages.size(), 3u);
    // Rows 0 to 48 start above the limit: 0.89 + 48 × 0.196 is about 10.30, while the next would
    // start at 10.49. That makes 49 rows a page, so the pages begin with files 0, 49 and 98, and
    // the third holds the last two rows and the totals.
    const int firstOfPage[] = {1000, 1049, 1098};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PdfWord* page = pages[i].find("Page");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(pages[i].lineOf(*page), "Page " + std::to_string(i + 1));
        ASSERT_NE(pages[i].find("Specs:"), nullptr);
        const std::string first = "f" + std::to_string(firstOfPage[i]) + ".txt";
        const PdfWord* row = pages[i].find(first);
        ASSERT_NE(row, nullptr) << first;
        // A later page must start its rows at the same height as the first, which shows that the
        // heading takes the same room on each.
        EXPECT_NEAR(row->yMin, pages[0].find("f1000.txt")->yMin, kTolerance);
    }
    EXPECT_NE(wordAt(pages[2], "f1099.txt"), nullptr);
    EXPECT_NE(wordAt(pages[2], "100"), nullptr); // the totals, on the last page
}

TEST(PdfCommand, PageSizeFollowsTheLocale) {
    test::WorkAndBackup ex;
    Pdf pdf;
    // print() sets both LANG and LC_ALL to this locale, which has to decide the paper as well as
    // the date format.
    ASSERT_EQ(pdf.print({ex.left, ex.right}, "de_DE.UTF-8").status, 1);
    const std::vector<PdfPage> pages = test::pdfPages(pdf.path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 8.27, 0.01); // A4
    EXPECT_NEAR(pages[0].height, 11.69, 0.01);
    // German dates and times, as the window shows them there.
    EXPECT_NE(pages[0].find("18.06.98"), nullptr);
}

TEST(PdfCommand, NameThatIsNotUtf8PrintsWithReplacementCharacters) {
    TempDir root;
    const std::string left = root.dir("left"), right = root.dir("right");
    // The byte E9 is é in Latin-1. In UTF-8 it opens a longer sequence, and the full stop after it
    // can't continue one, so the name is not valid text.
    root.file("left/caf\xE9.txt", "x");
    Pdf pdf;
    const ProgramRun r = pdf.print({left, right});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<PdfPage> pages = test::pdfPages(pdf.path);
    ASSERT_EQ(pages.size(), 1u);
    // The bad byte becomes one U+FFFD, written EF BF BD in UTF-8, and the letters around it
    // survive.
    EXPECT_NE(pages[0].find("caf\xEF\xBF\xBD.txt"), nullptr);
}

// Scripts the print font lacks come from a font that has them, and stay text in the PDF.
TEST(PdfCommand, NamesInOtherScriptsStayText) {
    TempDir root;
    const std::string left = root.dir("left"), right = root.dir("right");
    const char* names[] = {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", // 日本語
                           "\xED\x95\x9C\xEA\xB8\x80.txt",             // 한글
                           "\xCE\xB1\xCE\xB2\xCE\xB3.txt",             // αβγ
                           "\xE2\x98\x83.txt"};                        // ☃
    for (const char* n : names)
        root.file(std::string("left/") + n, "x");
    Pdf pdf;
    const ProgramRun r = pdf.print({left, right});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<PdfPage> pages = test::pdfPages(pdf.path);
    ASSERT_EQ(pages.size(), 1u);
    // The whole name has to come back as a single word, so glyphs drawn without their characters,
    // or a name split where the font changes, would fail here.
    for (const char* n : names)
        EXPECT_NE(pages[0].find(n), nullptr) << n;
}

TEST(PdfCommand, ToStandardOutput) {
    test::WorkAndBackup ex;
    Pdf pdf;
    const ProgramRun r = test::runProgram(
        QUILLFEN_BINARY, {"--pdf", "-", ex.left, ex.right},
        {"LANG=en_US.UTF-8", "TZ=UTC", "PATH=/usr/bin:/bin", "HOME=" + pdf.home.path()});
    EXPECT_EQ(r.status, 1) << r.err;
    // The signature has to be the very first output; a message printed ahead of it would spoil the
    // file.
    EXPECT_EQ(r.out.substr(0, 5), "%PDF-");
    // The search starts 8 bytes before the end and the marker takes 5, so at most 3 bytes, such as
    // a line end, may follow it.
    EXPECT_NE(r.out.find("%%EOF", r.out.size() - 8), std::string::npos);
}

TEST(PdfCommand, FailureLeavesNoPartialFileAndKeepsAnExistingOne) {
    test::WorkAndBackup ex;
    Pdf pdf;
    // A target under a regular file cannot be made.
    const std::string blocker = pdf.home.file("blocker", "x");
    // The path runs through a regular file as if it were a directory, so it can't be created
    // whatever the user's rights are.
    ProgramRun r =
        test::runProgram(QUILLFEN_BINARY, {"--pdf", blocker + "/listing.pdf", ex.left, ex.right},
                         {"LANG=C.UTF-8", "PATH=/usr/bin:/bin"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("quillfen: Error writing to file " + blocker + "/listing.pdf"),
              std::string::npos)
        << r.err;
    // A comparison that fails writes nothing over the file already there.
    pdf.home.file("listing.pdf", "the old listing");
    // The left directory doesn't exist, so the run fails with a good target already in place, and
    // that target must keep its old content.
    r = pdf.print({ex.root / "missing", ex.right});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("quillfen: "), std::string::npos);
    EXPECT_EQ(test::readFile(pdf.path), "the old listing");
    // Nothing is left beside it.
    int entries = 0;
    // Each name that contains ".qf-" adds 1, so the sum must be 0.
    for (const auto& e : std::filesystem::directory_iterator(pdf.home.path()))
        entries += e.path().filename().string().find(".qf-") != std::string::npos;
    EXPECT_EQ(entries, 0);
}

TEST(PdfCommand, WritesThatFailOnTheWayAreNoticed) {
    // Past 64 KiB every write fails (EFBIG, SIGXFSZ ignored): the PDF writer does not say
    // so, the listing's trailer does.
    TempDir root;
    const std::string left = root.dir("left"), right = root.dir("right");
    // The many long names are there to push the PDF past the size limit set below.
    for (int i = 0; i < 1500; ++i)
        root.file("left/file-with-a-name-of-some-length-" + std::to_string(i) + ".txt", "x");
    Pdf pdf;
    pdf.home.file("listing.pdf", "the old listing");
    const std::string tmp = pdf.home.dir("tmp");
    // The shell counts the limit in blocks of 512 bytes: 128 × 512 = 65,536. Ignored signals and
    // limits both survive exec, so they bind the program itself. The first word after the script
    // becomes $0, here the program, and the rest become "$@".
    const ProgramRun r = test::runProgram(
        "/bin/sh",
        {"-c", "trap '' XFSZ; ulimit -f 128; exec \"$0\" \"$@\"", QUILLFEN_BINARY, "--pdf",
         pdf.path, left, right},
        {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "HOME=" + pdf.home.path(), "TMPDIR=" + tmp});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("quillfen: Error writing to file " + pdf.path), std::string::npos)
        << r.err;
    // The old listing must survive even though part of the new one had already been written
    // somewhere.
    EXPECT_EQ(test::readFile(pdf.path), "the old listing");
    // TMPDIR points to a directory of this test's own, so a temporary file left behind would show
    // up here.
    for (const auto& e : std::filesystem::directory_iterator(tmp)) // Qt may make its runtime dir
        EXPECT_NE(e.path().filename().string().rfind("quillfen-", 0), 0u) << e.path();
}

TEST(PdfCommand, ArgumentsThatMakeNoSense) {
    test::WorkAndBackup ex;
    const std::vector<std::string> cases[] = {
        {"--mono", ex.left, ex.right},
        {"--csv", "-", "--pdf", "x.pdf", ex.left, ex.right},
        {"--pdf", "x.pdf", ex.left},
        {"--pdf"},
    };
    // In turn: --mono without --pdf, two reports at once, a single directory, and --pdf without
    // its value.
    for (const auto& args : cases) {
        const ProgramRun r = test::runProgram(QUILLFEN_BINARY, args, {"PATH=/usr/bin:/bin"});
        EXPECT_EQ(r.status, 2) << args.front();
        EXPECT_NE(r.err.find("see quillfen --help"), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace quillfen
