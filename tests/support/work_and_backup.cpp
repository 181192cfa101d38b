/*
 * Fills two directories so that their files differ in chosen ways, and gives the comparison report
 * expected for them. The file sizes and times in the constructor and the text in `expected` must
 * change together.
 */
#include "support/work_and_backup.h"

#include <fstream>
#include <sstream>

namespace quillfen::test {

// The members are initialised first, in order: the zone is in force before localTime runs, and
// both directories exist before files go in.
WorkAndBackup::WorkAndBackup() {
    root.file("Work/Data.dat", std::string(4096, 'd'), localTime(1998, 6, 1, 9, 0, 0));
    root.file("Work/Notes.txt", std::string(512, 'n'), localTime(1998, 5, 2, 8, 0, 0));
    root.file("Work/Readme.txt", std::string(1234, 'r'), localTime(1998, 6, 1, 9, 15, 0));
    root.file("Work/Report.doc", std::string(20480, 'R'), localTime(1998, 6, 18, 16, 2, 10));
    root.file("Backup/Data.dat", std::string(4096, 'd'), localTime(1998, 6, 2, 9, 0, 0));
    // An odd second: the same two-second step as the left copy.
    root.file("Backup/Readme.txt", std::string(1234, 'r'), localTime(1998, 6, 1, 9, 15, 1));
    root.file("Backup/Report.doc", std::string(18944, 'R'), localTime(1998, 6, 10, 11, 30, 0));
}

// The odd second of the right Readme.txt appears as 9:15:00, and its row has no mark. Totals are
// sums of the sizes: 4096 + 512 + 1234 + 20480 = 26322 on the left.
std::string WorkAndBackup::expected(const std::string& today) const {
    return "File Specs: *.*,,Filter: All Files,," + today + "\r\n" +
           ",,,,,,,,,,Different,Left,Right\r\n" + left + ",,,,," + right +
           ",,,,,Size,Newer,Newer\r\n"
           "\r\n"
           "Data.dat,4096,06/01/98,9:00:00am,,Data.dat,4096,06/02/98,9:00:00am,,,,Y\r\n"
           "Notes.txt,512,05/02/98,8:00:00am,,,,,,,,,\r\n"
           "Readme.txt,1234,06/01/98,9:15:00am,,Readme.txt,1234,06/01/98,9:15:00am,,,,\r\n"
           "Report.doc,20480,06/18/98,4:02:10pm,,Report.doc,18944,06/10/98,11:30:00am,,Y,Y\r\n"
           "\r\n"
           "Files:,4,,,,Files:,3\r\n"
           "Bytes:,26322,,,,Bytes:,24274\r\n";
}

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace quillfen::test
