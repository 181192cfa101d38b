# Fails when a logic library calls the operating system itself: the file system, processes
# and descriptors are reached only through the platform interfaces. Run as
#   cmake -DNM=nm -DLIBRARY=lib.a -DSTAMP=file -P no_system_calls.cmake
# and it writes STAMP when the library is clean.
#
# `syscall` is not on the list: libstdc++'s std::atomic<T>::wait expands to it in the
# caller's code (the futex), so a thread that waits would be refused.

set(forbidden
    # descriptors and their data
    open openat creat close close_range dup dup2 dup3 fcntl ioctl lseek
    read pread readv preadv write pwrite writev pwritev
    copy_file_range sendfile splice mmap munmap pipe pipe2 memfd_create
    # names and metadata
    stat fstat lstat fstatat newfstatat statx statfs fstatvfs statvfs fstatfs
    __xstat __fxstat __lxstat __fxstatat access faccessat euidaccess
    unlink unlinkat remove rename renameat renameat2 link linkat symlink symlinkat
    readlink readlinkat realpath canonicalize_file_name
    mkdir mkdirat mkdtemp mkstemp mkostemp mkstemps mknod mknodat mkfifo rmdir
    truncate ftruncate fallocate posix_fallocate fsync fdatasync sync syncfs
    chmod fchmod fchmodat chown fchown lchown fchownat
    utime utimes futimes lutimes utimensat futimens
    getxattr fgetxattr setxattr fsetxattr removexattr fremovexattr listxattr flistxattr
    opendir fdopendir readdir readdir_r closedir scandir getdents getdents64 nftw ftw
    chdir fchdir getcwd
    inotify_init inotify_init1 inotify_add_watch fanotify_init
    # streams over files
    fopen fdopen freopen tmpfile popen
    # processes
    fork vfork execv execve execvp execvpe execl execlp execle posix_spawn posix_spawnp
    system waitpid wait kill
    # the clock and the C library's time zone, which takes a process-wide lock and reads
    # TZ and its file: local time is the platform's table (platform/time_zone.h)
    time clock_gettime localtime localtime_r gmtime gmtime_r mktime timegm tzset)

# glibc's large-file and checked names of the same calls: open64, __open_2, __read_chk,
# __fxstat64 and the like.
list(JOIN forbidden "|" names)
set(pattern "^(${names})(64)?(_2|_chk|64_2)?$")
set(checked_pattern "^__(${names})(64)?(_2|_chk|64_2)?$")
# std::filesystem and the file streams reach the same calls inside libstdc++.
set(library_pattern "^_ZN(K)?St(10filesystem|13basic_filebuf|14basic_ifstream|14basic_ofstream|13basic_fstream)")

execute_process(COMMAND ${NM} -A -P -u ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not list ${LIBRARY}: ${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(found)
foreach(line IN LISTS lines)
    # "lib.a[member.o]: symbol U"
    if(NOT line MATCHES "^(.*): ([^ ]+) U")
        continue()
    endif()
    set(member "${CMAKE_MATCH_1}")
    set(symbol "${CMAKE_MATCH_2}")
    if(symbol MATCHES "${pattern}" OR symbol MATCHES "${checked_pattern}"
       OR symbol MATCHES "${library_pattern}")
        list(APPEND found "  ${member}: ${symbol}")
    endif()
endforeach()

if(found)
    list(JOIN found "\n" report)
    file(REMOVE ${STAMP})
    message(FATAL_ERROR "A logic library calls the system itself; go through a platform "
                        "interface instead:\n${report}")
endif()
file(TOUCH ${STAMP})
