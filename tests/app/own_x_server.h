// An X server of the test's own (Xvfb on a display it picks itself), so that a window test
// can run the real window on the xcb platform and drive it with the window system's own
// key and mouse events.
#pragma once

#include <string>
#include <sys/types.h>

namespace quillfen::test {

class OwnXServer {
public:
    // Starts Xvfb with -displayfd and points DISPLAY at it; throws std::runtime_error when
    // it does not come up. The server ends with the object, or with the test process.
    OwnXServer();
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace quillfen::test
