// Copies every regular file of one directory into another through the file operation
// engine, as the batch copy does; the benchmark times it beside cp -p.
//   quillfen_copy_tool [--keep-replaced] SOURCE-DIR DEST-DIR
// --keep-replaced: each file replaced goes to the trash first, as the window's default.
#include "compare/paths.h"
#include "platform/file_operation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

int main(int argc, char** argv) {
    using namespace quillfen;
    const bool keep = argc == 4 && std::strcmp(argv[1], "--keep-replaced") == 0;
    if (argc != 3 && !keep) {
        std::fprintf(stderr, "usage: quillfen_copy_tool [--keep-replaced] SOURCE-DIR DEST-DIR\n");
        return 2;
    }
    if (keep)
        ++argv;
    DIR* dir = ::opendir(argv[1]);
    if (dir == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    FileOpRequest request;
    request.operation = FileOp::Copy;
    request.destination = argv[2];
    request.replaced = keep ? Replaced::Keep : Replaced::Drop;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st;
        if (::fstatat(::dirfd(dir), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        SourceFile s;
        s.path = joinPath(argv[1], e->d_name);
        s.checkIdentity = true;
        s.listed = {{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)},
                    std::uint64_t(st.st_size),
                    st.st_mtim.tv_sec,
                    std::uint32_t(st.st_mtim.tv_nsec)};
        request.sources.push_back(std::move(s));
    }
    ::closedir(dir);
    std::sort(request.sources.begin(), request.sources.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    const FileOpResult r = systemFileOperations().perform(request, nullptr);
    const std::vector<FileFailure> failures = failuresOf(r);
    for (std::size_t i = 0; i < failures.size() && i < 10; ++i)
        std::fprintf(stderr, "%s: %s\n", failures[i].path.c_str(), failures[i].reason.c_str());
    if (failures.size() > 10)
        std::fprintf(stderr, "... and %zu more\n", failures.size() - 10);
    return r.ok ? 0 : 1;
}
