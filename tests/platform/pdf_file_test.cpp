// Whether a finished PDF holds the whole document: what the print surface checks after Qt's
// PDF writer, which does not report failed writes, has closed the file.
#include "platform/qt_print_surface.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

// A small PDF whose trailer points `shift` bytes past its cross-reference table.
std::string pdfWith(long shift, const std::string& tail = "%%EOF\n") {
    const std::string body =
        "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n" + std::string(200, ' ') + "\n";
    return body +
           "xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \ntrailer\n<< /Size 2 "
           "/Root 1 0 R >>\nstartxref\n" +
           std::to_string(long(body.size()) + shift) + "\n" + tail;
}

TEST(PdfFile, CompleteOnlyWhereTheTrailerPointsAtTheTable) {
    test::TempDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        bool complete;
    };
    const std::string whole = pdfWith(0);
    const Case cases[] = {
        {"whole", whole, true},
        {"bytes lost before the table", pdfWith(0).substr(0, 40) + pdfWith(0).substr(50), false},
        {"trailer pointing elsewhere", pdfWith(7), false},
        {"cut before the end", whole.substr(0, whole.size() - 6), false},
        {"no trailer", std::string(300, 'x'), false},
        {"too short", "%PDF", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pdfFileComplete(dir.file("c.pdf", c.bytes)), c.complete) << c.what;
    EXPECT_FALSE(pdfFileComplete(dir / "missing.pdf"));
}

} // namespace
} // namespace quillfen
